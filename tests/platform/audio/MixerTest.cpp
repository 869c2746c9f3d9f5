// The mixer that feeds the sound card: voices read their clips at their pitch, loop, end, glide, pause and fade
// with their distance from the listener.
#include <gtest/gtest.h>

#include <limits>
#include <numeric>

#include "platform/audio/Mixer.h"

using namespace engine;

namespace {

// Feeds the mixer short clips with known samples and compares its output frame by frame. A voice
// is started under a number chosen by the caller, and later calls use that number to change,
// pause, place or stop it, with the effect heard in the next mix. Output is interleaved stereo, so
// the left sample of frame f is at index 2 * f. At this rate a frame is a millisecond, which keeps
// the expected positions and glides easy to work out by hand.
constexpr int rate = 1000;  // 10 ms glide = 10 frames

// Sample i has the value i / 100, so an output value tells which position was read: 0.05 is sample
// 5.
std::vector<float> ramp(std::size_t n) {
    std::vector<float> s(n);
    for (std::size_t i = 0; i < n; ++i) s[i] = static_cast<float>(i) / 100.0f;
    return s;
}

std::vector<float> mixed(Mixer& m, std::size_t frames) {
    // Filled with a value no clip contains, so a sample the mixer leaves unwritten stands out.
    std::vector<float> out(2 * frames, 123.0f);
    m.mix(out.data(), frames);
    return out;
}

}  // namespace

TEST(Mixer, ReadsAtPitchInterpolatesAndEndsAtTheClipEnd) {
    const std::vector<float> clip = ramp(11);
    Mixer m(rate);
    ASSERT_TRUE(m.start(1, clip, 1.0f, 0.5f, false));
    const std::vector<float> out = mixed(m, 30);
    EXPECT_FLOAT_EQ(out[2], 0.005f);  // half way between samples 0 and 1
    EXPECT_FLOAT_EQ(out[3], 0.005f);  // both channels
    // At half pitch, frame 19 reads position 9.5. Frame 20 would reach the last sample, and the
    // voice is over by then.
    EXPECT_FLOAT_EQ(out[2 * 19], 0.095f);
    EXPECT_EQ(out[2 * 20], 0.0f);  // the clip has ended: silence, not stale buffer contents
    EXPECT_EQ(m.voiceCount(), 0u);
}

TEST(Mixer, LoopsWrapAndOffsetsStartInsideTheClip) {
    const std::vector<float> clip = ramp(4);
    Mixer m(rate);
    // 0.006 seconds at 1000 samples a second is sample 6, and 6 modulo the clip's 4 samples is 2.
    m.start(1, clip, 1.0f, 1.0f, true, 0.006f);  // 6 samples in: wraps to sample 2
    const std::vector<float> out = mixed(m, 6);
    const float expected[] = {0.02f, 0.03f, 0.0f, 0.01f, 0.02f, 0.03f};
    for (int f = 0; f < 6; ++f) EXPECT_NEAR(out[2 * f], expected[f], 1e-6f) << f;
    EXPECT_EQ(m.voiceCount(), 1u);
}

TEST(Mixer, VolumeChangesAndStopsGlideThenTheStoppedVoiceIsGone) {
    const std::vector<float> ones(1000, 1.0f);
    Mixer m(rate);
    m.start(1, ones, 1.0f, 1.0f, true);
    m.setVolume(1, 0.5f);
    std::vector<float> out = mixed(m, 10);
    // A glide across the full scale takes 10 frames, so the volume moves by 0.1 a frame and gets
    // from 1 to 0.5 at the fifth.
    EXPECT_FLOAT_EQ(out[0], 0.9f);
    EXPECT_FLOAT_EQ(out[2 * 4], 0.5f);
    EXPECT_FLOAT_EQ(out[2 * 9], 0.5f);
    m.stop(1);
    // The stop glides from 0.5 to 0 in five frames, and only then is the voice removed.
    out = mixed(m, 10);
    EXPECT_FLOAT_EQ(out[0], 0.4f);
    EXPECT_EQ(out[2 * 5], 0.0f);
    EXPECT_EQ(m.voiceCount(), 0u);
}

TEST(Mixer, PausedVoicesHoldTheirPlace) {
    const std::vector<float> clip = ramp(100);
    Mixer m(rate);
    m.start(1, clip, 1.0f, 1.0f, false);
    mixed(m, 5);
    m.setPaused(1, true);
    EXPECT_EQ(mixed(m, 5)[0], 0.0f);
    m.setPaused(1, false);
    // Samples 0 to 4 were read before the pause, so the voice goes on at sample 5.
    EXPECT_FLOAT_EQ(mixed(m, 1)[0], 0.05f);
}

TEST(Mixer, SumsVoicesClampsTheSumAndRefusesVoicesBeyondItsLimit) {
    const std::vector<float> loud(100, 0.8f);
    // The second argument limits the mixer to two voices, so the third start returns false.
    Mixer m(rate, 2);
    EXPECT_TRUE(m.start(1, loud, 1.0f, 1.0f, true));
    EXPECT_TRUE(m.start(2, loud, 0.25f, 1.0f, true));
    EXPECT_FALSE(m.start(3, loud, 1.0f, 1.0f, true));
    EXPECT_FLOAT_EQ(mixed(m, 1)[0], 1.0f);  // 0.8 + 0.2 exactly full scale
    m.setVolume(2, 1.0f);
    // The glide from 0.25 to 1 takes 8 frames, so by frame 19 the sum has settled at 0.8 + 0.8.
    EXPECT_EQ(mixed(m, 20)[2 * 19], 1.0f);  // 1.6 clamped
    m.stop(7);                              // unknown voices are ignored
    EXPECT_EQ(m.voiceCount(), 2u);
}

TEST(DistanceGain, InverseAndLinearRolloff) {
    struct Case {
        const char* name;
        Attenuation attenuation;
        float distance;
        float gain;
    };
    // Near 1 and far 10: the gain is near / distance, so 0.5 at 2, and it stays at 1 / 10 beyond
    // the far distance.
    const Attenuation inverse{Rolloff::Inverse, 1, 10};
    // Near 1 and far 11: at 6 the gain is (11 - 6) / (11 - 1) = 0.5.
    const Attenuation linear{Rolloff::Linear, 1, 11};
    const Case cases[] = {
        {"inverse: full volume at the listener", inverse, 0, 1},
        {"inverse: full volume up to the near distance", inverse, 1, 1},
        {"inverse: half at twice the near distance", inverse, 2, 0.5f},
        {"inverse: held beyond the far distance", inverse, 100, 0.1f},
        {"linear: half way between near and far", linear, 6, 0.5f},
        {"linear: silent at the far distance", linear, 11, 0},
        {"linear: and beyond", linear, 50, 0},
        {"a far distance below the near one", {Rolloff::Linear, 5, 2}, 6, 0},
        {"no near distance: silent beyond the listener", {Rolloff::Inverse, 0, 10}, 5, 0},
        {"a position gone wrong is silent", inverse, std::numeric_limits<float>::quiet_NaN(), 0},
        {"so is one infinitely far", inverse, std::numeric_limits<float>::infinity(), 0},
    };
    for (const Case& c : cases) EXPECT_FLOAT_EQ(distanceGain(c.distance, c.attenuation), c.gain) << c.name;
}

TEST(Mixer, PlacedVoicesFadeWithDistanceAndGlideAsTheListenerMoves) {
    const std::vector<float> ones(1000, 1.0f);
    Mixer m(rate);
    m.start(1, ones, 0.8f, 1.0f, true);
    // Placed before the first mix, so there is no earlier gain to glide from: 0.8 * 1 / 4 = 0.2.
    m.place(1, {0, 0, 4}, {Rolloff::Inverse, 1, 100});
    std::vector<float> out = mixed(m, 1);
    EXPECT_FLOAT_EQ(out[0], 0.2f) << "heard at its distance from the first frame, without a glide";
    // Now at distance 1, where the gain is 1: the voice climbs from 0.2 by 0.1 a frame and has
    // settled at 0.8 by the sixth.
    m.setListener({0, 0, 3});
    out = mixed(m, 10);
    EXPECT_FLOAT_EQ(out[0], 0.3f) << "a move glides";
    EXPECT_FLOAT_EQ(out[2 * 9], 0.8f);
    m.start(2, ones, 0.5f, 1.0f, true);  // an unplaced voice is heard alike wherever the listener is
    m.setListener({0, 0, 1000});
    // 200 frames are far more than a glide needs, so the last frame shows the settled level: 0.5
    // from the unplaced voice and 0.8 / 100 from the placed one.
    out = mixed(m, 200);
    EXPECT_FLOAT_EQ(out[2 * 199], 0.5f + 0.8f * 0.01f) << "beyond the far distance the inverse fade holds";
    m.setListener({0, 0, std::numeric_limits<float>::quiet_NaN()});
    out = mixed(m, 200);
    EXPECT_FLOAT_EQ(out[2 * 199], 0.5f) << "a listener gone wrong silences the placed voice, not the mix";
}
