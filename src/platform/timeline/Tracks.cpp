/*
 * Builds the playable nodes behind each track kind and lets them act on the bound scene object.
 * Clips copy their settings into nodes when the graph is made, and a track may put a mixer over
 * them. Activation and transform clips leave the writing to their mixer, which reads its inputs;
 * animation and audio clips drive a component of the binding from their own callbacks. Signal
 * tracks have markers instead of clips and send them through emitMarkers.
 */
#include "platform/timeline/Tracks.h"

#include "platform/animation/Animator.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/timeline/SignalReceiver.h"

namespace engine {

namespace {

class ActivationMixer : public PlayableBehaviour {
public:
    void processFrame(Playable& node, const FrameData&, SceneObject* binding) override {
        if (!binding) return;
        bool active = false;
        for (int i = 0; i < node.inputCount(); ++i) active = active || (node.input(i) && node.input(i)->isPlaying());
        // The first frame passes even for an inactive result, since written_ is still false. After
        // that only changes are written, so a setActive from elsewhere stands until the result
        // next changes.
        if (written_ && active == active_) return;
        written_ = true;
        active_ = active;
        binding->setActive(active);
    }
    void onGraphStop(Playable&, SceneObject* binding) override {
        // Only an object this mixer last set active is switched off. Clearing written_ makes the
        // next run write its first result again.
        if (binding && written_ && active_) binding->setActive(false);
        written_ = false;
    }

private:
    bool written_ = false;  // the object is only touched once the track has had a say
    bool active_ = false;
};

class AnimationStateBehaviour : public PlayableBehaviour {
public:
    std::string state;
    float fade = 0;
    // Looks the component up once per graph start; without a binding or an Animator the clip does
    // nothing.
    void onGraphStart(Playable&, SceneObject* binding) override {
        animator_.reset(binding ? binding->getComponent<Animator>() : nullptr);
    }
    void onBehaviourPlay(Playable&, SceneObject*) override {
        if (animator_) animator_->crossFadeInFixedTime(state, fade);
    }

private:
    Ref<Animator> animator_;
};

// Only computes the clip's pose into position and rotation. TransformMixer reads them, so a clip's
// node must be processed before its mixer, or the mixer blends an outdated pose.
class TransformBehaviour : public PlayableBehaviour {
public:
    TransformClip pose;
    Vec3 position{0, 0, 0};
    Quat rotation{1, 0, 0, 0};
    void processFrame(Playable&, const FrameData& info, SceneObject*) override {
        // A clip of no length counts as finished and gives its end pose.
        float t = info.duration > 0 ? math::clamp01(info.localTime / info.duration) : 1.0f;
        // Smoothstep: slow at both ends, with 0, 0.5 and 1 unchanged; t = 0.25 becomes 0.0625 *
        // 2.5, about 0.156.
        if (pose.smooth) t = t * t * (3 - 2 * t);
        position = glm::mix(pose.fromPosition, pose.toPosition, t);
        rotation = glm::slerp(pose.fromRotation, pose.toRotation, t);
    }
};

// The weighted mean of the poses of the clips in range. Between and after clips the object holds where
// the last clip to end left it, so a move arrives exactly whatever the frame times; before the first clip it
// stays where it is.
class TransformMixer : public PlayableBehaviour {
public:
    std::vector<float> clipEnds;

    void processFrame(Playable& node, const FrameData& info, SceneObject* binding) override {
        if (!binding) return;
        float total = 0;
        Vec3 position{0, 0, 0};
        glm::vec4 rotation{0, 0, 0, 0};
        for (int i = 0; i < node.inputCount(); ++i) {
            const Playable* input = node.input(i);
            const float w = node.inputWeight(i);
            if (!input || !input->isPlaying() || w <= 0) continue;
            const auto* clip = input->behaviour<TransformBehaviour>();
            Quat q = clip->rotation;
            // Input 0 is the common sign reference, in range or not; without it the rotation is
            // compared with itself and keeps its sign.
            const Quat first = node.input(0) ? node.input(0)->behaviour<TransformBehaviour>()->rotation : q;
            if (glm::dot(q, first) < 0) q = -q;  // blend along the short way
            position += clip->position * w;
            rotation += glm::vec4(q.x, q.y, q.z, q.w) * w;
            total += w;
        }
        // Also reached when the clips in range all weigh 0, which would make the division below a
        // division by zero.
        if (total <= 0) return holdLastEnded(node, info.time, *binding);
        // Dividing by the total evens out partial weights: positions 0 and 6 at weights 0.25 and
        // 0.5 give 3 / 0.75 = 4, and a lone clip easing in gives its full pose. Normalizing does
        // the same for the rotation. Quat takes w first, while the vec4 keeps it last.
        const Quat q = glm::normalize(Quat(rotation.w, rotation.x, rotation.y, rotation.z));
        binding->transform().setPositionAndRotation(position / total, q);
    }

private:
    void holdLastEnded(const Playable& node, float time, SceneObject& binding) const {
        // Scans back from the last clip: with ends at 2 and 5, time 6 holds clip 1, time 3 holds
        // clip 0 and time 1 leaves the object alone. The clip's own end pose is used because the
        // last pose computed may fall short of it.
        for (int i = node.inputCount() - 1; i >= 0; --i)
            if (time >= clipEnds[i] && node.input(i)) {
                const TransformClip& pose = node.input(i)->behaviour<TransformBehaviour>()->pose;
                binding.transform().setPositionAndRotation(pose.toPosition, pose.toRotation);
                return;
            }
    }
};

class AudioClipBehaviour : public PlayableBehaviour {
public:
    AssetRef<AudioClip> clip;
    void onGraphStart(Playable&, SceneObject* binding) override {
        source_.reset(binding ? binding->getComponent<AudioSource>() : nullptr);
    }
    void onBehaviourPlay(Playable&, SceneObject*) override {
        if (!source_) return;
        source_->clip = clip;
        source_->play();
    }
    void onBehaviourPause(Playable&, SceneObject*) override {
        if (source_) source_->stop();
    }

private:
    Ref<AudioSource> source_;
};

template <class T>
std::string needs(SceneObject& binding, const char* what) {
    if (binding.getComponent<T>()) return {};
    return "object '" + binding.path() + "' has no " + what;
}

}  // namespace

Playable& ActivationTrack::createTrackMixer(PlayableGraph& graph, SceneObject*, int inputCount) {
    return graph.create<ActivationMixer>(inputCount);
}

// A plain node is enough: ActivationMixer asks only whether it is playing.
Playable& ActivationClip::createPlayable(PlayableGraph& graph, SceneObject*) { return graph.create<PlayableBehaviour>(); }

std::string AnimationTrack::checkBinding(SceneObject& binding) const { return needs<Animator>(binding, "Animator"); }

Playable& AnimationStateClip::createPlayable(PlayableGraph& graph, SceneObject*) {
    Playable& node = graph.create<AnimationStateBehaviour>();
    auto* b = node.behaviour<AnimationStateBehaviour>();
    b->state = state;
    b->fade = fade;
    return node;
}

void AnimationStateClip::describe(TypeBuilder<AnimationStateClip>& t) {
    t.field("state", &AnimationStateClip::state).field("fade", &AnimationStateClip::fade);
}

Playable& TransformTrack::createTrackMixer(PlayableGraph& graph, SceneObject*, int inputCount) {
    Playable& mixer = graph.create<TransformMixer>(inputCount);
    // Must keep the order of the mixer's inputs, since holdLastEnded pairs clipEnds[i] with input
    // i.
    for (const TimelineClip& clip : clips) mixer.behaviour<TransformMixer>()->clipEnds.push_back(clip.end());
    return mixer;
}

Playable& TransformClip::createPlayable(PlayableGraph& graph, SceneObject*) {
    Playable& node = graph.create<TransformBehaviour>();
    node.behaviour<TransformBehaviour>()->pose = *this;
    return node;
}

void TransformClip::describe(TypeBuilder<TransformClip>& t) {
    t.field("fromPosition", &TransformClip::fromPosition).field("toPosition", &TransformClip::toPosition)
        .field("fromRotation", &TransformClip::fromRotation).field("toRotation", &TransformClip::toRotation)
        .field("smooth", &TransformClip::smooth);
}

std::string AudioTrack::checkBinding(SceneObject& binding) const { return needs<AudioSource>(binding, "AudioSource"); }

Playable& AudioTrackClip::createPlayable(PlayableGraph& graph, SceneObject*) {
    Playable& node = graph.create<AudioClipBehaviour>();
    node.behaviour<AudioClipBehaviour>()->clip = clip;
    return node;
}

void AudioTrackClip::describe(TypeBuilder<AudioTrackClip>& t) { t.field("clip", &AudioTrackClip::clip); }

std::string SignalTrack::checkBinding(SceneObject& binding) const {
    return needs<SignalReceiver>(binding, "SignalReceiver");
}

void SignalTrack::emitMarkers(float from, float to, SceneObject* binding) const {
    if (!binding) return;
    // Over the steps 3.9 to 4 and 4 to 4.1, a marker at 4 is sent once, in the first. A marker at
    // 0 needs a `from` below 0, and a step backwards sends nothing.
    for (const SignalMarker& m : markers)
        if (m.time > from && m.time <= to)
            if (auto* receiver = binding->getComponent<SignalReceiver>()) receiver->Notify(m.signal);
}

// TrackTypes skips a name it already knows, so a repeated call changes nothing.
void registerTrackTypes() {
    TrackTypes& types = TrackTypes::global();
    types.add<ActivationTrack, ActivationClip>("Activation");
    types.add<AnimationTrack, AnimationStateClip>("Animation");
    types.add<TransformTrack, TransformClip>("Transform");
    types.add<AudioTrack, AudioTrackClip>("Audio");
    types.addMarkerTrack<SignalTrack>("Signal");
}

}  // namespace engine
