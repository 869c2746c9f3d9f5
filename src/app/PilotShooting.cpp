// The pilot's ranged skills: fireballs at a getaway car's weak point as it passes an ambush, the aimed beam on
// a fire high above (the attack helicopter's engine), and fireballs at gunmen from beyond their guns' reach.
// Like every skill they only set the pad that a player would use.
#include <algorithm>
#include <cmath>

#include "app/Pilot.h"
#include "core/GameManager.h"
#include "enemies/AdvancedEnemy.h"
#include "enemies/DestructableVehicle.h"
#include "enemies/Enemy.h"
#include "interaction/Fire.h"
#include "interaction/TriggerEvents.h"
#include "levels/PilotHint.h"
#include "platform/physics/BoxCollider.h"
#include "platform/input/GamepadSource.h"
#include "platform/navigation/NavMesh.h"
#include "platform/splines/SplineFollower.h"
#include "platform/splines/SplinePath.h"
#include "player/AimBehaviour.h"
#include "player/Player.h"

namespace app {

using engine::GamepadButton;
using engine::Vec3;

namespace {
constexpr float fireballSpeed = 5.0f;     // m/s, as the hero's fireballs fly
constexpr float fireballDelay = 0.25f;    // s from the fire trigger to the fireball leaving the hand
constexpr float fireballOnTarget = 1.0f;  // degrees off the aim point within which a fireball is thrown
constexpr float carAimHeight = 0.5f;      // metres above the route where the fireball is sent
constexpr float bulletReach = 36.0f;      // metres a helicopter's bullet flies before it burns out (3 s at 12 m/s)
// Distances from a high fire within which the beam is played, beyond the reach of the helicopter's bullets: a
// hero standing still with the beam up is otherwise hit by every one of them. So far off, the aim looks up at
// a fire less than 18 m above him (30° at most).
constexpr float beamNear = bulletReach + 1.5f, beamFar = bulletReach + 8.0f;
constexpr float beamStandOff = bulletReach + 4.0f;  // where the pilot walks to when out of that band
constexpr float beamAimAbove = 0.4f;      // metres above a high fire's centre: from below its body hides the rest
constexpr float beamHeld = 3.0f;          // degrees off the fire within which the beam is held
constexpr float beamBlocked = 1.5f;       // s of beam held on a fire that does not go down: the view is blocked
constexpr float beamDetourTurn = 40.0f;   // degrees round the fire the pilot walks to see it from elsewhere
constexpr float beamDetourTime = 8.0f;    // s the pilot gives a detour before it looks again where it stands
constexpr float fireballReach = 23.0f;    // metres a fireball is sure to fly before it burns out (25 m at most)
constexpr float enemyChest = 1.1f;        // metres above an enemy's feet where the fireball goes
constexpr float fireGap = 1.05f;          // s between fireballs: the hero makes one a second
constexpr int spotSteps = 120;            // spots looked at round a gunman for a clear shot (every 3 degrees)
// Metres either side of the chest that must be clear from a firing spot: the hand the fireball leaves is off
// to one side, and the fireball is half a metre across.
constexpr float spotWidth = 0.7f;

Vec3 flat(Vec3 v) { return {v.x, 0, v.z}; }

// The distances, from one kind of gunman, at which the pilot fights him with fireballs.
struct FireBand {
    float gunReach;  // nearer than this he shoots back
    float near, far;  // the band the pilot stands in to aim
    float standOff;  // where it walks to when out of the band
    bool chases;     // he walks after the hero, so backing off runs well beyond the band
};

// The rifle gunmen walk after the hero and fire from 8 m: the pilot shoots from beyond that. A pistol gunman
// stands where he is and fires whenever the hero is within his sight (`radius`); his stream of bullets would
// swallow the fireballs on their way to him, so the pilot shoots from just beyond his sight.
FireBand fireBand(const game::Enemy& enemy) {
    if (const auto* gunman = dynamic_cast<const game::AdvancedEnemy*>(&enemy)) {
        const float sight = gunman->radius;
        return {sight + 0.5f, sight + 1.0f, std::min(sight + 5.0f, fireballReach), sight + 2.0f, false};
    }
    return {8.0f, 9.5f, 16.0f, 13.0f, true};
}

float degreesOff(const engine::Transform& camera, const Vec3& point) {
    const Vec3 to = glm::normalize(point - camera.position());
    return glm::degrees(std::acos(std::clamp(glm::dot(to, camera.forward()), -1.0f, 1.0f)));
}

// The car's fireball zone: the child whose trigger reacts to the hero's fireballs.
const engine::Transform* weakPoint(const game::DestructableVehicle& car) {
    std::vector<game::TriggerEvents*> zones;
    car.object().getComponentsInChildren<game::TriggerEvents>(zones);
    for (const game::TriggerEvents* zone : zones)
        if (std::find(zone->Tag.begin(), zone->Tag.end(), "Fireball") != zone->Tag.end()) return &zone->transform();
    return nullptr;
}

// Distance along `path` of its point nearest `point` (sampled every metre, which is as close as the pilot needs).
float nearestDistanceOn(const engine::SplinePath& path, const Vec3& point) {
    float best = 0, bestDistance = -1;
    for (float d = 0; d < path.length(); d += 1.0f) {
        const float gap = glm::length(flat(path.positionAt(d) - point));
        if (bestDistance < 0 || gap < bestDistance) {
            bestDistance = gap;
            best = d;
        }
    }
    return best;
}
}  // namespace

// The fireball and air-beam goals. They keep aiming between frames, so they are played before the other skills
// put the aim down; true when the hint was one of them.
bool Pilot::playShooting(engine::Engine& engine, const game::PilotHint& hint) {
    using game::PilotAction;
    if (hint.action != PilotAction::Intercept && hint.action != PilotAction::Beam && hint.action != PilotAction::Shoot)
        return false;
    holdKey(engine::KeyCode::E, false);
    if (hint.action != PilotAction::Beam) pad_->release(GamepadButton::North);
    if (flying()) {
        holdStill();
        tap(GamepadButton::East);
        return true;
    }
    switch (hint.action) {
        case PilotAction::Intercept: intercept(engine, hint.target.get()); break;
        case PilotAction::Beam: beamHighFire(engine, hint.target.get()); break;
        default: shoot(engine, hint.target.get()); break;
    }
    return true;
}

// Waits at the spot under `spots` nearest the moving car's route, aims at the route straight across from it and
// throws a fireball so that it gets there as the car's weak point does: the fireball is slower than the car, so
// it must be sent ahead of it.
void Pilot::intercept(engine::Engine& engine, const engine::SceneObject* spots) {
    // The city is large: the cars are looked for once a scene load, and again only if none of them is left.
    if (std::ranges::none_of(cars_, [](const auto& car) { return bool(car); })) {
        cars_.clear();
        for (game::DestructableVehicle* car : engine.findObjectsOfType<game::DestructableVehicle>(true))
            cars_.emplace_back(car);
    }
    game::DestructableVehicle* car = nullptr;
    for (const auto& candidate : cars_)
        if (candidate && candidate->object().activeInHierarchy() && !candidate->destroyed && candidate->spline &&
            candidate->spline->path && candidate->spline->moving)
            car = candidate.get();
    if (!car || !spots) {
        setAiming(engine, false);
        return holdStill();
    }
    const engine::SplinePath& route = *car->spline->path;
    if (car != ambushCar_.get()) chooseAmbush(*car, *spots);
    if (!ambushSpot_) return holdStill();
    const Vec3 spot = ambushSpot_->position();
    if (glm::length(flat(spot - heroPosition())) > 1.5f) {
        setAiming(engine, false);
        return reach(engine, spot, 0.8f);
    }
    holdStill();
    setAiming(engine, true);
    if (!aim_ || !aim_->aiming) return;

    const float across = ambushAcross_;
    const Vec3 aimPoint = route.positionAt(across) + Vec3{0, carAimHeight, 0};
    aimAt(aimPoint);
    // The fireball should enter the zone's flank as the zone's middle crosses the line of fire: it then has the
    // zone's whole length to spare either way, and the car's bonnet, ahead of the zone, is clear of it.
    const engine::Transform* zone = weakPoint(*car);
    const float zoneAhead = zone ? zone->localPosition().z : 0;
    const auto* zoneBox = zone ? zone->object().getComponent<engine::BoxCollider>() : nullptr;
    const float zoneHalfWidth = zoneBox ? zoneBox->size().x / 2 : 0;
    const float arrival = route.wrap(across - (car->spline->distance + zoneAhead)) / car->spline->speed;
    const float toFlank = std::max(0.0f, glm::distance(launchPoint(), aimPoint) - zoneHalfWidth);
    const float flight = fireballDelay + toFlank / fireballSpeed;
    const float frame = engine.time().deltaTime;
    if (arrival <= flight && arrival > flight - frame && degreesOff(*camera_, aimPoint) < fireballOnTarget)
        pressFire(engine);
}

// The spot under `spots` nearest the car's route, and the place on the route straight across from it.
void Pilot::chooseAmbush(game::DestructableVehicle& car, const engine::SceneObject& spots) {
    const engine::SplinePath& route = *car.spline->path;
    ambushCar_ = &car;
    ambushSpot_ = nullptr;
    float spotGap = 0;
    for (int i = 0; i < spots.transform().childCount(); ++i) {
        engine::Transform* candidate = spots.transform().child(i);
        const float across = nearestDistanceOn(route, candidate->position());
        const float gap = glm::length(flat(route.positionAt(across) - candidate->position()));
        if (!ambushSpot_ || gap < spotGap) {
            ambushSpot_ = candidate;
            ambushAcross_ = across;
            spotGap = gap;
        }
    }
}

// Keeps a level distance from the fire from which the aim can look up at it, and holds the beam while the
// crosshair is on it; between, it walks (aiming stops the hero). When the bar does not go down though the beam is
// held on the fire, something stands in the way (a tree, a lamp): it walks round the fire to look from elsewhere.
void Pilot::beamHighFire(engine::Engine& engine, const engine::SceneObject* holder) {
    pad_->release(GamepadButton::North);
    std::vector<game::Fire*> fires;
    if (holder && holder->activeInHierarchy()) holder->getComponentsInChildren<game::Fire>(fires);
    const auto burning = std::find_if(fires.begin(), fires.end(), [](const game::Fire* f) { return !f->extinguished(); });
    if (burning == fires.end()) {
        setAiming(engine, false);
        return holdStill();
    }
    const double now = engine.time().time;
    const Vec3 fire = (*burning)->transform().position();
    const Vec3 away = flat(heroPosition() - fire);
    const float level = glm::length(away);
    const Vec3 side = level > 1e-3f ? away / level : Vec3{0, 0, -1};
    const float range = glm::distance(fire, heroPosition());
    const float height = fire.y - heroPosition().y;
    const float standOffLevel = std::sqrt(std::max(0.0f, beamStandOff * beamStandOff - height * height));
    if (now < detourUntil_ && glm::length(flat(detourTo_ - heroPosition())) > 2.0f) {
        setAiming(engine, false);
        return reach(engine, detourTo_, 1.5f);
    }
    const bool aiming = aim_ && aim_->aiming;
    if (range < beamNear || range > beamFar) {
        setAiming(engine, false);
        return reach(engine, flat(fire) + side * standOffLevel + Vec3{0, heroPosition().y, 0}, 2.0f);
    }
    holdStill();
    setAiming(engine, true);
    if (!aiming) return;
    const Vec3 target = fire + Vec3{0, beamAimAbove, 0};
    aimAt(target);
    if (degreesOff(*camera_, target) >= beamHeld) {
        beamUnheeded_ = 0;
        return;
    }
    pad_->press(GamepadButton::North);
    const float left = (*burning)->extinguishTime;
    beamUnheeded_ = left < fireLeft_ ? 0 : beamUnheeded_ + engine.time().deltaTime;
    fireLeft_ = left;
    if (beamUnheeded_ > beamBlocked) {
        beamUnheeded_ = 0;
        const float turn = glm::radians(beamDetourTurn);
        const Vec3 round{side.x * std::cos(turn) - side.z * std::sin(turn), 0, side.x * std::sin(turn) + side.z * std::cos(turn)};
        detourTo_ = flat(fire) + round * standOffLevel + Vec3{0, heroPosition().y, 0};
        detourUntil_ = now + beamDetourTime;
    }
}

// Fights the nearest live enemy under `group` with fireballs from beyond its guns' reach: stands and shoots
// while it is within the band, walks out to the stand-off distance when it comes too near or is too far.
void Pilot::shoot(engine::Engine& engine, const engine::SceneObject* group) {
    refreshEnemies(engine, group);
    const game::Enemy* enemy = nearestEnemy();
    if (!enemy) {
        setAiming(engine, false);
        return holdStill();
    }
    const Vec3 feet = enemy->transform().position();
    const double now = engine.time().time;
    if (enemy != tracked_ || now - trackedTime_ > 0.5) {
        tracked_ = enemy;
        trackedVelocity_ = Vec3{0};
    } else if (now > trackedTime_) {
        const Vec3 seen = (feet - trackedAt_) / static_cast<float>(now - trackedTime_);
        trackedVelocity_ = glm::mix(trackedVelocity_, flat(seen), 0.2f);
    }
    trackedAt_ = feet;
    trackedTime_ = now;

    const Vec3 toEnemy = flat(feet - heroPosition());
    const float distance = glm::length(toEnemy);
    const bool aiming = aim_ && aim_->aiming;
    const FireBand band = fireBand(*enemy);
    // Once aiming it keeps at it until the enemy is within its gun's reach (or well beyond the band): every
    // new aim starts from the camera behind the hero and takes a while to come round onto the enemy.
    const bool outOfBand = aiming ? distance < band.gunReach || distance > band.far + 2.0f
                                  : distance < band.near || distance > band.far;
    if (outOfBand) {
        setAiming(engine, false);
        const Vec3 side = distance > 1e-3f ? -toEnemy / distance : Vec3{0, 0, -1};
        // Backing off from a gunman who walks after the hero, it runs well beyond the band (far enough to
        // sprint): he would otherwise keep up with it through the streets.
        const float standOff = distance < band.near && band.chases ? band.standOff + 9.0f : band.standOff;
        return reach(engine, feet + side * standOff, 1.0f);
    }
    holdStill();
    setAiming(engine, true);
    if (!aiming) return;
    // Aim where the enemy will be when the fireball gets there.
    Vec3 target = feet + Vec3{0, enemyChest, 0};
    for (int i = 0; i < 3; ++i) {
        const float flight = fireballDelay + glm::distance(launchPoint(), target) / fireballSpeed;
        target = feet + trackedVelocity_ * flight + Vec3{0, enemyChest, 0};
    }
    aimAt(target);
    if (degreesOff(*camera_, target) < fireballOnTarget * 2 && distance > band.gunReach) pressFire(engine);
}

// A spot at the distance the pilot fights `enemy` from, with a clear line of fire to him and beyond every other
// gunman's sight: of those round him every few degrees on the navigation mesh, the one nearest the hero. None
// for a gunman who walks after the hero: he would not be there by the time the hero is.
std::optional<Vec3> Pilot::firingSpot(engine::Engine& engine, const game::Enemy& enemy) {
    const FireBand band = fireBand(enemy);
    const engine::NavMesh* mesh = engine.system<engine::NavMesh>();
    if (band.chases || !mesh) return std::nullopt;
    const Vec3 centre = enemy.transform().position();
    const auto beyondOthersSight = [&](const Vec3& spot) {
        for (const auto& other : enemies_) {
            const auto* gunman = dynamic_cast<const game::AdvancedEnemy*>(other.get());
            if (gunman && gunman != &enemy && !gunman->isDead && gunman->object().activeInHierarchy() &&
                glm::length(flat(gunman->transform().position() - spot)) < gunman->radius + 0.5f)
                return false;
        }
        return true;
    };
    // The nearest spot with a clear shot; failing that, the nearest out of every gunman's sight, from which
    // the next choice may find one (a hero inside the warehouse, say, backs out of the crossfire first).
    for (const bool needsShot : {true, false}) {
        std::optional<Vec3> best;
        for (int step = 0; step < spotSteps; ++step) {
            const float angle = glm::two_pi<float>() * static_cast<float>(step) / spotSteps;
            const Vec3 around = centre + Vec3{std::cos(angle), 0, std::sin(angle)} * band.standOff;
            const auto ground = mesh->samplePosition(around, 1.0f);
            if (!ground || glm::length(flat(ground->position - around)) > 0.5f) continue;
            const Vec3 spot = ground->position;
            if (best && glm::distance(spot, heroPosition()) >= glm::distance(*best, heroPosition())) continue;
            if (beyondOthersSight(spot) &&
                (!needsShot || lineOfFire(engine, enemy, spot + Vec3{0, enemyChest, 0}, spot, spotWidth)))
                best = spot;
        }
        if (best) return best;
    }
    return std::nullopt;
}

// Where the hero's fireballs leave his hand.
Vec3 Pilot::launchPoint() const {
    game::GameManager* hub = game::GameManager::instance.get();
    const game::Player* player = hub && hub->player ? hub->player->getComponent<game::Player>() : nullptr;
    if (player && player->shootingPoint) return player->shootingPoint->position();
    return heroPosition() + Vec3{0, 1.2f, 0};
}

// Pulls the pad's fire trigger, as a pad player does, at most once per fireball the hero can make; the game
// throws only while the hero aims.
void Pilot::pressFire(engine::Engine& engine) {
    const double now = engine.time().time;
    if (now - firePressed_ < fireGap) return;
    firePressed_ = now;
    tap(GamepadButton::RightTrigger);
}

}  // namespace app
