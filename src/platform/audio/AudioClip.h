#pragma once
#include <nlohmann/json.hpp>
#include <string>

namespace engine {

// A sound, declared by name in assets/audio/clips.json:
//
//   "punch": {"length": 0.3, "synthesis": {"wave": "noise", "from": 900, "to": 120, "decay": 0.25}}
//
// The engine needs only the length: a sound that does not loop ends after it. The synthesis description says
// how the audio device makes the samples and is read by the device alone. Its vocabulary:
//   wave     "sine", "square", "triangle", "saw" or "noise"
//   from/to  pitch in Hz at the start and at the end (a sweep; "to" defaults to "from")
//   from/to  for noise: the low-pass cutoff in Hz (none: unfiltered)
//   attack/decay  envelope times in seconds: a rise over the attack, then a fall to silence over the decay
//            (no decay: held to the end of the clip or note); gain 0 to 1
//   layers   a list of such descriptions sounding together; each takes the fields it leaves out from around it
//   tempo/notes   music: beats per minute and one note name per beat ("C4", "F#3", "Bb2", "X" for a noise
//            hit, "-" for a rest); the envelope applies to every note
struct AudioClip {
    std::string name;
    float length = 0;  // seconds
    nlohmann::json synthesis;
};

}  // namespace engine
