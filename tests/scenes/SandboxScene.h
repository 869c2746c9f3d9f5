#pragma once
// The shipped Sandbox scene with the systems of a real run: the hero and the melee enemies driven only through
// the on-screen controls, stepped one physics step per frame.
#include <gtest/gtest.h>

#include "enemies/MeleeEnemy.h"
#include "platform/animation/Animator.h"
#include "platform/navigation/NavMeshAgent.h"
#include "platform/physics/Rigidbody.h"
#include "support/ScenePlay.h"

namespace test {

inline constexpr const char* goons[] = {"Enemies/Goon 1", "Enemies/Goon 2", "Enemies/Goon 3"};

class SandboxScene : public ::testing::Test, public ScenePlay {
protected:
    SandboxScene() : ScenePlay("Sandbox") { steps(1); }

    Animator& heroAnimator() { return get<Animator>("Hero"); }
    Rigidbody& heroBody() { return get<Rigidbody>("Hero"); }
    game::MeleeEnemy& goon(int i) { return get<game::MeleeEnemy>(goons[i]); }

    // Leaves only goon `keep` (or none) in the arena.
    void isolate(int keep) {
        for (int i = 0; i < 3; ++i) at(goons[i]).setActive(i == keep);
    }
    // Puts an enemy on the navigation mesh at `position`, its collider there before the next query.
    void placeEnemy(int i, Vec3 position) {
        get<NavMeshAgent>(goons[i]).warp(position);
        e.system<PhysicsWorld>()->syncTransforms();
    }
    // The point `distance` along the ray through the centre of the view.
    Vec3 alongView(float distance) { return mainCamera().position() + mainCamera().forward() * distance; }
};

}  // namespace test
