#pragma once
#include <cstdint>

namespace engine {

// The clock of one engine. Scaled values follow timeScale; unscaled ones follow the frame deltas.
// Inside fixedUpdate, deltaTime and time read the fixed step and the fixed clock.
struct Time {
    float deltaTime = 0;
    double time = 0;
    float unscaledDeltaTime = 0;
    double unscaledTime = 0;
    double realtimeSinceStartup = 0;
    float timeScale = 1;
    float fixedDeltaTime = 0.02f;
    double fixedTime = 0;
    float maximumDeltaTime = 1.0f / 3.0f;
    std::int64_t frameCount = 0;
    bool inFixedStep = false;
};

}  // namespace engine
