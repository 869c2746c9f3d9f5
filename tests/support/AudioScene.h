#pragma once
// The audio test scene (tests/data/scenes/AudioRig.json) over the shipped clips, heard by a null device.
#include "audio/AudioController.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "support/GameEngine.h"

namespace test {

struct AudioScene : GameEngine {
    NullAudioDevice* sound = nullptr;
    AudioScene() {
        auto device = std::make_unique<NullAudioDevice>();
        sound = device.get();
        addSystem<AudioSystem>(std::move(device));
    }
    // Loads the scene and runs its first frame.
    void load() {
        scenes().loadFileNow(dataDir() / "scenes" / "AudioRig.json");
        frames(1);
    }
    game::AudioController& controller() { return *game::AudioController::audioControllerInstance; }
    // A source of the active scene by path, active or not.
    AudioSource& source(const char* path) { return *activeScene().find(path)->getComponent<AudioSource>(); }
};

}  // namespace test
