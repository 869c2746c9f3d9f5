// The pilot's vehicle and throwing skills: driving the car and riding the bike through a route's zones with
// the moving stick (throttle and steering, as a player drives), and timing the carnival throw.
#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

#include "app/Pilot.h"
#include "core/GameManager.h"
#include "platform/hudnav/HudNavigationSystem.h"
#include "platform/input/GamepadSource.h"
#include "platform/vehicles/CarController.h"
#include "platform/vehicles/MotorbikeController.h"
#include "player/ProjectileMotion.h"

namespace app {

using engine::GamepadButton;
using engine::GamepadStick;
using engine::Vec2;
using engine::Vec3;

namespace {
constexpr float cruiseSpeed = 32.0f;   // km/h on a straight
constexpr float rideSpeed = 20.0f;     // km/h on the bike, whose way leads over a narrow bridge
constexpr float turnSpeed = 12.0f;     // km/h while turning hard
constexpr float hardTurn = 25.0f;      // degrees off the way ahead from which the vehicle slows for the turn
constexpr float fullLock = 35.0f;      // degrees off the way ahead that take the full steering
constexpr float hoopWindow = 0.12f;    // metres between the arc's end and the hoop's centre at which to throw
constexpr float throwGap = 0.5f;       // seconds between throws, so one press never reads as two
constexpr float lookAhead = 4.0f;      // metres ahead along the route's leg at which the vehicle aims
constexpr float stuckFor = 1.5f;       // seconds of wanting to go but standing still before backing off
constexpr float backFor = 1.5f;        // seconds spent backing off

float heading(Vec3 v) { return std::atan2(v.x, v.z); }

// The point to steer for: a little ahead on the way from the nearest zone shown under `route` to the next
// nearest (a zone switches itself off once passed), so the vehicle lines up with a narrow passage such as the
// footbridge before it gets there; the last zone itself. Nothing when no zone is shown.
std::optional<Vec3> routeAim(const engine::SceneObject* route, const Vec3& from) {
    std::vector<engine::HudNavigationElement*> zones;
    if (route) route->getComponentsInChildren<engine::HudNavigationElement>(zones);
    if (zones.empty()) return std::nullopt;
    std::sort(zones.begin(), zones.end(), [&](const auto* a, const auto* b) {
        return glm::distance(a->transform().position(), from) < glm::distance(b->transform().position(), from);
    });
    const Vec3 a = zones[0]->transform().position();
    if (zones.size() == 1) return a;
    const Vec3 leg = zones[1]->transform().position() - a;
    const float length = glm::length(Vec2{leg.x, leg.z});
    if (length < 1e-3f) return a;
    const Vec3 along = Vec3{leg.x, 0, leg.z} / length;
    const float s = glm::dot(Vec3{from.x - a.x, 0, from.z - a.z}, along);
    return a + along * std::clamp(s + lookAhead, 0.0f, length);
}
}  // namespace

// The car the hero sits in: the one the hub drives, while it takes the player's input.
engine::WheeledVehicle* Pilot::drivenVehicle() const {
    game::GameManager* hub = game::GameManager::instance.get();
    if (!hub) return nullptr;
    if (engine::CarController* car = hub->CurrentCar.get(); car && car->canControl && car->enabled()) return car;
    if (engine::MotorbikeController* bike = hub->bikeControl.get(); bike && bike->canControl && bike->enabled())
        return bike;
    return nullptr;
}

// At the wheel: through the route's zones, nearest first. On foot (the car left on the way): walks them.
void Pilot::drive(engine::Engine& engine, const engine::SceneObject* route) {
    engine::WheeledVehicle* vehicle = drivenVehicle();
    if (!vehicle) {
        stuckSince_ = engine.time().time;  // on foot nothing is stuck: a wait here must not count at the wheel
        return follow(engine, route, 0.8f);
    }
    const auto aim = routeAim(route, vehicle->transform().position());
    steer(engine, *vehicle, aim.value_or(vehicle->transform().position()), aim ? cruiseSpeed : 0);
}

// On foot the pilot walks to the bike and works the HUD button there; riding, it makes for the zones under
// `route`'s parent that are shown (the approach to the bridge first, then `route` itself).
void Pilot::ride(engine::Engine& engine, const engine::SceneObject* route) {
    engine::WheeledVehicle* vehicle = drivenVehicle();
    game::GameManager* hub = game::GameManager::instance.get();
    if (!vehicle) {
        stuckSince_ = engine.time().time;
        if (workHudButtons(engine)) return holdStill();
        if (!hub || !hub->bikeControl) return holdStill();
        return reach(engine, hub->bikeControl->transform().position(), 0.8f);
    }
    const engine::SceneObject* zones = route && route->transform().parent() ? &route->transform().parent()->object() : route;
    const auto aim = routeAim(zones, vehicle->transform().position());
    steer(engine, *vehicle, aim.value_or(vehicle->transform().position()), aim ? rideSpeed : 0);
}

// The moving stick as a driver holds it: steering toward `point` in proportion to the angle off it, throttle
// toward a speed that drops for hard turns, braking (stick back) when too fast. Wanting to go but standing
// still for a while (against a wall or a rail), it backs off a little with the steering the other way.
void Pilot::steer(engine::Engine& engine, const engine::WheeledVehicle& vehicle, const Vec3& point, float topSpeed) {
    const double now = engine.time().time;
    const Vec3 here = vehicle.transform().position();
    const float off = glm::degrees(
        std::remainder(heading(point - here) - heading(vehicle.transform().forward()), 2 * glm::pi<float>()));
    const float steering = std::clamp(off / fullLock, -1.0f, 1.0f);
    const float speed = vehicle.speed();
    if (now < backingUntil_) return setMovingStick({-steering, -1});
    if (topSpeed <= 0 || std::abs(speed) > 2) stuckSince_ = now;
    if (now - stuckSince_ > stuckFor) {
        backingUntil_ = now + backFor;
        stuckSince_ = backingUntil_;
    }
    const float wanted = std::abs(off) > hardTurn ? std::min(topSpeed, turnSpeed) : topSpeed;
    float throttle = std::clamp((wanted - speed) / 8.0f, -1.0f, 1.0f);
    if (topSpeed <= 0) throttle = speed > 1 ? -1.0f : 0.0f;
    setMovingStick({steering, throttle});
}

// Axis values as the pad gives them after its dead zone: the stick is pushed past the zone by as much.
void Pilot::setMovingStick(Vec2 axes) {
    const float length = glm::length(axes);
    if (length < 1e-3f) return pad_->setStick(GamepadStick::Left, {0, 0});
    const float amount = std::min(length, 1.0f);
    pad_->setStick(GamepadStick::Left, axes / length * (pad_->deadZone + (1 - pad_->deadZone) * amount));
}

// Stands at the throw line and throws (South, the throw button's key) when the swaying end of the arc is over
// the hoop's centre.
void Pilot::throwBall(engine::Engine& engine, const engine::SceneObject* hoop) {
    holdStill();
    if (!hoop || !hoop->transform().parent()) return;
    std::vector<game::ProjectileMotion*> launchers;
    hoop->transform().parent()->object().getComponentsInChildren<game::ProjectileMotion>(launchers);
    for (const game::ProjectileMotion* launcher : launchers) {
        if (!launcher->debugPath || !launcher->target) continue;
        const Vec3 end = launcher->target->transform().position();
        const Vec3 centre = hoop->transform().position();
        const double now = engine.time().time;
        if (glm::length(Vec2{end.x - centre.x, end.z - centre.z}) < hoopWindow && now - lastToggle_ > throwGap) {
            lastToggle_ = now;
            tap(GamepadButton::South);
        }
    }
}

}  // namespace app
