#pragma once
// The subtitle track of a cutscene timeline: each clip holds one subtitle, the track is bound to a UI text
// label and writes into it the text of the last clip in range (in track order) whose weight is above 0,
// white at that weight's opacity, so the clips' eases fade the subtitle. In timeline files:
//   {"type": "SubtitleTrack", "binding": "HUD/.../Text", "clips": [{"start": 1, "duration": 3,
//    "easeIn": 0.3, "easeOut": 0.3, "subtitleText": "..."}]}
#include <string>

#include "platform/timeline/TimelineAsset.h"

namespace engine {
class Text;
}

namespace game {

class SubtitleClip : public engine::PlayableAsset {
public:
    std::string subtitleText;
    engine::Playable& createPlayable(engine::PlayableGraph& graph, engine::SceneObject* owner) override;
    static void describe(engine::TypeBuilder<SubtitleClip>& t);
};

class SubtitleTrack : public engine::TrackAsset {
public:
    engine::Playable& createTrackMixer(engine::PlayableGraph& graph, engine::SceneObject* owner, int inputCount) override;
};

// One clip's step: while its clip plays, the label shows its text at the clip's weight.
class SubtitleBehaviour : public engine::PlayableBehaviour {
public:
    std::string subtitleText;
    void onGraphStart(engine::Playable& node, engine::SceneObject* binding) override;
    void processFrame(engine::Playable& node, const engine::FrameData& info, engine::SceneObject* binding) override;

private:
    engine::Ref<engine::Text> label_;
};

// The track's step, after the clips': the last input with weight above 0 decides the text and opacity;
// with none, the label is empty and transparent.
class SubtitleTrackMixer : public engine::PlayableBehaviour {
public:
    void onGraphStart(engine::Playable& node, engine::SceneObject* binding) override;
    void processFrame(engine::Playable& node, const engine::FrameData& info, engine::SceneObject* binding) override;

private:
    engine::Ref<engine::Text> label_;
};

}  // namespace game
