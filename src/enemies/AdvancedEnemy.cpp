/*
 * Runs two loops over shared state. A routine calls See at a fixed interval, which records the
 * target, whether it is visible and whether it is close enough to punch; update then turns,
 * punches or shoots each frame by what the last look recorded, so its view can be one interval
 * old. Hits come in through TakeDamage, where a projectile also starts a stun that holds update
 * back. Die ends both loops.
 */
#include "enemies/AdvancedEnemy.h"

#include <algorithm>

#include "platform/animation/Animator.h"
#include "platform/core/Engine.h"
#include "platform/core/Time.h"
#include "platform/data/TypeRegistry.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"
#include "player/Gun.h"
#include "player/Player.h"

namespace game {

using namespace engine;

namespace {
constexpr int shootingHash = Animator::stringToHash("Shooting");
constexpr int fightHash = Animator::stringToHash("Fight");
constexpr int stunnedHash = Animator::stringToHash("Stunned");
constexpr float punchHeight = 1;    // the punch ray starts this far above the enemy's feet
constexpr float punchReach = 2;
}  // namespace

// The handle is kept so that Die can stop the looking.
void AdvancedEnemy::start() {
    physics_ = engine().system<PhysicsWorld>();
    awareness_ = startRoutine(awareness());
}

// It looks before it waits, so the first look is not held back by an interval.
Routine AdvancedEnemy::awareness() {
    for (;;) {
        See();
        co_await WaitForSeconds{seeInterval};
    }
}

void AdvancedEnemy::See() {
    if (isDead || !physics_) return;
    physics_->overlapSphere(transform().position(), radius, seen_, targetMask.value);
    if (!seen_.empty()) {
        // The first collider reported becomes the target; distance plays no part in the choice.
        Transform& seen = seen_.front()->transform();
        canSeePlayer = true;
        target = &seen;
        // Height counts in this distance and the limit is inclusive: at 3 m it punches, at 3.1 m
        // it shoots.
        const bool melee = glm::distance(transform().position(), seen.position()) <= meleeRange;
        playerInRange = melee;
        isInMeleeRange = melee;
        if (animator) animator->setBool(shootingHash, !melee);
        if (gun) gun->EnableGunModel(!melee);
        // Reset on each look in melee, so a hero who steps back out gets 1.5 s before the first
        // shot.
        if (melee) shootDelay = meleeShootDelay;
    } else if (canSeePlayer) {
        // Runs only on the look that loses the hero. Clearing the target makes update return early
        // from then on.
        canSeePlayer = false;
        target = nullptr;
        isInMeleeRange = false;
        playerInRange = false;
        if (animator) animator->setBool(shootingHash, false);
    }
    if (animator) animator->setBool(fightHash, isInMeleeRange);
}

void AdvancedEnemy::update() {
    if (isDead || stunned || isStaggered || !target) return;
    turnTowardsTarget();
    // A target set without a sighting, as SetTarget can do, is only turned towards.
    if (!canSeePlayer) return;
    if (isInMeleeRange)
        meleeProcessing();
    else
        shooting();
}

// nextAttackEvent is a point on the clock, not a countdown. It starts at 0, so the first punch
// comes at once; with the default delay a punch at 10 s allows the next at 11.5 s.
void AdvancedEnemy::meleeProcessing() {
    if (animator) animator->setBool(shootingHash, false);
    const float now = static_cast<float>(clock().time);
    if (!playerInRange) {
        nextAttackEvent = now + attackDelay;
    } else if (now >= nextAttackEvent) {
        nextAttackEvent = now + attackDelay;
        Attack();
    }
}

// The damage lands when the punch starts, on the target's Player whatever the ray met on the "Player" layer.
void AdvancedEnemy::Attack() {
    Enemy::Attack();
    if (animator) animator->setTrigger("Punch");
    if (!physics_ || !target) return;
    const std::uint32_t playerLayer = engine().layers().mask({"Player"});
    const Vec3 from = transform().position() + math::up * punchHeight;
    // The ray goes straight ahead for punchReach, so a punch thrown before the turn is complete
    // can play its animation and hurt no one.
    if (!physics_->raycast(from, transform().forward(), punchReach, playerLayer)) return;
    if (Player* hero = target->object().getComponent<Player>()) hero->TakeDamage(meleeDamage);
}

// An empty clip sets "Reload" once; the reload state's hook calls ReloadGun when the animation ends.
void AdvancedEnemy::shooting() {
    if (animator) animator->setBool(shootingHash, true);
    if (!canSeePlayer || !gun) return;
    // Three stages in order: run down the delay, fire while the clip has bullets, then ask for a
    // reload. A delay of exactly 0 still costs one frame, since only a negative value lets firing
    // start.
    if (shootDelay >= 0) {
        shootDelay -= clock().deltaTime;
    } else if (gun->bulletRemaining > 0) {
        time += clock().deltaTime;
        // At a fireRate of 5 a shot is due after 0.2 s; with frames of 0.016 s it leaves on the
        // 13th, at 0.208 s, and the count restarts from 0.
        if (time >= 1 / gun->fireRate) {
            time = 0;
            fire();
        }
    } else if (!isReloading) {
        isReloading = true;
        if (animator) animator->setTrigger("Reload");
    }
}

// One bullet per shot: the enemy's own projectile when it has one, else the gun's; either way the gun
// flashes, sounds and loses a bullet from its clip.
void AdvancedEnemy::fire() {
    // Relies on shooting having checked that there is a gun.
    if (projectilePrefab && shootingPoint) {
        engine().instantiate(*projectilePrefab, shootingPoint->position(), shootingPoint->rotation());
        gun->Discharge();
    } else {
        gun->DeployBullet();
    }
}

void AdvancedEnemy::TakeDamage(int amount, bool isProjectile) {
    if (isProjectile) Stun();
    // The base calls Die through the virtual slot when health runs out, so a lethal hit ends in
    // the override below.
    Enemy::TakeDamage(amount, isProjectile);
}

void AdvancedEnemy::Stun() {
    // A hit during a stun does not lengthen it: with hits at 0 s and 1 s it still ends at 2 s.
    if (!stunned) startRoutine(stunRoutine());
}

Routine AdvancedEnemy::stunRoutine() {
    stunned = true;
    if (animator) animator->setBool(stunnedHash, true);
    // See keeps running meanwhile, so target and range are current when the enemy recovers.
    co_await WaitForSeconds{stunDuration};
    stunned = false;
    if (animator) animator->setBool(stunnedHash, false);
}

void AdvancedEnemy::ReloadGun() {
    if (gun) gun->Reload();
    // Cleared even without a gun; until then shooting cannot set the reload trigger again.
    isReloading = false;
}

// A second lethal hit must not report the death again.
void AdvancedEnemy::Die() {
    if (isDead) return;
    Enemy::Die();
    stopRoutine(awareness_);
}

void AdvancedEnemy::describe(TypeBuilder<AdvancedEnemy>& t) {
    t.base<Enemy>()
        .field("canSeePlayer", &AdvancedEnemy::canSeePlayer).field("radius", &AdvancedEnemy::radius)
        .field("targetMask", &AdvancedEnemy::targetMask).field("obstructionMask", &AdvancedEnemy::obstructionMask)
        .field("shootingPoint", &AdvancedEnemy::shootingPoint)
        .field("projectilePrefab", &AdvancedEnemy::projectilePrefab).field("shootRate", &AdvancedEnemy::shootRate)
        .field("playerInRange", &AdvancedEnemy::playerInRange).field("attackDelay", &AdvancedEnemy::attackDelay)
        .field("meleeDamage", &AdvancedEnemy::meleeDamage).field("rangedDamage", &AdvancedEnemy::rangedDamage)
        .field("gun", &AdvancedEnemy::gun).field("shootingCorrection", &AdvancedEnemy::shootingCorrection)
        .field("shootDelay", &AdvancedEnemy::shootDelay).field("stunDuration", &AdvancedEnemy::stunDuration);
    t.op("Stun", &AdvancedEnemy::Stun).op("ReloadGun", &AdvancedEnemy::ReloadGun).op("See", &AdvancedEnemy::See);
}

}  // namespace game
