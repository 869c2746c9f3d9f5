#pragma once
// The engine's own track kinds:
//   Activation  the bound object is active while a clip is in range and inactive outside them (and when
//               the director stops).
//   Animation   each clip cross-fades the bound Animator to its `state` over `fade` seconds when it starts.
//   Transform   each clip moves the bound object from `fromPosition`/`fromRotation` to `toPosition`/
//               `toRotation` (world space, Euler degrees), eased in and out when `smooth`; overlapping clips
//               blend by weight; after a clip the object holds its end pose. Bound to a virtual camera without a follow target, it moves a camera shot.
//   Audio       each clip plays `clip` on the bound AudioSource from its start and stops it when it ends.
//   Signal      markers: playback passing a marker's time sends its signal to the bound SignalReceiver.
#include "platform/audio/AudioClip.h"
#include "platform/core/Math.h"
#include "platform/timeline/TimelineAsset.h"

namespace engine {

class ActivationTrack : public TrackAsset {
public:
    Playable& createTrackMixer(PlayableGraph& graph, SceneObject* owner, int inputCount) override;
};
class ActivationClip : public PlayableAsset {
public:
    Playable& createPlayable(PlayableGraph& graph, SceneObject* owner) override;
};

class AnimationTrack : public TrackAsset {
public:
    std::string checkBinding(SceneObject& binding) const override;
};
class AnimationStateClip : public PlayableAsset {
public:
    std::string state;
    float fade = 0.25f;
    Playable& createPlayable(PlayableGraph& graph, SceneObject* owner) override;
    static void describe(TypeBuilder<AnimationStateClip>& t);
};

class TransformTrack : public TrackAsset {
public:
    Playable& createTrackMixer(PlayableGraph& graph, SceneObject* owner, int inputCount) override;
};
class TransformClip : public PlayableAsset {
public:
    Vec3 fromPosition{0, 0, 0};
    Vec3 toPosition{0, 0, 0};
    Quat fromRotation{1, 0, 0, 0};
    Quat toRotation{1, 0, 0, 0};
    bool smooth = true;
    Playable& createPlayable(PlayableGraph& graph, SceneObject* owner) override;
    static void describe(TypeBuilder<TransformClip>& t);
};

class AudioTrack : public TrackAsset {
public:
    std::string checkBinding(SceneObject& binding) const override;
};
class AudioTrackClip : public PlayableAsset {
public:
    AssetRef<AudioClip> clip;
    Playable& createPlayable(PlayableGraph& graph, SceneObject* owner) override;
    static void describe(TypeBuilder<AudioTrackClip>& t);
};

class SignalTrack : public TrackAsset {
public:
    std::string checkBinding(SceneObject& binding) const override;
    void emitMarkers(float from, float to, SceneObject* binding) const override;
};

// Registers the track kinds above by the names "Activation", "Animation", "Transform", "Audio", "Signal".
void registerTrackTypes();

}  // namespace engine
