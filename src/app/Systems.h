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

// Adds the engine systems every run has, in frame order: input, cameras, animation, navigation, sound
// (the silent device until a real one is given), ads and the device. Returns the device, whose quit
// request the frame loop honours.
engine::Device& addSystems(engine::Engine& engine, const SystemChoices& choices);

}  // namespace app
