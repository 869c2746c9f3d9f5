#pragma once
#include "platform/animation/StateHook.h"

namespace game {

// What carries a Gun and refills it when its reload animation ends; the shooting enemies implement it.
class GunReloader {
public:
    virtual ~GunReloader() = default;
    virtual void ReloadGun() = 0;
};

// On an enemy's reload state: leaving the state refills the gun of the animated object's shooter.
class ReloadingGun : public engine::StateHook {
public:
    void onStateExit(engine::Animator& animator, const engine::StateInfo& state, int layer) override;
};

}  // namespace game
