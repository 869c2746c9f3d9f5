// The clip synthesiser against the shipped clips and small descriptions that show its envelopes.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>

#include "platform/audio/ClipSynth.h"

using namespace engine;

namespace {

// Checks how synthesiseClip turns a clip's JSON description into samples between -1 and 1.
// Properties that must hold for each shipped clip are tested on the whole list, read from the
// asset directory, while envelopes, notes, layers and errors are tested on short descriptions
// written in place. Loudness is judged by the peak within a window of time, which shows both where
// sound must be and where silence must be.
std::vector<AudioClip> shippedClips() {
    std::ifstream in(std::string(SKYLINE_ASSET_DIR) + "/audio/clips.json");
    const nlohmann::json clips = nlohmann::json::parse(in);
    std::vector<AudioClip> result;
    for (const auto& [name, c] : clips.items()) result.push_back({name, c["length"].get<float>(), c["synthesis"]});
    return result;
}

// The fixed name matters: the error test looks for 'test' in the message.
AudioClip described(float length, const char* synthesis) { return {"test", length, nlohmann::json::parse(synthesis)}; }

// The window includes its start but not its end and is cut at the last sample. An empty window
// gives 0, so a check for silence means something only inside the clip.
float peak(const std::vector<float>& s, double from, double to) {
    float p = 0;
    for (auto i = static_cast<std::size_t>(from * audioSampleRate); i < std::min(s.size(), static_cast<std::size_t>(to * audioSampleRate)); ++i)
        p = std::max(p, std::abs(s[i]));
    return p;
}

}  // namespace

TEST(ClipSynth, EveryShippedClipHasItsLengthStaysInRangeAndStartsAndEndsSilent) {
    for (const AudioClip& clip : shippedClips()) {
        SCOPED_TRACE(clip.name);
        const std::vector<float> s = synthesiseClip(clip);
        ASSERT_EQ(s.size(), static_cast<std::size_t>(std::llround(clip.length * audioSampleRate)));
        // An assertion, so that a bad clip stops at its first bad sample instead of reporting
        // thousands.
        for (float v : s) ASSERT_TRUE(std::isfinite(v) && std::abs(v) <= 1.0f);
        EXPECT_GT(peak(s, 0, clip.length), 0.1f) << "the clip is nearly silent";
        // Loops wrap from the last sample to the first: both must be silent or the loop clicks.
        EXPECT_LT(std::abs(s.front()), 1e-3f);
        EXPECT_LT(std::abs(s.back()), 1e-3f);
        // The whole last millisecond must be quiet, so a clip cannot pass by having a single zero
        // sample at its end.
        EXPECT_LT(peak(s, clip.length - 0.001, clip.length), 0.01f);
    }
}

TEST(ClipSynth, IsDeterministic) {
    for (const AudioClip& clip : shippedClips()) EXPECT_EQ(synthesiseClip(clip), synthesiseClip(clip)) << clip.name;
}

TEST(ClipSynth, EnvelopeRisesOverTheAttackAndIsSilentAfterTheDecay) {
    const std::vector<float> s = synthesiseClip(described(1.0f, R"({"wave": "square", "from": 200, "attack": 0.1, "decay": 0.4})"));
    // The magnitude of a square wave is its envelope. A tenth of the way into the attack it has
    // risen to about 0.1.
    EXPECT_LT(peak(s, 0, 0.01), 0.11f);
    EXPECT_GT(peak(s, 0.09, 0.11), 0.9f);
    EXPECT_GT(peak(s, 0.2, 0.25), 0.3f);
    // Attack and decay end at 0.1 + 0.4 = 0.5 seconds, and from there the samples are exactly
    // zero.
    EXPECT_EQ(peak(s, 0.51, 1.0), 0.0f);
}

TEST(ClipSynth, NotesSoundOnTheirBeatsAndRestsAreSilent) {
    // 120 bpm: one note every half second.
    const std::vector<float> s = synthesiseClip(described(1.5f, R"({"tempo": 120, "wave": "sine", "notes": ["A4", "-", "A5"]})"));
    // A4 fills 0 to 0.5 seconds, the rest 0.5 to 1 and A5 1 to 1.5. The window keeps clear of the
    // note's edges.
    EXPECT_GT(peak(s, 0.1, 0.4), 0.9f);
    EXPECT_EQ(peak(s, 0.5, 1.0), 0.0f);
    // A5 at 880 Hz: count the upward zero crossings over 0.2 s.
    int crossings = 0;
    for (auto i = static_cast<std::size_t>(1.1 * audioSampleRate); i < static_cast<std::size_t>(1.3 * audioSampleRate); ++i)
        crossings += s[i - 1] < 0 && s[i] >= 0;
    // 880 Hz over 0.2 seconds gives 176 crossings; the margin allows for the ends of the window.
    EXPECT_NEAR(crossings, 176, 2);
}

TEST(ClipSynth, LayersThatAddUpAboveFullScaleAreScaledDown) {
    // Two equal square waves add up to 2, which must come down to exactly full scale.
    const std::vector<float> s = synthesiseClip(described(0.2f, R"({"layers": [{"wave": "square", "from": 100}, {"wave": "square", "from": 100}]})"));
    EXPECT_NEAR(peak(s, 0, 0.2), 1.0f, 1e-6f);
}

TEST(ClipSynth, NoteNames) {
    EXPECT_NEAR(noteFrequency("A4"), 440.0, 1e-9);
    // C4 lies nine semitones below A4: 440 * 2^(-9/12) is about 261.63.
    EXPECT_NEAR(noteFrequency("C4"), 261.6256, 1e-3);
    EXPECT_NEAR(noteFrequency("F#3"), noteFrequency("Gb3"), 1e-9);
    EXPECT_NEAR(noteFrequency("A#4"), 466.1638, 1e-3);
    // An empty name, an unknown letter, a missing octave and an octave of two digits are refused.
    // So is the rest sign, which has a meaning in a list of notes but no frequency.
    for (const char* bad : {"", "H4", "A", "A10", "C#", "-"}) EXPECT_THROW(noteFrequency(bad), SynthesisError) << bad;
}

TEST(ClipSynth, DescriptionsItCannotReadAreErrorsNamingTheClip) {
    // In order: an unknown wave, notes without a tempo, a bad note after a good one, a bad note
    // alone, layers that are no list, and a description that is no object.
    for (const char* bad : {R"({"wave": "organ"})", R"({"wave": "sine", "notes": ["C4"]})",
                            R"({"tempo": 120, "wave": "sine", "notes": ["C4", "Q9"]})",
                            R"({"tempo": 120, "wave": "sine", "notes": ["X"]})", R"({"layers": 3})", R"("loud")"}) {
        try {
            synthesiseClip(described(0.5f, bad));
            ADD_FAILURE() << bad;
        } catch (const SynthesisError& e) {
            EXPECT_NE(std::string(e.what()).find("'test'"), std::string::npos) << e.what();
        }
    }
}
