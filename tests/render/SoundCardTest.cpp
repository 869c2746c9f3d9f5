// The sound card back end: SDL's dummy driver stands in for a card, an unknown driver for a machine without one.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdlib>

#include "platform/core/Log.h"
#include "platform/sound/SoundCard.h"

using namespace engine;

namespace {

// Steers openSoundDevice to each of its two outcomes through SDL's driver environment variable,
// then checks which device came back and what was logged. A DriverChoice must be made before the
// device is opened, since SDL looks at the variable when audio starts. Its destructor removes the
// variable, so the next test starts without a forced driver; a value set beforehand is not
// restored.
struct DriverChoice {
    explicit DriverChoice(const char* driver) { setenv("SDL_AUDIODRIVER", driver, 1); }
    ~DriverChoice() { unsetenv("SDL_AUDIODRIVER"); }
};

}  // namespace

TEST(SoundCard, WithoutAnAudioOutputTheSilentDeviceTakesOverAndSaysSoOnce) {
    DriverChoice none("no-such-driver");
    Log log;
    log.setEcho(false);
    const std::unique_ptr<AudioDevice> device = openSoundDevice(log);
    EXPECT_NE(dynamic_cast<NullAudioDevice*>(device.get()), nullptr);
    EXPECT_EQ(log.count("no sound"), 1u);
    EXPECT_EQ(log.lines().size(), 1u);
}

TEST(SoundCard, PlaysVoicesWhileTheAudioThreadMixesAndReportsAnUnreadableClipOnce) {
    DriverChoice dummy("dummy");
    Log log;
    log.setEcho(false);
    const std::unique_ptr<AudioDevice> device = openSoundDevice(log);
    ASSERT_NE(dynamic_cast<SoundCard*>(device.get()), nullptr) << (log.lines().empty() ? "" : log.lines()[0].text);
    EXPECT_TRUE(log.contains("sound on dummy"));

    const AudioClip tone{"tone", 0.5f, nlohmann::json::parse(R"({"wave": "sine", "from": 440, "decay": 0.4})")};
    const AudioClip broken{"broken", 0.5f, nlohmann::json::parse(R"({"wave": "organ"})")};
    device->startVoice(1, {&tone, 1.0f, 1.0f, true, std::nullopt, 0, {}});
    device->startVoice(2, {&tone, 0.5f, 2.0f, false, std::nullopt, 0.1f, {}});
    device->startVoice(3, {&broken, 1.0f, 1.0f, false, std::nullopt, 0, {}});
    // Voices 3 and 4 share the broken clip, so a single log line shows that the report is made per
    // clip and not per voice.
    device->startVoice(4, {&broken, 1.0f, 1.0f, false, std::nullopt, 0, {}});
    // The pauses give the audio thread time to mix between the calls.
    SDL_Delay(60);
    device->setVolume(1, 0.2f);
    device->setPaused(1, true);
    device->setPaused(1, false);
    SDL_Delay(30);
    device->stopVoice(1);
    device->stopVoice(3);
    EXPECT_EQ(log.count("'broken'"), 1u);
}
