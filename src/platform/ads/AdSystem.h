#pragma once
#include <memory>

#include "platform/ads/AdService.h"
#include "platform/core/Engine.h"

namespace engine {

// The one live ad service of the engine; moves its ads on by real time at the start of every frame.
// Game code reaches it through engine.system<AdSystem>().
class AdSystem : public EngineSystem {
public:
    explicit AdSystem(std::unique_ptr<AdService> service) : service_(std::move(service)) {}
    AdService& service() { return *service_; }
    void beginFrame(Engine& engine) override;

private:
    std::unique_ptr<AdService> service_;
    double lastRealtime_ = -1;
};

}  // namespace engine
