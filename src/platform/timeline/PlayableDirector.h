#pragma once
#include <memory>
#include <vector>

#include "platform/core/Component.h"
#include "platform/timeline/TimelineAsset.h"

namespace engine {

enum class DirectorWrapMode { Hold = 0, Loop = 1, None = 2 };
enum class PlayState { Stopped, Paused, Playing };

// Plays one timeline on scaled game time. Each played frame the graph is evaluated at the director's time;
// at the end a `None` timeline is evaluated once at its duration and stops there (its time stays at the
// duration), `Hold` keeps showing the last frame, `Loop` starts over. Setting the time jumps: the graph is
// evaluated there at once, and the signal markers jumped over are not sent.
class PlayableDirector : public Component {
public:
    TimelineRef playableAsset;
    bool playOnAwake = false;
    DirectorWrapMode extrapolationMode = DirectorWrapMode::None;

    // Replaces the timeline; what was playing is stopped first.
    void setPlayableAsset(TimelineRef timeline);
    // Plays from the current time (from the start when stopped at the end); resumes when paused.
    void play();
    void pause();
    // Stops and lets go of the graph: activation tracks switch their objects off, audio stops; time goes to 0.
    void stop();
    void setTime(float seconds);
    // The timeline time (named like the director's own clock; Component::time() is the engine's).
    float time() const { return time_; }
    float duration() const;
    PlayState state() const { return state_; }

    void start() override;
    void update() override;
    void onDestroy() override;

    static void describe(TypeBuilder<PlayableDirector>& t);

private:
    struct BuiltTrack {
        const TrackAsset* track;
        Ref<SceneObject> binding;
        Playable* mixer;
        std::vector<Playable*> clips;
    };
    void build();
    void release(bool notify);
    void evaluate(float at);
    void finish();

    std::unique_ptr<PlayableGraph> graph_;
    std::vector<BuiltTrack> built_;
    float time_ = 0;
    PlayState state_ = PlayState::Stopped;
};

}  // namespace engine
