/*
 * Drives a timeline through its graph. `play` builds the graph when there is none, `update`
 * advances the clock and evaluates, and `release` tears the graph down on stop, at the end or on
 * destruction. `built_` runs parallel to the asset's tracks and clips and holds raw pointers into
 * both asset and graph, so it lives exactly as long as the graph does. Evaluation comes before
 * marker emission, so signals go out when the bound objects already show the new time.
 */
#include "platform/timeline/PlayableDirector.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/data/TypeRegistry.h"

namespace engine {

float PlayableDirector::duration() const { return playableAsset ? playableAsset.asset->duration : 0.0f; }

void PlayableDirector::setPlayableAsset(TimelineRef timeline) {
    // Must come first: the built tracks point into the old asset, and stopping still calls their
    // behaviours.
    stop();
    playableAsset = std::move(timeline);
}

void PlayableDirector::start() {
    if (playOnAwake) play();
}

void PlayableDirector::play() {
    if (!playableAsset) return;
    // The graph outlives a pause, so resuming neither rebuilds it nor sends the markers at the
    // current time again.
    if (state_ == PlayState::Paused) {
        state_ = PlayState::Playing;
        return;
    }
    if (state_ == PlayState::Playing) return;
    // `finish` leaves the time at the duration, so playing again after a natural end starts over.
    if (time_ >= duration()) time_ = 0;
    if (!graph_) build();
    state_ = PlayState::Playing;
    evaluate(time_);
    // Markers at the very time playing starts from belong to it.
    for (const BuiltTrack& t : built_) t.track->emitMarkers(std::nextafter(time_, -1.0f), time_, t.binding.get());
}

void PlayableDirector::pause() {
    if (state_ == PlayState::Playing) state_ = PlayState::Paused;
}

void PlayableDirector::stop() {
    release(true);
    state_ = PlayState::Stopped;
    time_ = 0;
}

void PlayableDirector::setTime(float seconds) {
    // NaN and infinities become 0. Without a graph only the time is stored, and the next `play`
    // starts from there.
    time_ = std::clamp(std::isfinite(seconds) ? seconds : 0.0f, 0.0f, duration());
    if (!graph_) return;
    evaluate(time_);
    // A paused director moved to the end stays paused with its graph in place.
    if (state_ == PlayState::Playing && time_ >= duration() && extrapolationMode == DirectorWrapMode::None) finish();
}

void PlayableDirector::update() {
    if (state_ != PlayState::Playing || !graph_) return;
    const float end = duration();
    const float from = time_;
    time_ += Component::time().deltaTime;
    if (time_ < end) {
        evaluate(time_);
        for (const BuiltTrack& t : built_) t.track->emitMarkers(from, time_, t.binding.get());
        return;
    }
    // With a duration of 10, time 9.9 and a step of 0.3, the overshoot is 0.2. The end itself is
    // evaluated first, and its markers sent, before a loop goes on from 0.2.
    const float overshoot = time_ - end;
    time_ = end;
    evaluate(end);
    for (const BuiltTrack& t : built_) t.track->emitMarkers(from, end, t.binding.get());
    switch (extrapolationMode) {
        case DirectorWrapMode::None: return finish();
        // The state stays Playing, so each later update comes back here and evaluates the end
        // again.
        case DirectorWrapMode::Hold: return;
        case DirectorWrapMode::Loop:
            // fmod keeps the time below the end even if one step spans several loops; a zero
            // duration would give NaN, hence the test.
            time_ = end > 0 ? std::fmod(overshoot, end) : 0.0f;
            evaluate(time_);
            for (const BuiltTrack& t : built_) t.track->emitMarkers(std::nextafter(0.0f, -1.0f), time_, t.binding.get());
            return;
    }
}

// The end of a timeline that does not hold or loop: it stays at its duration, with what its last frame set.
void PlayableDirector::finish() {
    release(true);
    state_ = PlayState::Stopped;
}

// The behaviours get no pause or stop calls here, unlike on `stop`.
void PlayableDirector::onDestroy() { release(false); }

// Works in two passes: every track's nodes are created and connected before the first
// onGraphStart, so a behaviour can already reach its inputs there. Clip c of a track is also input
// port c of its mixer, which `evaluate` relies on.
void PlayableDirector::build() {
    graph_ = std::make_unique<PlayableGraph>();
    const TimelineAsset& timeline = *playableAsset.asset;
    for (std::size_t i = 0; i < timeline.tracks.size(); ++i) {
        const TrackAsset& track = *timeline.tracks[i];
        // The binding list may be shorter than the track list; a track beyond its end gets an
        // empty reference.
        BuiltTrack built{&track, i < playableAsset.bindings.size() ? playableAsset.bindings[i] : Ref<SceneObject>(),
                         nullptr, {}};
        built.mixer = &const_cast<TrackAsset&>(track).createTrackMixer(*graph_, &object(), static_cast<int>(track.clips.size()));
        for (std::size_t c = 0; c < track.clips.size(); ++c) {
            Playable& node = track.clips[c].asset->createPlayable(*graph_, &object());
            built.mixer->connectInput(static_cast<int>(c), node);
            built.clips.push_back(&node);
        }
        built_.push_back(std::move(built));
    }
    for (BuiltTrack& t : built_) {
        for (Playable* clip : t.clips) clip->behaviour()->onGraphStart(*clip, t.binding.get());
        t.mixer->behaviour()->onGraphStart(*t.mixer, t.binding.get());
    }
}

// Does nothing without a graph, so repeated stops notify only once. Clips in range are paused
// before any clip of the track is stopped, and the mixer is stopped last.
void PlayableDirector::release(bool notify) {
    if (!graph_) return;
    if (notify)
        for (BuiltTrack& t : built_) {
            SceneObject* binding = t.binding.get();
            for (Playable* clip : t.clips)
                if (clip->isPlaying()) clip->behaviour()->onBehaviourPause(*clip, binding);
            for (Playable* clip : t.clips) clip->behaviour()->onGraphStop(*clip, binding);
            t.mixer->behaviour()->onGraphStop(*t.mixer, binding);
        }
    built_.clear();
    graph_.reset();
}

// Clips first, each in range with its weight, then each track's mixer with the input weights set.
void PlayableDirector::evaluate(float at) {
    for (BuiltTrack& t : built_) {
        SceneObject* binding = t.binding.get();
        for (std::size_t c = 0; c < t.clips.size(); ++c) {
            const TimelineClip& clip = t.track->clips[c];
            Playable& node = *t.clips[c];
            const bool inRange = clip.contains(at);
            // Play and pause are sent only when the clip crosses its range, not on every
            // evaluation.
            if (inRange != node.isPlaying()) {
                node.setPlaying(inRange);
                if (inRange)
                    node.behaviour()->onBehaviourPlay(node, binding);
                else
                    node.behaviour()->onBehaviourPause(node, binding);
            }
            const float weight = clip.weightAt(at);
            // Clips out of range are written as well: their weight is 0, which clears what an
            // earlier evaluation left in the mixer.
            t.mixer->setInputWeight(static_cast<int>(c), weight);
            // A clip starting at 2 and evaluated at 3 gets a local time of 1.
            if (inRange) node.behaviour()->processFrame(node, {weight, at - clip.start, clip.duration, at}, binding);
        }
        t.mixer->behaviour()->processFrame(*t.mixer, {1, at, duration(), at}, binding);
    }
}

void PlayableDirector::describe(TypeBuilder<PlayableDirector>& t) {
    t.field("playableAsset", &PlayableDirector::playableAsset).field("playOnAwake", &PlayableDirector::playOnAwake)
        .field("extrapolationMode", &PlayableDirector::extrapolationMode);
    t.op("Play", &PlayableDirector::play).op("Pause", &PlayableDirector::pause).op("Stop", &PlayableDirector::stop)
        .op("SetTime", &PlayableDirector::setTime);
}

}  // namespace engine
