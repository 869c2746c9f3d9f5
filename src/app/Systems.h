#pragma once
#include <optional>
#include <string>

#include "platform/ads/AdMode.h"

namespace engine {
class Engine;
class Device;
}  // namespace engine

namespace app {

struct SystemChoices {
    engine::AdMode adMode = engine::AdMode::Ready;
    std::string adAppKey;
    std::optional<bool> online;  // overrides the device's reachability when set
};

// Adds the engine systems every run has, in frame order: input (with the UI's pointers), physics, cameras,
// animation, navigation, the graphics world the renderer draws, sound (the silent device; the windowed program
// hands it the sound card), ads, the device and the player's desktop preferences. Returns the device, whose quit
// request the frame loop honours.
engine::Device& addSystems(engine::Engine& engine, const SystemChoices& choices);

}  // namespace app
