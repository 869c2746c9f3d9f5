// The pilot's way with a wave of mixed enemies: it takes on the nearest one as a player does, with fists when
// it is a thug who comes to fight hand to hand, and with fireballs from beyond their guns' reach when it is a
// gunman, first walking to a spot with a clear shot when a tree or a wall stands between them (through a
// warehouse's door, say), or stepping round him when it sees no such spot.
#include <cmath>

#include "app/Pilot.h"
#include "enemies/MeleeEnemy.h"
#include "levels/PilotHint.h"
#include "platform/core/Transform.h"
#include "platform/input/GamepadSource.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"

namespace app {

namespace {
constexpr float chestHeight = 1.1f;  // metres above an enemy's feet where a fireball is sent
constexpr float flankStep = 0.5f;    // radians round the enemy per step while the line of fire is blocked
constexpr float flankTime = 1.5f;    // seconds of stepping round once the line was found blocked
constexpr float fireballWidth = 0.3f;  // metres either side of the line of fire that must be clear too
constexpr float spotReached = 0.3f;    // metres from a firing spot at which the pilot stops walking
constexpr float spotSlack = 0.6f;      // metres from a firing spot within which the pilot fights from it
constexpr float spotTime = 15.0f;      // seconds the pilot gives a firing spot before it chooses again

engine::Vec3 flatten(engine::Vec3 v) { return {v.x, 0, v.z}; }

bool isPartOf(const engine::Transform* part, const engine::Transform& whole) {
    for (; part; part = part->parent())
        if (part == &whole) return true;
    return false;
}
}  // namespace

bool Pilot::playBattle(engine::Engine& engine, const game::PilotHint& hint) {
    if (hint.action != game::PilotAction::Battle) return false;
    holdKey(engine::KeyCode::E, false);
    pad_->release(engine::GamepadButton::North);
    if (flying()) {
        holdStill();
        tap(engine::GamepadButton::East);
        return true;
    }
    refreshEnemies(engine, hint.target.get());
    const game::Enemy* enemy = nearestEnemy();
    if (!enemy || dynamic_cast<const game::MeleeEnemy*>(enemy)) {
        setAiming(engine, false);
        defeat(engine, hint.target.get());
        return true;
    }
    const double now = engine.time().time;
    // A firing spot is walked to even where the line of fire clears midway, at the wrong distance: walking up
    // to the gunman from there would block it again. At the spot it shoots; the line was checked from there
    // with the hero facing the gunman, as he does once he aims.
    const bool chosen = spotFor_ == enemy && now < spotUntil_;
    if (chosen && spot_) {
        if (glm::length(flatten(*spot_ - heroPosition())) <= spotSlack) {
            shoot(engine, hint.target.get());
        } else {
            setAiming(engine, false);
            reach(engine, *spot_, spotReached);
        }
        return true;
    }
    if (now > flankUntil_ && lineOfFire(engine, *enemy, launchPoint(), heroPosition(), fireballWidth)) {
        shoot(engine, hint.target.get());
        return true;
    }
    setAiming(engine, false);
    if (!chosen) {
        spot_ = firingSpot(engine, *enemy);
        spotFor_ = enemy;
        spotUntil_ = now + spotTime;
        if (spot_) return true;
    }
    // No spot in sight: once blocked it keeps stepping round for a while, as aiming moves the hand and the line
    // from it may clear and block again from one frame to the next.
    if (now > flankUntil_) flankUntil_ = now + flankTime;
    flank(engine, *enemy);
    return true;
}

// Whether fireballs would reach the enemy's chest before anything else with the hero standing at `feet`, from
// his `hand` and from `width` either side of his chest (a fireball is not a thin line).
bool Pilot::lineOfFire(engine::Engine& engine, const game::Enemy& enemy, const engine::Vec3& hand,
                       const engine::Vec3& feet, float width) {
    auto* physics = engine.system<engine::PhysicsWorld>();
    if (!physics) return true;
    const engine::Vec3 target = enemy.transform().position() + engine::Vec3{0, chestHeight, 0};
    const engine::Vec3 chest = feet + engine::Vec3{0, chestHeight, 0};
    engine::Vec3 side = glm::cross(target - chest, engine::Vec3{0, 1, 0});
    side = glm::length(side) > 1e-3f ? glm::normalize(side) * width : engine::Vec3{0};
    const std::uint32_t notTheHero =
        engine::PhysicsWorld::defaultQueryLayers & ~engine.project().layers.mask({"Player"});
    for (const engine::Vec3& from : {hand, chest + side, chest - side}) {
        const engine::Vec3 to = target - from;
        const auto hit = physics->raycast(from, glm::normalize(to), glm::length(to), notTheHero,
                                          engine::TriggerInteraction::Ignore);
        if (hit && !isPartOf(&hit->collider->transform(), enemy.transform())) return false;
    }
    return true;
}

// Walks round the enemy at the distance it keeps, until the line of fire clears.
void Pilot::flank(engine::Engine& engine, const game::Enemy& enemy) {
    const engine::Vec3 centre = enemy.transform().position();
    engine::Vec3 away = heroPosition() - centre;
    away.y = 0;
    if (glm::length(away) < 1e-3f) away = {0, 0, -1};
    const float angle = std::atan2(away.z, away.x) + flankStep;
    const float distance = glm::length(away);
    reach(engine, centre + engine::Vec3{std::cos(angle), 0, std::sin(angle)} * distance, 1.0f);
}

}  // namespace app
