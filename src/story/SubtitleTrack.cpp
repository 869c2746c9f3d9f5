/*
 * Builds the playable nodes for subtitle clips and their track, which all write to one Text label.
 * Each behaviour looks the label up from the binding when the graph starts and keeps it for its
 * frames; the mixer writes last, so its choice is what stays on the label.
 */
#include "story/SubtitleTrack.h"

#include "platform/core/SceneObject.h"
#include "platform/ui/Ui.h"

namespace game {

using namespace engine;

namespace {

Text* labelOf(SceneObject* binding) { return binding ? binding->getComponent<Text>() : nullptr; }

// Overwrites the label's whole colour, so a tint set on the label itself is lost.
void show(Text& label, const std::string& text, float alpha) {
    label.text = text;
    label.color = Color{1, 1, 1, alpha};
}

}  // namespace

Playable& SubtitleClip::createPlayable(PlayableGraph& graph, SceneObject*) {
    Playable& node = graph.create<SubtitleBehaviour>();
    // The text is copied into the node, so a later change to the clip does not reach a node
    // already built.
    node.behaviour<SubtitleBehaviour>()->subtitleText = subtitleText;
    return node;
}

void SubtitleClip::describe(TypeBuilder<SubtitleClip>& t) { t.field("subtitleText", &SubtitleClip::subtitleText); }

Playable& SubtitleTrack::createTrackMixer(PlayableGraph& graph, SceneObject*, int inputCount) {
    return graph.create<SubtitleTrackMixer>(inputCount);
}

void SubtitleBehaviour::onGraphStart(Playable&, SceneObject* binding) { label_.reset(labelOf(binding)); }

void SubtitleBehaviour::processFrame(Playable&, const FrameData& info, SceneObject*) {
    if (label_) show(*label_, subtitleText, info.weight);
}

void SubtitleTrackMixer::onGraphStart(Playable&, SceneObject* binding) { label_.reset(labelOf(binding)); }

void SubtitleTrackMixer::processFrame(Playable& node, const FrameData&, SceneObject*) {
    if (!label_) return;
    const std::string* text = nullptr;
    float weight = 0;
    for (int i = 0; i < node.inputCount(); ++i) {
        const float w = node.inputWeight(i);
        const Playable* input = node.input(i);
        if (w <= 0 || !input) continue;
        if (const auto* clip = input->behaviour<SubtitleBehaviour>()) {
            // Later inputs overwrite earlier ones, whatever their weights: with 0.7 and then 0.3,
            // the second text shows at opacity 0.3.
            text = &clip->subtitleText;
            weight = w;
        }
    }
    static const std::string none;
    show(*label_, text ? *text : none, weight);
}

}  // namespace game
