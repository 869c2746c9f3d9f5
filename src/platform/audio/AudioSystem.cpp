/*
 * Keeps a list of sounding voices in step with the audio device. Starting, stopping and pausing
 * change both at once, while beginFrame moves the voices on in time, ends those that ran out and
 * sends changed volumes. What the device was last told is remembered, which spares repeated calls
 * and lets replaceDevice build the same voices on another device.
 */
#include "platform/audio/AudioSystem.h"

#include <algorithm>
#include <cmath>

#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Transform.h"

namespace engine {

AudioSystem::AudioSystem(std::unique_ptr<AudioDevice> device) : device_(std::move(device)) {}

VoiceStart AudioSystem::startOf(const Voice& v) {
    VoiceStart start;
    start.clip = v.clip.get();
    start.volume = v.sentVolume;
    start.pitch = v.pitch;
    start.loop = v.loop;
    start.position = v.position;
    start.offset = static_cast<float>(v.elapsed);
    return start;
}

float AudioSystem::volumeOf(const Voice& v) const {
    if (!v.owner) return std::clamp(v.volumeScale, 0.0f, 1.0f);
    return v.owner->mute ? 0.0f : std::clamp(v.owner->volume * v.volumeScale, 0.0f, 1.0f);
}

VoiceId AudioSystem::start(AudioSource* owner, AssetRef<AudioClip> clip, float volumeScale, bool loop, bool main,
                           std::optional<Vec3> position, double now) {
    const float pitch = owner ? owner->pitch : 1.0f;
    // Ids count up from 1, which leaves 0 free to mean "no voice" in AudioSource.
    Voice v{.id = nextId_++, .owner = owner, .clip = std::move(clip), .volumeScale = volumeScale, .pitch = pitch,
            .sentVolume = 0, .lastUpdate = now, .position = position, .loop = loop, .main = main};
    // volumeOf reads the owner and the scale, so the voice must be filled in first. Keeping the
    // result stops the next beginFrame from sending the same volume again.
    v.sentVolume = volumeOf(v);
    device_->startVoice(v.id, startOf(v));
    voices_.push_back(std::move(v));
    return voices_.back().id;
}

void AudioSystem::replaceDevice(std::unique_ptr<AudioDevice> device) {
    for (const AssetRef<AudioClip>& clip : prepared_) device->prepare(*clip);
    if (listenerSent_) device->setListener(*listenerSent_);
    for (const Voice& v : voices_) {
        device->startVoice(v.id, startOf(v));
        // VoiceStart has no paused field, so a paused voice is started and then paused at once.
        if (v.paused) device->setPaused(v.id, true);
    }
    device_ = std::move(device);
}

// The others keep their order, so when the newest listener goes, the one enabled before it is
// heard from again.
void AudioSystem::removeListener(AudioListener& listener) { std::erase(listeners_, &listener); }

void AudioSystem::render(Engine&) {
    // With no listener left, the device keeps the last position it was given.
    if (listeners_.empty()) return;
    const Vec3 position = listeners_.back()->transform().position();
    if (listenerSent_ == position) return;
    listenerSent_ = position;
    device_->setListener(position);
}

void AudioSystem::sceneActivated(Engine& engine, Scene&) {
    engine.assets().forEachLoaded<AudioClip>([&](const AssetRef<AudioClip>& clip) {
        const bool known = std::any_of(prepared_.begin(), prepared_.end(),
                                       [&](const AssetRef<AudioClip>& p) { return p.get() == clip.get(); });
        if (known) return;
        prepared_.push_back(clip);
        device_->prepare(*clip);
    });
}

// Only marks the voice, because the callers are still looping over voices_; they call removeEnded
// after the loop. A one-shot that ends leaves voice_ alone, so the source's own clip still counts
// as playing.
void AudioSystem::end(Voice& v) {
    device_->stopVoice(v.id);
    if (v.main && v.owner) v.owner->voice_ = 0;
    v.ended = true;
}

void AudioSystem::removeEnded() {
    std::erase_if(voices_, [](const Voice& v) { return v.ended; });
}

void AudioSystem::stopVoices(const AudioSource& owner) {
    for (Voice& v : voices_)
        if (v.owner == &owner) end(v);
    removeEnded();
}

void AudioSystem::pauseVoices(const AudioSource& owner, bool paused) {
    for (Voice& v : voices_)
        if (v.owner == &owner && v.paused != paused) {
            v.paused = paused;
            device_->setPaused(v.id, paused);
        }
}

float AudioSystem::position(VoiceId voice) const {
    for (const Voice& v : voices_)
        if (v.id == voice) return static_cast<float>(v.elapsed);
    return 0;
}

void AudioSystem::beginFrame(Engine& engine) {
    const double now = engine.time().realtimeSinceStartup;
    for (Voice& v : voices_) {
        if (!v.paused) v.elapsed += (now - v.lastUpdate) * v.pitch;
        // This moves on during a pause too; otherwise the whole pause would be added to elapsed in
        // one jump on resuming.
        v.lastUpdate = now;
        if (!v.paused) {
            const double length = v.clip->length;
            if (!v.loop && v.elapsed >= length) {
                end(v);
                continue;
            }
            // The overshoot is kept: a loop of 2 s that has got to 2.1 s goes on from 0.1 s. A
            // length of 0 would make fmod return NaN.
            if (v.loop && length > 0) v.elapsed = std::fmod(v.elapsed, length);
        }
        // Paused voices are checked as well, so a volume changed during a pause is already set
        // when they resume.
        if (const float volume = volumeOf(v); volume != v.sentVolume) {
            v.sentVolume = volume;
            device_->setVolume(v.id, volume);
        }
    }
    removeEnded();
}

}  // namespace engine
