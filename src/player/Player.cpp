#include "player/Player.h"

#include <algorithm>

#include "core/GameManager.h"
#include "enemies/Enemy.h"
#include "interaction/Fire.h"
#include "platform/animation/Animator.h"
#include "platform/camera/Camera.h"
#include "platform/camera/FreeLookCamera.h"
#include "platform/core/Engine.h"
#include "platform/core/Time.h"
#include "platform/data/TypeRegistry.h"
#include "platform/graphics/LineRenderer.h"
#include "platform/input/TouchInput.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/ui/Ui.h"
#include "player/AimBehaviour.h"
#include "player/Projectile.h"
#include "ui/UIManager.h"

namespace game {

using namespace engine;

namespace {
constexpr KeyCode beamKey = KeyCode::G;
constexpr float staggerFade = 0.25f;  // of the stagger state's length
constexpr float beamDamageFrame = 1.0f / 60;  // the contact time that deals one `beamDamage`
// A frame of exactly 1/60 s must deal whole damage though the frame time is rounded.
constexpr float damageRounding = 1e-3f;
// The hero's audio listener while it is under the player's control, and the scene's other one.
constexpr int heroListener = 1;
constexpr int sceneListener = 0;
}  // namespace

Player* Player::hero(Engine& engine) {
    if (const GameManager* hub = GameManager::instance.get(); hub && hub->player)
        if (Player* hero = hub->player->getComponent<Player>(); hero && hero->object().activeInHierarchy()) return hero;
    return engine.findObjectOfType<Player>();
}

void Player::awake() {
    animator = getComponent<Animator>();
    aimingMode = getComponent<AimBehaviour>();
    cam = Camera::main(engine());
    if (lookCam) {
        topNoise = &lookCam->rig(FreeLookCamera::topRig).noise;
        midNoise = &lookCam->rig(FreeLookCamera::middleRig).noise;
        lowerNoise = &lookCam->rig(FreeLookCamera::bottomRig).noise;
    }
    // The beam is drawn from the muzzle (point 0) to where it strikes (point 1).
    if (beam && beam->positionCount() < 2) beam->setPositionCount(2);
    input_ = engine().system<TouchInput>();
    physics_ = engine().system<PhysicsWorld>();
}

void Player::start() {
    animator_shoot = Animator::stringToHash("Shoot");
    setHealthBarFill(1);
    if (bloodGraphics) bloodAlpha = bloodGraphics->color;
    hp = maxHealth;
    // The main camera may come into the scene after the hero was created.
    if (!cam) cam = Camera::main(engine());
}

void Player::onEnable() {
    if (GameManager* hub = GameManager::instance.get()) hub->AudioListnerState(heroListener);
}

// A deactivated object's routines stop: a cycle cut short leaves nothing held.
void Player::onDisable() {
    fireballCycle_ = false;
    if (GameManager* hub = GameManager::instance.get()) hub->AudioListnerState(sceneListener);
}

void Player::update() {
    if (input_ && input_->getKey(beamKey)) {
        ShootBeam();
        return;
    }
    stopBeam();
}

// The overlay and the shake fade out together: the overlay's alpha is the shake's gain.
void Player::lateUpdate() {
    bloodAlpha.a = std::max(0.0f, bloodAlpha.a - time().deltaTime);
    if (lookCam && topNoise)
        for (CameraNoise* noise : {topNoise, midNoise, lowerNoise}) noise->amplitudeGain = bloodAlpha.a;
    if (bloodGraphics) bloodGraphics->color = bloodAlpha;
}

void Player::showBeam(bool on) {
    if (animator) animator->setBool("Beam", on);
    if (beamStart) beamStart->setActive(on);
    if (beam) beam->object().setActive(on);
    if (beamEnd) beamEnd->setActive(on);
}

void Player::stopBeam() {
    showBeam(false);
    isShooting = fireballCycle_;
    beamDamageOwed_ = 0;
}

void Player::beamTo(const Vec3& point) {
    if (beam) beam->setPosition(1, point);
    if (beamEnd) beamEnd->transform().setPosition(point);
}

void Player::ShootBeam() {
    showBeam(true);
    if (!shootingPoint) return;
    const Vec3 muzzle = shootingPoint->position();
    if (beamStart) beamStart->transform().setPosition(muzzle);
    if (beam) beam->setPosition(0, muzzle);
    isShooting = true;
    if (!physics_) return;

    if (!aiming()) {
        // Unaimed, the beam shows what lies straight ahead of the hero's hand but hurts nothing.
        const Vec3 ahead = transform().forward();
        const auto hit = physics_->raycast(muzzle, ahead);
        beamTo(hit ? hit->point : muzzle + ahead * beamLength);
        return;
    }
    if (!cam) return;
    const Ray view = cam->viewportPointToRay({0.5f, 0.5f});
    const auto hit = physics_->raycast(view);
    if (!hit) {
        beamTo(view.origin + view.direction * beamLength);
        return;
    }
    beamTo(hit->point);
    burn(hit->collider->object());
}

void Player::burn(SceneObject& struck) {
    if (struck.compareTag("EXTING"))
        if (Fire* fire = struck.getComponent<Fire>()) fire->Extinguish();
    if (!struck.compareTag("Enemy")) return;
    Enemy* enemy = struck.getComponent<Enemy>();
    if (!enemy) return;
    beamDamageOwed_ += static_cast<float>(beamDamage) * time().deltaTime / beamDamageFrame;
    const int dealt = static_cast<int>(beamDamageOwed_ + damageRounding);
    beamDamageOwed_ -= static_cast<float>(dealt);
    if (dealt != 0) enemy->TakeDamage(dealt, false);
}

void Player::Shoot() {
    if (isShooting) return;
    startRoutine(CRShoot());
    if (animator) animator->setTrigger(animator_shoot);
}

Routine Player::CRShoot() {
    isShooting = fireballCycle_ = true;
    co_await WaitForSeconds{shootingCorrection};
    ShootProjectile();
    co_await WaitForSeconds{shootSpeed - shootingCorrection};
    isShooting = fireballCycle_ = false;
}

void Player::ShootProjectile() {
    if (!fireballPrefab || !shootingPoint) return;
    const auto hit = aiming() ? castFromScreenCentre() : std::nullopt;
    SceneObject& fireball = engine().instantiate(*fireballPrefab, shootingPoint->position(), shootingPoint->rotation());
    if (hit) fireball.transform().lookAt(hit->point);
    if (Projectile* projectile = fireball.getComponent<Projectile>()) projectile->startRoutine(projectile->CRDecay());
}

// A dead hero takes no more damage, so the death steps (and what OnDeath is bound to) run once.
void Player::TakeDamage(int dmg) {
    if (isDead()) return;
    if (animator) animator->crossFade("Staggered", staggerFade);
    hp -= static_cast<float>(dmg);
    setHealthBarFill(hp / maxHealth);
    bloodAlpha.a = 1;
    if (isDead()) Die();
}

void Player::Die() {
    if (animator) animator->setTrigger("Die");
    setHealthBarFill(0);
    OnDeath.invoke();
}

void Player::GrabCitizen(Transform* c) {
    if (citizen || !c || !citizenContainer) return;
    c->setParent(citizenContainer.get(), false);
    c->setLocalPosition({0, 0, 0});
    c->setLocalRotation(Quat{1, 0, 0, 0});
    c->setLocalScale({1, 1, 1});
    if (Animator* citizenAnimator = c->object().getComponent<Animator>()) citizenAnimator->setBool("grabbing", true);
    citizen = c;
    setCarriedCollision(false);
}

// The citizen is left hanging where it is, switched off.
void Player::DropCitizen() {
    if (!citizen) return;
    setCarriedCollision(true);
    citizen->object().setActive(false);
    citizen = nullptr;
}

// A carried citizen hangs inside the hero's own capsule: its colliders would push the hero about and stop the
// camera's and the beam's rays, so they are off while carried and back as they were on the drop.
void Player::setCarriedCollision(bool on) {
    if (!on) {
        std::vector<Collider*> colliders;
        citizen->object().getComponentsInChildren<Collider>(colliders, true);
        carriedColliders_.clear();
        for (Collider* collider : colliders)
            if (collider->enabled()) {
                collider->setEnabled(false);
                carriedColliders_.emplace_back(collider);
            }
        return;
    }
    for (const Ref<Collider>& collider : carriedColliders_)
        if (collider) collider->setEnabled(true);
    carriedColliders_.clear();
}

void Player::SetMaxHp(float health) { hp = maxHealth = health; }

void Player::SetMeleeDamage(int dmg) { damage = dmg; }

void Player::SetBeamDamage(int dmg) { beamDamage = dmg; }

void Player::setHealthBarFill(float value) const {
    GameManager* hub = GameManager::instance.get();
    if (hub && hub->uIManager) hub->uIManager->SetHeathBarFill(value);
}

bool Player::aiming() const { return aimingMode && aimingMode->aiming; }

std::optional<RaycastHit> Player::castFromScreenCentre() const {
    if (!cam || !physics_) return std::nullopt;
    return physics_->raycast(cam->viewportPointToRay({0.5f, 0.5f}));
}

void Player::describe(TypeBuilder<Player>& t) {
    t.field("shootSpeed", &Player::shootSpeed).field("fireballPrefab", &Player::fireballPrefab)
        .field("shootingCorrection", &Player::shootingCorrection).field("shootingPoint", &Player::shootingPoint)
        .field("hp", &Player::hp).field("maxHealth", &Player::maxHealth).field("OnDeath", &Player::OnDeath)
        .field("citizenContainer", &Player::citizenContainer).field("damage", &Player::damage)
        .field("beamDamage", &Player::beamDamage).field("beam", &Player::beam).field("beamStart", &Player::beamStart)
        .field("beamEnd", &Player::beamEnd).field("bloodGraphics", &Player::bloodGraphics)
        .field("lookCam", &Player::lookCam).field("beamLength", &Player::beamLength);
    t.op("TakeDamage", &Player::TakeDamage).op("Die", &Player::Die).op("Shoot", &Player::Shoot)
        .op("GrabCitizen", &Player::GrabCitizen).op("DropCitizen", &Player::DropCitizen)
        .op("SetMaxHp", &Player::SetMaxHp).op("SetMeleeDamage", &Player::SetMeleeDamage)
        .op("SetBeamDamage", &Player::SetBeamDamage);
}

}  // namespace game
