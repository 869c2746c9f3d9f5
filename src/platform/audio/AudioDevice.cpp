/*
 * Works out how loud a placed sound is at a distance, and keeps the silent device's list of
 * voices, which startVoice extends and stopVoice shrinks; the setters do nothing for an id that is
 * not in the list.
 */
#include "platform/audio/AudioDevice.h"

#include <algorithm>
#include <cmath>

namespace engine {

float distanceGain(float distance, const Attenuation& a) {
    if (!std::isfinite(distance)) return 0;
    if (distance <= a.minDistance) return 1;
    const float far = std::max(a.maxDistance, a.minDistance);
    // With minDistance 1 and maxDistance 500, a distance of 4 gives 0.25, and from 500 on the gain
    // stays at 0.002.
    if (a.rolloff == Rolloff::Inverse) return std::max(0.0f, a.minDistance / std::min(distance, far));
    // With minDistance 1 and maxDistance 5, a distance of 2 gives 0.75. When the two are equal
    // there is no slope to divide by.
    return far > a.minDistance ? std::clamp((far - distance) / (far - a.minDistance), 0.0f, 1.0f) : 0.0f;
}

void NullAudioDevice::startVoice(VoiceId voice, const VoiceStart& start) {
    voices_.push_back({voice, start.clip->name, start.volume, start.pitch, start.loop, start.position,
                       start.offset});
    ++started_;
}

void NullAudioDevice::stopVoice(VoiceId voice) {
    std::erase_if(voices_, [voice](const Voice& v) { return v.id == voice; });
}

void NullAudioDevice::setVolume(VoiceId voice, float volume) {
    if (Voice* v = byId(voice)) v->volume = volume;
}

void NullAudioDevice::setPaused(VoiceId voice, bool paused) {
    if (Voice* v = byId(voice)) v->paused = paused;
}

const NullAudioDevice::Voice* NullAudioDevice::find(std::string_view clip) const {
    // Voices are appended as they start, so the search from the back meets the newest first.
    auto it = std::find_if(voices_.rbegin(), voices_.rend(), [clip](const Voice& v) { return v.clip == clip; });
    return it == voices_.rend() ? nullptr : &*it;
}

NullAudioDevice::Voice* NullAudioDevice::byId(VoiceId voice) {
    auto it = std::find_if(voices_.begin(), voices_.end(), [voice](const Voice& v) { return v.id == voice; });
    return it == voices_.end() ? nullptr : &*it;
}

}  // namespace engine
