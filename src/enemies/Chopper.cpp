#include "enemies/Chopper.h"

#include <algorithm>

#include "audio/AudioController.h"
#include "interaction/Fire.h"
#include "platform/core/Engine.h"
#include "platform/core/Time.h"
#include "platform/data/TypeRegistry.h"
#include "platform/physics/Collider.h"
#include "platform/splines/SplineFollower.h"
#include "platform/ui/Ui.h"
#include "player/Player.h"

namespace game {

using namespace engine;

namespace {
constexpr int gunshotEffect = 5;
}

// The hero is looked up whether or not there is a bar, so the bullets always fly at it.
void Chopper::start() {
    if (Player* hero = Player::hero(engine())) player = &hero->transform();
    if (!bar || !f) return;
    a = f->extinguishTime;
    showHealth();
}

// The tail rotor turns with the main one, so both rotors of a helicopter spin.
void Chopper::update() {
    if (upperFan && upperFan->object().activeInHierarchy()) upperFan->rotate(math::forward, speed);
    if (rearFan && rearFan->object().activeInHierarchy()) rearFan->rotate(math::forward, speed);
    if (ShouldShoot) {
        if (x <= 0) {
            Shoot();
            x = shootRate;
        } else {
            x -= time().deltaTime;
        }
    }
    if (bar && f) showHealth();
}

// A fire that starts with no time to put out shows an empty bar rather than 0 / 0.
void Chopper::showHealth() { bar->fillAmount = a > 0 ? std::max(0.0f, f->extinguishTime) / a : 0; }

void Chopper::Shoot() {
    if (!bulletPrefab || !shootingPoint) return;
    SceneObject& bullet = engine().instantiate(*bulletPrefab, shootingPoint->position(), Quat(1, 0, 0, 0));
    if (player) bullet.transform().lookAt(aimPoint());
    if (AudioController* audio = AudioController::audioControllerInstance.get()) audio->PlaySFX(gunshotEffect);
}

// The middle of the hero's body: his transform stands at his feet, and a bullet aimed there from above hits
// the road in front of him.
Vec3 Chopper::aimPoint() const {
    if (const Collider* body = player->object().getComponent<Collider>()) return body->bounds().center;
    return player->position();
}

void Chopper::Pause() { startRoutine(stop()); }

Routine Chopper::stop() {
    x = shootRate;
    if (sm) sm->Pause(0);
    ShouldShoot = true;
    co_await WaitForSeconds{StopDuration};
    ShouldShoot = false;
    x = shootRate;
    if (sm) sm->Resume();
}

void Chopper::Fly() { startRoutine(fly()); }

Routine Chopper::fly() {
    speed = flyingRotorSpeed;
    co_await WaitForSeconds{1};
    if (child) child->setLocalEulerAngles({flyingPitch, 0, 0});
}

void Chopper::describe(TypeBuilder<Chopper>& t) {
    t.field("upperFan", &Chopper::upperFan).field("rearFan", &Chopper::rearFan)
        .field("upperDisk", &Chopper::upperDisk).field("rearDisk", &Chopper::rearDisk)
        .field("speed", &Chopper::speed).field("sm", &Chopper::sm).field("child", &Chopper::child)
        .field("StopDuration", &Chopper::StopDuration).field("shootingPoint", &Chopper::shootingPoint)
        .field("bulletPrefab", &Chopper::bulletPrefab).field("f", &Chopper::f).field("bar", &Chopper::bar)
        .field("shootRate", &Chopper::shootRate);
    t.op("Pause", &Chopper::Pause).op("Fly", &Chopper::Fly).op("Shoot", &Chopper::Shoot);
}

}  // namespace game
