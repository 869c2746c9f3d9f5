/*
 * Chooses a target each frame and passes it to the Enem mover, while OnUpdate turns the enemy and
 * times its strikes. Attack only sets an animation trigger; the damage comes later, when a state
 * hook calls ApplyDamageToPlayer. Both update and OnUpdate do nothing once isDead is set.
 */
#include "enemies/MeleeEnemy.h"

#include <algorithm>

#include "enemies/Enem.h"
#include "platform/animation/Animator.h"
#include "platform/core/Engine.h"
#include "platform/data/TypeRegistry.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "player/Player.h"

namespace game {

using namespace engine;

namespace {
constexpr int fightingHash = Animator::stringToHash("fighting");
constexpr int visionScanFrames = 10;
constexpr int closeCheckFrames = 30;
constexpr float despawnDelay = 4;
}  // namespace

void MeleeEnemy::awake() {
    physics_ = engine().system<PhysicsWorld>();
    myslef = getComponent<Enem>();
    if (!iKnowPlayer) return;
    if (Player* hero = Player::hero(engine())) target = &hero->transform();
}

void MeleeEnemy::update() {
    if (isDead) return;
    const std::int64_t frame = time().frameCount;
    const Vec3 position = transform().position();
    // Between scans the last target is kept, so an enemy that loses sight of the hero may go on
    // chasing for up to ten frames.
    if (!iKnowPlayer && frame % visionScanFrames == 0 && physics_) {
        physics_->overlapSphere(position, visionRange, visionHits_, playerMask.value);
        if (!visionHits_.empty()) {
            // A staggered enemy keeps its target and its course this frame.
            if (isStaggered) return;
            target = &visionHits_.front()->transform();
        } else {
            target = nullptr;
        }
    }
    // Remainder 1 keeps this check off the scan frames: 1, 31 and 61 are never multiples of 10.
    if (frame % closeCheckFrames == 1 && physics_ && animator)
        animator->setBool(fightingHash, physics_->checkSphere(position, closeRange, playerMask.value));
    if (!myslef) return;
    myslef->target = target;
    if (target)
        myslef->AssignTarget();
    else
        myslef->StopIt();
}

void MeleeEnemy::SetTarget(Transform* t) {
    // With iKnowPlayer set, the target found in awake stays and only the animator's flag changes.
    if (!iKnowPlayer) target = t;
    if (animator) animator->setBool(fightingHash, t != nullptr);
}

void MeleeEnemy::OnUpdate() {
    if (isStaggered || isDead) return;
    turnTowardsTarget();
    const float now = static_cast<float>(time().time);
    if (!playerInRange) {
        // Out of range, the timer is pushed ahead on each call, so the first strike waits a full
        // delay: with 1.5 seconds, a hero who comes into range at 10 is struck at about 11.5.
        nextAttackEvent = now + attackDelay;
    } else if (now >= nextAttackEvent) {
        nextAttackEvent = now + attackDelay;
        Attack();
    }
}

void MeleeEnemy::Attack() {
    if (animator) animator->setTrigger("Attack");
}

// Only the hero should be on `playerMask`; anything else the strike meets there takes no damage.
void MeleeEnemy::ApplyDamageToPlayer() {
    if (!mid || !physics_) return;
    // The strike follows the direction mid faces, not the target, so a hero outside that line or
    // beyond attackrange is missed.
    const auto hit = physics_->raycast(mid->position(), mid->forward(), attackrange, playerMask.value);
    if (!hit) return;
    if (Player* hero = hit->transform->object().getComponent<Player>()) hero->TakeDamage(Damage);
}

// A second lethal hit (through a collider other than `col`) must not report the death twice. The mover is
// stopped so the body stays where it fell.
void MeleeEnemy::Die() {
    if (isDead) return;
    Enemy::Die();
    if (rb) rb->setIsKinematic(true);
    if (col) col->setEnabled(false);
    if (myslef) myslef->StopIt();
    // The body stays for four seconds, then its object is switched off rather than destroyed.
    if (shouldDespawn) invoke(despawnDelay, [this] { Despawn(); });
}

void MeleeEnemy::Despawn() { object().setActive(false); }

void MeleeEnemy::describe(TypeBuilder<MeleeEnemy>& t) {
    t.base<Enemy>()
        .field("playerInRange", &MeleeEnemy::playerInRange).field("attackDelay", &MeleeEnemy::attackDelay)
        .field("mid", &MeleeEnemy::mid).field("playerMask", &MeleeEnemy::playerMask).field("a", &MeleeEnemy::a)
        .field("iKnowPlayer", &MeleeEnemy::iKnowPlayer).field("rb", &MeleeEnemy::rb).field("col", &MeleeEnemy::col)
        .field("visionRange", &MeleeEnemy::visionRange).field("attackrange", &MeleeEnemy::attackrange)
        .field("shouldDespawn", &MeleeEnemy::shouldDespawn);
}

}  // namespace game
