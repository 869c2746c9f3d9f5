// The pilot's fireball skill: beating gunmen from a few metres off with aimed fireballs, as a player does with
// the aim button and the Fire button's key.
#include <algorithm>
#include <cmath>

#include "app/Pilot.h"
#include "enemies/AdvancedEnemy.h"
#include "enemies/Enemy.h"
#include "platform/input/GamepadSource.h"
#include "platform/core/Transform.h"
#include "player/AimBehaviour.h"

namespace app {

using engine::GamepadButton;
using engine::Vec3;

namespace {
constexpr float fireSlack = 1.0f;     // metres beyond the range the enemy may drift before the hero walks again
constexpr float onTarget = 1.0f;      // degrees off the chest within which a fireball is let go
constexpr float chestHeight = 1.2f;   // metres above an enemy's feet where the crosshair goes
constexpr float fireGap = 1.05f;      // seconds between shots: one fireball cycle and a frame
}  // namespace

// The nearest live enemy within `range` that is not stunned yet, so every gunman in reach is kept reeling in
// turn; the nearest one of all when each is stunned or none is in reach.
game::Enemy* Pilot::fireballTarget(float range) const {
    game::Enemy* nearest = nearestEnemy();
    game::Enemy* choice = nullptr;
    float best = range;
    for (const auto& enemy : enemies_) {
        if (!enemy || enemy->isDead || !enemy->object().activeInHierarchy()) continue;
        const auto* gunman = dynamic_cast<const game::AdvancedEnemy*>(enemy.get());
        const float d = glm::distance(enemy->transform().position(), heroPosition());
        if (gunman && !gunman->stunned && d < best) {
            choice = enemy.get();
            best = d;
        }
    }
    return choice ? choice : nearest;
}

// Walks to within `range` of the nearest live enemy under `group`, aims, turns the crosshair onto its chest
// with the look stick and fires whenever the last fireball cycle is over; each hit stuns a gunman, so he shoots
// back less while the next one flies.
void Pilot::fireballs(engine::Engine& engine, const engine::SceneObject* group, float range) {
    refreshEnemies(engine, group);
    game::Enemy* enemy = fireballTarget(range);
    if (!enemy) {
        setAiming(engine, false);
        return holdStill();
    }
    const Vec3 feet = enemy->transform().position();
    const float distance = glm::length(Vec3{feet.x, 0, feet.z} - Vec3{heroPosition().x, 0, heroPosition().z});
    const bool aiming = aim_ && aim_->aiming;
    if (distance > range + (aiming ? fireSlack : 0.0f)) {
        setAiming(engine, false);
        return reach(engine, feet, range);
    }
    holdStill();
    setAiming(engine, true);
    const double now = engine.time().time;
    const Vec3 chest = feet + Vec3{0, chestHeight, 0};
    if (!aiming || !aimAt(chest) || now - lastShot_ < fireGap) return;
    const float off = glm::degrees(std::acos(std::clamp(
        glm::dot(glm::normalize(chest - camera_->position()), camera_->forward()), -1.0f, 1.0f)));
    if (off < onTarget) {
        lastShot_ = now;
        tap(GamepadButton::RightTrigger);
    }
}

}  // namespace app
