/*
 * Turns the play, stop and pause calls of a component into voices of the audio system. voice_
 * holds the id of the clip's own voice, or 0 when there is none; the system sets it back to 0 when
 * the clip runs out. One-shots share the owner but leave voice_ alone, so stopping or pausing the
 * source reaches them too.
 */
#include "platform/audio/AudioSource.h"

#include <cmath>

#include "platform/audio/AudioSystem.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/data/TypeRegistry.h"

namespace engine {

void AudioSource::awake() { system_ = engine().system<AudioSystem>(); }

// Asks the engine again while no system has been found, so system_ may be used directly once
// canPlay has returned true.
AudioSystem* AudioSource::audio() {
    if (!system_) system_ = engine().system<AudioSystem>();
    return system_;
}

bool AudioSource::canPlay(const char* what) {
    if (isActiveAndEnabled()) return audio() != nullptr;
    engine().log().warning(std::string("AudioSource on ") + object().path() + ": cannot " + what +
                           " while the source is disabled");
    return false;
}

void AudioSource::onEnable() {
    if (playOnAwake && clip) play();
}

void AudioSource::onDisable() { stop(); }

void AudioSource::play() {
    if (!clip || !canPlay("play")) return;
    // pause() sets paused_ even when no clip is playing, so the flag alone does not mean that
    // there is something to resume; without a voice, play goes on to a fresh start.
    if (paused_ && voice_) {
        paused_ = false;
        system_->pauseVoices(*this, false);
        return;
    }
    stop();
    voice_ = system_->start(this, clip, 1.0f, loop, true, std::nullopt, engine().time().realtimeSinceStartup);
}

void AudioSource::stop() {
    paused_ = false;
    // A source that never got the system has started no voices, so there is nothing to look it up
    // for.
    if (system_) system_->stopVoices(*this);
    voice_ = 0;
}

void AudioSource::pause() {
    if (!system_ || paused_) return;
    paused_ = true;
    system_->pauseVoices(*this, true);
}

void AudioSource::playOneShot(const AssetRef<AudioClip>& oneShot, float volumeScale) {
    if (!oneShot || !canPlay("play a one-shot")) return;
    system_->start(this, oneShot, volumeScale, false, false, std::nullopt, engine().time().realtimeSinceStartup);
}

float AudioSource::playbackTime() const { return system_ && voice_ ? system_->position(voice_) : 0.0f; }

void AudioSource::playClipAtPoint(Engine& engine, const AssetRef<AudioClip>& clip, Vec3 position, float volume) {
    AudioSystem* system = engine.system<AudioSystem>();
    if (!clip || !system) return;
    system->start(nullptr, clip, volume, false, false, position, engine.time().realtimeSinceStartup);
}

void AudioSource::describe(TypeBuilder<AudioSource>& t) {
    t.field("clip", &AudioSource::clip).field("volume", &AudioSource::volume).field("mute", &AudioSource::mute)
        .field("loop", &AudioSource::loop).field("playOnAwake", &AudioSource::playOnAwake)
        .field("pitch", &AudioSource::pitch);
    t.op("Play", &AudioSource::play).op("Stop", &AudioSource::stop).op("Pause", &AudioSource::pause);
}

}  // namespace engine
