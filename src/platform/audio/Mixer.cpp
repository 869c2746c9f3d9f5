/*
 * Sums voices into one stereo buffer. start appends a voice, the setters find it again by id and
 * change its state, and mix makes the sound: it zeroes the buffer, lets mixVoice add the voices in
 * turn, drops those that report their end and clamps the total. Most changes go to target, paused
 * or stopping while gain catches up during mixing, so a stopped voice holds its slot until a later
 * mix ends it.
 */
#include "platform/audio/Mixer.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
constexpr float glideSeconds = 0.01f;  // a full-scale volume change takes this long
}

Mixer::Mixer(int sampleRate, std::size_t maxVoices)
    : maxVoices_(maxVoices), glidePerFrame_(1.0f / (glideSeconds * sampleRate)), sampleRate_(sampleRate) {
    // start refuses voices beyond this capacity, so its emplace_back does not reallocate.
    voices_.reserve(maxVoices);
}

bool Mixer::start(VoiceId voice, std::span<const float> samples, float volume, float pitch, bool loop,
                  float offsetSeconds) {
    if (voices_.size() >= maxVoices_ || samples.empty()) return false;
    double position = std::max(0.0f, offsetSeconds) * static_cast<double>(sampleRate_);
    // At 48000 Hz an offset of 0.5 s is sample 24000, which in a looping clip of 10000 samples
    // wraps to 4000.
    if (loop) position = std::fmod(position, static_cast<double>(samples.size()));
    const float gain = std::clamp(volume, 0.0f, 1.0f);
    Voice& v = voices_.emplace_back();
    v.id = voice;
    v.samples = samples;
    v.position = position;
    v.step = std::max(0.0f, pitch);
    v.gain = v.target = gain;
    v.loop = loop;
    return true;
}

Mixer::Voice* Mixer::byId(VoiceId voice) {
    auto it = std::find_if(voices_.begin(), voices_.end(), [voice](const Voice& v) { return v.id == voice; });
    return it == voices_.end() ? nullptr : &*it;
}

void Mixer::place(VoiceId voice, Vec3 position, const Attenuation& attenuation) {
    Voice* v = byId(voice);
    if (!v) return;
    v->placed = true;
    v->where = position;
    v->attenuation = attenuation;
    // Skips the glide, so a distant voice does not begin at full volume and fade down.
    v->gain = goalOf(*v);
}

float Mixer::goalOf(const Voice& v) const {
    return v.placed ? v.target * distanceGain(glm::distance(v.where, listener_), v.attenuation) : v.target;
}

void Mixer::stop(VoiceId voice) {
    if (Voice* v = byId(voice)) {
        v->stopping = true;
        v->target = 0;
        v->paused = false;  // a paused voice glides out too
    }
}

void Mixer::setVolume(VoiceId voice, float volume) {
    // A stopping voice keeps its target of 0; a new volume here would bring it back.
    if (Voice* v = byId(voice); v && !v->stopping) v->target = std::clamp(volume, 0.0f, 1.0f);
}

void Mixer::setPaused(VoiceId voice, bool paused) {
    if (Voice* v = byId(voice); v && !v->stopping) v->paused = paused;
}

bool Mixer::mixVoice(Voice& v, float* stereo, std::size_t frames) {
    if (v.paused) return true;
    const double size = static_cast<double>(v.samples.size());
    const float goal = goalOf(v);
    for (std::size_t f = 0; f < frames; ++f) {
        if (v.loop && v.position >= size) v.position = std::fmod(v.position, size);
        // Ends at the last sample, which has no successor to blend with, so the wrap to index 0
        // below serves loops.
        if (!v.loop && v.position >= size - 1) return false;
        if (v.stopping && v.gain <= 0) return false;
        const auto i = static_cast<std::size_t>(v.position);
        const float frac = static_cast<float>(v.position - static_cast<double>(i));
        const float next = v.samples[i + 1 < v.samples.size() ? i + 1 : 0];
        // Position 10.25 between samples 0.2 and 0.6 gives 0.3.
        const float sample = v.samples[i] + (next - v.samples[i]) * frac;
        v.gain += std::clamp(goal - v.gain, -glidePerFrame_, glidePerFrame_);
        stereo[2 * f] += sample * v.gain;
        stereo[2 * f + 1] += sample * v.gain;
        v.position += v.step;
    }
    return !(v.stopping && v.gain <= 0);
}

void Mixer::mix(float* stereo, std::size_t frames) {
    std::fill(stereo, stereo + 2 * frames, 0.0f);
    std::erase_if(voices_, [&](Voice& v) { return !mixVoice(v, stereo, frames); });
    // Clamped once the voices are summed, so opposite signs can cancel first.
    for (std::size_t i = 0; i < 2 * frames; ++i) stereo[i] = std::clamp(stereo[i], -1.0f, 1.0f);
}

}  // namespace engine
