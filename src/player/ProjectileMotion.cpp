#include "player/ProjectileMotion.h"

#include <algorithm>
#include <cmath>

#include "interaction/basketBallScore.h"
#include "platform/core/Engine.h"
#include "platform/core/Time.h"
#include "platform/data/TypeRegistry.h"
#include "platform/graphics/LineRenderer.h"
#include "platform/input/EngineKeyboard.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"

namespace game {

using namespace engine;

namespace {
constexpr KeyCode throwKey = KeyCode::Space;

float signOf(float v) { return v >= 0 ? 1.0f : -1.0f; }

bool finite(const Vec3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }
}  // namespace

void ProjectileMotion::awake() {
    keyboard_ = engine().system<EngineKeyboard>();
    physics_ = engine().system<PhysicsWorld>();
}

void ProjectileMotion::start() { line = getComponent<LineRenderer>(); }

void ProjectileMotion::onEnable() { live_.push_back(this); }

void ProjectileMotion::onDisable() {
    std::erase(live_, this);
    restoreGravity();
}

bool ProjectileMotion::takesSpace() {
    return std::any_of(live_.begin(), live_.end(), [](const ProjectileMotion* m) {
        return m->debugPath || m->thrownInFrame_ == m->time().frameCount;
    });
}

void ProjectileMotion::update() {
    if (worldGravity_ && time().time >= landsAt_) restoreGravity();
    if (keyboard_ && keyboard_->getKeyDown(throwKey)) Launch();
    if (ThrowButton) ThrowButton->setActive(debugPath);
    if (line) line->setEnabled(debugPath);
    if (debugPath) DrawPath();
}

std::optional<ProjectileMotion::LaunchData> ProjectileMotion::CalculateLaunchData() const {
    if (!ball || !target) return std::nullopt;
    const Vec3 from = ball->position();
    const Vec3 to = target->transform().position();
    const float dy = to.y - from.y;
    const Vec3 dxz{to.x - from.x, 0, to.z - from.z};
    // The rise to the apex, then the fall from it to the target's height.
    const float time = std::sqrt(-2 * h / gravity) + std::sqrt(2 * (dy - h) / gravity);
    const float vy = std::sqrt(-2 * gravity * h);
    const Vec3 velocity = dxz / time + Vec3{0, 1, 0} * vy * -signOf(gravity);
    if (!(time > 0) || !std::isfinite(time) || !finite(velocity)) return std::nullopt;
    return LaunchData(velocity, time);
}

void ProjectileMotion::DrawPath() {
    if (!line) return;
    const auto launch = CalculateLaunchData();
    if (!launch) {
        line->setPositionCount(0);
        return;
    }
    line->setPositionCount(resolution);
    const Vec3 from = ball->position();
    for (int i = 1; i <= resolution; ++i) {
        const float t = launch->timeToTarget * static_cast<float>(i) / static_cast<float>(resolution);
        line->setPosition(i - 1, from + launch->initialVelocity * t + Vec3{0, gravity, 0} * (t * t / 2));
    }
}

// Only a pending throw is thrown: a press while the ball is in the air, or again before the spawner hands over
// the next ball, uses no turn. One press reaches both the key check in update and the Throw button's key; the
// first of them throws. A throw that cannot reach the target is refused whole: no turn is used and nothing is
// thrown.
void ProjectileMotion::Launch() {
    if (!debugPath || !ball || !target) return;
    const auto launch = CalculateLaunchData();
    if (!launch) {
        engine().log().warning("ProjectileMotion on '" + object().path() + "': no throw reaches the target '" +
                               target->path() + "' over an apex " + std::to_string(h) + " above the ball");
        return;
    }
    debugPath = false;
    thrownInFrame_ = time().frameCount;
    --basketBallScore::numberOfTurns;
    if (physics_) {
        if (!worldGravity_) worldGravity_ = physics_->gravity();
        physics_->setGravity({0, gravity, 0});
        landsAt_ = time().time + launch->timeToTarget;
    }
    ball->setUseGravity(true);
    ball->setVelocity(launch->initialVelocity);
}

void ProjectileMotion::restoreGravity() {
    if (physics_ && worldGravity_) physics_->setGravity(*worldGravity_);
    worldGravity_.reset();
}

void ProjectileMotion::describe(TypeBuilder<ProjectileMotion>& t) {
    t.field("ball", &ProjectileMotion::ball).field("ThrowButton", &ProjectileMotion::ThrowButton)
        .field("resolution", &ProjectileMotion::resolution).field("h", &ProjectileMotion::h)
        .field("gravity", &ProjectileMotion::gravity).field("debugPath", &ProjectileMotion::debugPath)
        .field("target", &ProjectileMotion::target);
    t.op("Launch", &ProjectileMotion::Launch);
}

}  // namespace game
