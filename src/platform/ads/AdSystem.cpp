/*
 * Turns the engine's real-time clock into per-frame steps for the ad service.
 */
#include "platform/ads/AdSystem.h"

namespace engine {

void AdSystem::beginFrame(Engine& engine) {
    const double now = engine.time().realtimeSinceStartup;
    // A negative lastRealtime_ marks the first frame, which passes 0 instead of the whole time
    // since startup.
    const float passed = lastRealtime_ < 0 ? 0.0f : static_cast<float>(now - lastRealtime_);
    lastRealtime_ = now;
    service_->advance(passed);
}

}  // namespace engine
