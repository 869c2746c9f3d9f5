#pragma once
#include <stdexcept>
#include <vector>

#include "platform/audio/AudioClip.h"

namespace engine {

constexpr int audioSampleRate = 44100;

// A synthesis description the synthesiser cannot read (unknown wave, bad note name, ...).
class SynthesisError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Renders a clip's synthesis description into mono float samples at `sampleRate`, exactly
// round(length * sampleRate) of them, each within [-1, 1]. The same clip always gives the same samples.
// Every clip fades in over its first 2 ms and out over its last 5 ms, so it starts and ends at silence and
// loops without a click. Notes get their own short fade at both ends.
std::vector<float> synthesiseClip(const AudioClip& clip, int sampleRate = audioSampleRate);

// Frequency in Hz of a note name such as "A4", "F#3" or "Bb2"; throws SynthesisError for anything else.
double noteFrequency(const std::string& name);

}  // namespace engine
