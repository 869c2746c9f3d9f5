// The reload state's hook: leaving the state refills the shooter's gun, once per reload.
#include <gtest/gtest.h>

#include <fstream>

#include "platform/animation/Animator.h"
#include "platform/animation/AnimatorSystem.h"
#include "player/ReloadingGun.h"
#include "support/Probe.h"

using namespace test;

namespace {

// Counts the calls the state's hook makes through the GunReloader interface, so a test can tell
// one refill from several.
struct ReloadingShooter : Component, game::GunReloader {
    int reloads = 0;
    void ReloadGun() override { ++reloads; }
};

// An animator on `object` playing tests/data/player/ReloadingGun.json (the reload state has the hook).
Animator& reloadingAnimator(Engine& e, SceneObject& object) {
    std::ifstream file(dataDir() / "player" / "ReloadingGun.json");
    auto controller = AnimatorController::parse(nlohmann::json::parse(file), "ReloadingGun", "ReloadingGun.json",
                                                e.assets());
    Animator& animator = object.addComponent<Animator>();
    animator.controller = AssetRef<AnimatorController>("ReloadingGun", controller);
    return animator;
}

TEST(ReloadingGun, LeavingTheReloadStateReloadsTheShootersGunOnce) {
    TestEngine e;
    e.addSystem<AnimatorSystem>();
    SceneObject& enemy = e.instantiateEmpty("Enemy");
    // The object stays inactive until it has both its animator and its shooter, so that activation
    // finds them together.
    enemy.setActive(false);
    Animator& animator = reloadingAnimator(e, enemy);
    ReloadingShooter& shooter = enemy.addComponent<ReloadingShooter>();
    enemy.setActive(true);

    e.frames(2);
    animator.setBool("Reloading", true);
    // Ten frames are enough for the change into Reload to complete, so a refill on entering the
    // state would already show in the count below.
    e.frames(10);
    ASSERT_TRUE(animator.getCurrentStateInfo(0).isName("Reload"));
    EXPECT_EQ(shooter.reloads, 0) << "refilled only when the state is left";
    animator.setBool("Reloading", false);
    e.frames(20);
    EXPECT_TRUE(animator.getCurrentStateInfo(0).isName("Shooting"));
    EXPECT_EQ(shooter.reloads, 1);
}

TEST(ReloadingGun, AnAnimatedObjectWithoutAShooterIsLeftAlone) {
    TestEngine e;
    e.addSystem<AnimatorSystem>();
    // The same state changes run on an object with no GunReloader; the hook must let the animator
    // return to Shooting and write nothing to the log.
    Animator& animator = reloadingAnimator(e, e.instantiateEmpty("Dummy"));
    animator.setBool("Reloading", true);
    e.frames(5);
    animator.setBool("Reloading", false);
    e.frames(20);
    EXPECT_TRUE(animator.getCurrentStateInfo(0).isName("Shooting"));
    EXPECT_TRUE(e.log().lines().empty());
}

}  // namespace
