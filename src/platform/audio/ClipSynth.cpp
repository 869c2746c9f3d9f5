/*
 * Turns a clip's JSON description into samples. The description is first read into a flat list of
 * layers; each layer is then added into one shared buffer, either as a single sweep over the whole
 * clip or as one voice per note. The sum can leave [-1, 1], so the peak is brought down after the
 * last layer, and the ends are faded after that. Noise runs from fixed seeds, which makes the
 * result repeatable.
 */
#include "platform/audio/ClipSynth.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>

namespace engine {

namespace {

enum class Wave { Sine, Square, Triangle, Saw, Noise };

constexpr double clipFadeIn = 0.002;
constexpr double clipFadeOut = 0.005;
// The shortest attack and the longest release of a note, in seconds; addNotes cuts the release to
// a quarter of a beat when that is shorter.
constexpr double noteAttack = 0.005;
constexpr double noteRelease = 0.01;
constexpr float maxNoiseBoost = 4.0f;

// One sounding part of a clip. Fields a layer leaves out come from the description around it.
struct Layer {
    Wave wave = Wave::Sine;
    double from = 0;  // Hz; 0 for noise means unfiltered
    double to = 0;
    double attack = 0;
    double decay = -1;  // negative: holds until the clip or the note ends
    double gain = 1;
    double tempo = 0;
    std::vector<std::string> notes;
};

Wave waveNamed(const std::string& name, const std::string& clip) {
    if (name == "sine") return Wave::Sine;
    if (name == "square") return Wave::Square;
    if (name == "triangle") return Wave::Triangle;
    if (name == "saw") return Wave::Saw;
    if (name == "noise") return Wave::Noise;
    throw SynthesisError("clip '" + clip + "': unknown wave '" + name + "'");
}

nlohmann::json merged(const nlohmann::json& outer, const nlohmann::json& inner) {
    nlohmann::json result = outer;
    result.erase("layers");
    for (const auto& [key, value] : inner.items()) result[key] = value;
    return result;
}

Layer layerFrom(const nlohmann::json& d, const std::string& clip) {
    Layer l;
    try {
        l.wave = waveNamed(d.value("wave", std::string("sine")), clip);
        // Noise without a "from" is left unfiltered, while the other waves start at 440 Hz.
        l.from = d.value("from", l.wave == Wave::Noise ? 0.0 : 440.0);
        l.to = d.value("to", l.from);
        l.attack = std::max(0.0, d.value("attack", 0.0));
        l.decay = d.value("decay", -1.0);
        l.gain = std::clamp(d.value("gain", 1.0), 0.0, 1.0);
        l.tempo = d.value("tempo", 0.0);
        l.notes = d.value("notes", std::vector<std::string>{});
    } catch (const nlohmann::json::exception& e) {
        // Reached by a field of the wrong type, such as text for the gain. The error from
        // waveNamed is not a JSON exception and passes through unchanged.
        throw SynthesisError("clip '" + clip + "': " + e.what());
    }
    // addNotes divides by the tempo to get the length of a beat.
    if (!l.notes.empty() && l.tempo <= 0) throw SynthesisError("clip '" + clip + "': notes need a tempo");
    return l;
}

std::vector<Layer> layersOf(const AudioClip& clip) {
    const nlohmann::json& s = clip.synthesis;
    if (!s.is_object()) throw SynthesisError("clip '" + clip.name + "' has no synthesis description");
    std::vector<Layer> layers;
    if (auto it = s.find("layers"); it != s.end()) {
        if (!it->is_array()) throw SynthesisError("clip '" + clip.name + "': layers must be a list");
        for (const auto& inner : *it) layers.push_back(layerFrom(merged(s, inner), clip.name));
    } else {
        layers.push_back(layerFrom(s, clip.name));
    }
    return layers;
}

// Deterministic white noise in [-1, 1].
class Noise {
public:
    // The shifts and xors in next() turn a state of 0 into 0 again, so the noise would be stuck.
    explicit Noise(std::uint32_t seed) : state_(seed ? seed : 1) {}
    float next() {
        state_ ^= state_ << 13;
        state_ ^= state_ >> 17;
        state_ ^= state_ << 5;
        // The 32-bit state divided by 2^31 lies between 0 and 2, and the subtraction centres it on
        // 0.
        return static_cast<float>(state_) / 2147483648.0f - 1.0f;
    }

private:
    std::uint32_t state_;
};

// Expects a phase in [0, 1), the part of the cycle already done. The triangle goes from 0 up to 1
// at 0.25, down to -1 at 0.75 and back to 0; the saw jumps from 1 to -1 at 0.5. Noise has no phase
// and is made in Voice::sample.
float oscillator(Wave wave, double phase) {
    switch (wave) {
        case Wave::Sine: return static_cast<float>(std::sin(2 * std::numbers::pi * phase));
        case Wave::Square: return phase < 0.5 ? 1.0f : -1.0f;
        case Wave::Triangle:
            return static_cast<float>(phase < 0.25 ? 4 * phase : phase < 0.75 ? 2 - 4 * phase : 4 * phase - 4);
        case Wave::Saw: return static_cast<float>(phase < 0.5 ? 2 * phase : 2 * phase - 2);
        case Wave::Noise: break;
    }
    return 0;
}

// Rise over `attack`, then fall to silence over `decay` (a quadratic curve, which sounds like a natural fade).
double envelope(const Layer& l, double t, double minAttack) {
    const double attack = std::max(l.attack, minAttack);
    // With an attack of 0 this test fails from t = 0 on, so the division is never by zero.
    if (t < attack) return t / attack;
    if (l.decay < 0) return 1;
    if (l.decay == 0) return 0;
    // With attack 0.1 and decay 0.4, t = 0.3 leaves a rest of 0.5 and so a level of 0.25.
    const double rest = 1 - (t - attack) / l.decay;
    return rest > 0 ? rest * rest : 0;
}

// Sweeps the pitch (or the noise's low-pass cutoff) from `from` to `to` over `span` seconds.
class Voice {
public:
    Voice(const Layer& l, double from, double to, double span, int rate, std::uint32_t seed)
        : layer_(l), from_(from), to_(to), span_(span), rate_(rate), noise_(seed) {}

    float sample(double t) {
        const double f = frequency(t);
        if (layer_.wave != Wave::Noise) {
            const float v = oscillator(layer_.wave, phase_);
            // Adding up the phase keeps the wave unbroken while a sweep changes f: at a rate of
            // 44100, 441 Hz adds 0.01 per sample. Dropping the whole part keeps it in the range
            // that oscillator expects.
            phase_ += f / rate_;
            phase_ -= std::floor(phase_);
            return v;
        }
        const float white = noise_.next();
        if (f <= 0) return white;
        // One-pole low-pass; the boost keeps a low cutoff from turning the noise nearly silent.
        const float a = static_cast<float>(1 - std::exp(-2 * std::numbers::pi * f / rate_));
        lowPass_ += a * (white - lowPass_);
        // The root makes up for the power the low-pass takes from white noise. At a rate of 44100
        // a cutoff of 1000 Hz gives a boost of about 3.75; 100 Hz would need almost 12 and is held
        // at 4.
        return lowPass_ * std::min(maxNoiseBoost, std::sqrt((2 - a) / a));
    }

private:
    double frequency(double t) const {
        // The ratio below needs both ends above 0; without that the starting frequency holds
        // throughout.
        if (from_ <= 0 || to_ <= 0 || from_ == to_ || span_ <= 0) return from_;
        // Equal times give equal ratios: a sweep from 400 to 100 Hz passes 200 halfway, not 250.
        return from_ * std::pow(to_ / from_, std::min(t / span_, 1.0));
    }

    // Held by reference, so the layer must outlive the voice.
    const Layer& layer_;
    double from_, to_, span_;
    int rate_;
    Noise noise_;
    double phase_ = 0;
    float lowPass_ = 0;
};

void addSweep(const Layer& l, std::vector<float>& out, int rate, std::uint32_t seed) {
    const double span = static_cast<double>(out.size()) / rate;
    Voice voice(l, l.from, l.to, span, rate, seed);
    for (std::size_t i = 0; i < out.size(); ++i) {
        const double t = static_cast<double>(i) / rate;
        out[i] += static_cast<float>(l.gain * envelope(l, t, 0)) * voice.sample(t);
    }
}

void addNotes(const Layer& l, std::vector<float>& out, int rate, std::uint32_t seed) {
    const double beat = 60.0 / l.tempo;
    const double release = std::min(noteRelease, beat / 4);
    for (std::size_t n = 0; n < l.notes.size(); ++n) {
        const std::string& name = l.notes[n];
        if (name == "-") continue;
        // "X" keeps the layer's "from" as the cutoff of the hit. A named note replaces it, and on
        // a noise layer its frequency becomes the cutoff.
        double f = l.from;
        if (name != "X")
            f = noteFrequency(name);
        else if (l.wave != Wave::Noise)
            throw SynthesisError("'X' is a noise hit, but the layer's wave is not noise");
        // Both ends are rounded from the note's index, so errors do not add up and each note
        // begins where the one before it ends: at 120 beats per minute and a rate of 44100, note 3
        // (from 0) covers samples 66150 up to 88200. For notes beyond the clip, last is capped at
        // the buffer's size and the loop does not run.
        const auto first = static_cast<std::size_t>(std::llround(n * beat * rate));
        const auto last = std::min(out.size(), static_cast<std::size_t>(std::llround((n + 1) * beat * rate)));
        // Start and end are the same, so notes do not sweep. The shifted seed gives repeated hits
        // different noise.
        Voice voice(l, f, f, beat, rate, seed + static_cast<std::uint32_t>(n));
        for (std::size_t i = first; i < last; ++i) {
            const double u = static_cast<double>(i - first) / rate;
            const double tail = std::clamp((beat - u) / release, 0.0, 1.0);
            out[i] += static_cast<float>(l.gain * envelope(l, u, noteAttack) * tail) * voice.sample(u);
        }
    }
}

void normalisePeak(std::vector<float>& samples) {
    float peak = 0;
    for (float s : samples) peak = std::max(peak, std::abs(s));
    // Quiet clips are not turned up, so gains keep their meaning; this also returns for an empty
    // or silent buffer before the division.
    if (peak <= 1) return;
    for (float& s : samples) s /= peak;
}

void fadeEnds(std::vector<float>& samples, int rate) {
    // At 44100 samples per second the fades cover 88 and 220 samples, or the whole clip if it is
    // shorter.
    const std::size_t in = std::min(samples.size(), static_cast<std::size_t>(clipFadeIn * rate));
    const std::size_t out = std::min(samples.size(), static_cast<std::size_t>(clipFadeOut * rate));
    for (std::size_t i = 0; i < in; ++i) samples[i] *= static_cast<float>(i) / in;
    for (std::size_t i = 0; i < out; ++i) samples[samples.size() - 1 - i] *= static_cast<float>(i) / out;
}

}  // namespace

double noteFrequency(const std::string& name) {
    static constexpr int semitones[] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G from C
    std::size_t i = 0;
    if (name.empty() || name[0] < 'A' || name[0] > 'G') throw SynthesisError("bad note name '" + name + "'");
    int semitone = semitones[name[i++] - 'A'];
    if (i < name.size() && (name[i] == '#' || name[i] == 'b')) semitone += name[i++] == '#' ? 1 : -1;
    // Exactly one digit must be left, so "C", "C#" and "C10" are refused; the length is tested
    // before the digit is read.
    if (i + 1 != name.size() || name[i] < '0' || name[i] > '9') throw SynthesisError("bad note name '" + name + "'");
    // A4 gives 12 * 5 + 9 = 69 and so 440 Hz. A flat may reach below the octave: Cb4 gives 59, the
    // same as B3.
    const int midi = 12 * (name[i] - '0' + 1) + semitone;
    return 440.0 * std::pow(2.0, (midi - 69) / 12.0);
}

std::vector<float> synthesiseClip(const AudioClip& clip, int sampleRate) {
    const std::vector<Layer> layers = layersOf(clip);
    // A length of 0.3 s at 44100 gives 13230 samples; a negative length gives none.
    std::vector<float> samples(static_cast<std::size_t>(std::llround(std::max(0.0f, clip.length) * sampleRate)), 0.0f);
    std::uint32_t seed = 0x9e3779b9u;
    for (const Layer& l : layers) {
        try {
            if (l.notes.empty())
                addSweep(l, samples, sampleRate, seed);
            else
                addNotes(l, samples, sampleRate, seed);
        } catch (const SynthesisError& e) {
            // Errors from the notes do not know the clip, so its name is added here. layersOf
            // names it itself and therefore runs outside the try.
            throw SynthesisError("clip '" + clip.name + "': " + e.what());
        }
        // Moves the seed on so that two noise layers do not sound the same samples.
        seed += 0x632be5abu;
    }
    normalisePeak(samples);
    fadeEnds(samples, sampleRate);
    return samples;
}

}  // namespace engine
