/*
 * Moves an enemy between idle, chase and shoot by its distance to the target. update only runs the
 * current state; IdleVision, Chase and ShooterProcessing measure the distance and choose the next
 * one. While chasing, the navigation agent supplies the route and heading and the animation moves
 * the body. Shooting passes through a delay, timed shots and a reload that ReloadGun completes.
 */
#include "enemies/EnhancedEnemy.h"

#include <algorithm>
#include <limits>

#include "platform/animation/Animator.h"
#include "platform/core/Engine.h"
#include "platform/core/Time.h"
#include "platform/data/TypeRegistry.h"
#include "platform/navigation/NavMeshAgent.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "player/Gun.h"
#include "player/Player.h"

namespace game {

using namespace engine;

namespace {
constexpr int moveHash = Animator::stringToHash("move");
constexpr int velocityHash = Animator::stringToHash("velocity");
constexpr int shootingHash = Animator::stringToHash("Shooting");
constexpr float punchHeight = 1;
constexpr float punchReach = 2;
}  // namespace

void EnhancedEnemy::awake() {
    stateMachine.ChangeState(&idleState);
    // Without a hero the target stays empty and update does nothing until SetTarget supplies one.
    if (Player* hero = Player::hero(engine())) target = &hero->transform();
}

// Root motion walks the enemy; the agent only plans, and is put back onto the enemy every chase frame.
void EnhancedEnemy::start() {
    if (!agent) return;
    agent->updatePosition = false;
    agent->updateRotation = false;
}

void EnhancedEnemy::update() {
    // The states read the target's position, so none runs without a target.
    if (isDead || isStaggered || !target || !stateMachine.currentState) return;
    stateMachine.currentState->LogicUpdate();
}

// Needs a target; callers must have made sure of it.
float EnhancedEnemy::targetDistance() const { return glm::distance(transform().position(), target->position()); }

void EnhancedEnemy::IdleVision() {
    if (!target) return;
    if (agent) agent->setStopped(true);
    const float d = targetDistance();
    // Idle gives way to the chase only in the band beyond shootRange and up to followRange.
    if (d > shootRange && d <= followRange) stateMachine.ChangeState(&chaseState);
}

// Needs a target. Were fightRange 3, shootRange 10 and followRange 20, a distance of 15 would keep
// the chase going, 10 would switch to shooting, and 3 or 25 would go back to idle.
void EnhancedEnemy::Chase() {
    const float d = targetDistance();
    if (d > shootRange && d <= followRange) {
        if (agent) {
            agent->setStopped(false);
            agent->setDestination(target->position());
        }
    } else if (d > fightRange && d <= shootRange) {
        stateMachine.ChangeState(&shootState);
    } else {
        stateMachine.ChangeState(&idleState);
    }
    if (!agent) return;
    if (agent->remainingDistance() <= agent->stoppingDistance) {
        if (animator) animator->setBool(moveHash, false);
        return;
    }
    if (animator) {
        animator->setBool(moveHash, true);
        // Damped over velocityDamping, so the walk blends between speeds instead of jumping.
        animator->setFloat(velocityHash, glm::length(agent->desiredVelocity()), velocityDamping, clock().deltaTime);
    }
    const Vec3 velocity = agent->velocity();
    // A zero velocity has no direction: normalizing it would divide by zero and spoil the
    // rotation. min() is the smallest positive normal float, so a standing agent keeps its
    // heading.
    if (glm::dot(velocity, velocity) > std::numeric_limits<float>::min())
        transform().setRotation(math::lookRotation(glm::normalize(velocity)));
    // With updatePosition off the agent moves on its own; without this its plan would drift away
    // from the body.
    agent->setNextPosition(transform().position());
}

// Needs a target. It turns before it measures, so it faces the hero at any distance. Both ends of
// the firing band are included.
void EnhancedEnemy::ShooterProcessing() {
    turnTowardsTarget();
    const float d = targetDistance();
    if (d >= fightRange && d <= shootRange) {
        if (agent) agent->setStopped(true);
        Shoot();
    } else if (d > shootRange) {
        stateMachine.ChangeState(&chaseState);
    }
    // Closer than fightRange: it keeps turning but holds its fire.
}

void EnhancedEnemy::Shoot() {
    if (animator) animator->setBool(shootingHash, true);
    // Sight and a gun decide only whether bullets leave; the shooting animation is already on.
    if (!canSeePlayer || !gun) return;
    if (shootDelay >= 0) {
        shootDelay -= clock().deltaTime;
    } else if (gun->bulletRemaining > 0) {
        time += clock().deltaTime;
        // At a fireRate of 4 a shot is due after 0.25 s; with frames of 0.1 s it leaves on the
        // third, and the count restarts from 0.
        if (time >= 1 / gun->fireRate) {
            time = 0;
            gun->DeployBullet();
        }
    } else if (!isReloading) {
        // Holds the trigger to one per empty clip; ReloadGun clears it.
        isReloading = true;
        if (animator) animator->setTrigger("Reload");
    }
}

void EnhancedEnemy::StopShooting() {
    // Makes the next spell of shooting wait again before its first bullet.
    shootDelay = reArmedShootDelay;
    if (animator) animator->setBool(shootingHash, false);
}

void EnhancedEnemy::StopChasing() {
    if (!animator) return;
    animator->setBool(moveHash, false);
    // Set without damping, so the walk speed drops to 0 at once.
    animator->setFloat(velocityHash, 0);
}

void EnhancedEnemy::ReloadGun() {
    if (gun) gun->Reload();
    isReloading = false;
}

// The ray only decides whether the punch connects; the damage goes to the target's Player, by the
// Damage inherited from Enemy.
void EnhancedEnemy::Attack() {
    if (animator) animator->setTrigger("Punch");
    PhysicsWorld* physics = engine().system<PhysicsWorld>();
    if (!physics || !target) return;
    const Vec3 from = transform().position() + math::up * punchHeight;
    if (!physics->raycast(from, transform().forward(), punchReach, engine().layers().mask({"Player"}))) return;
    if (Player* hero = target->object().getComponent<Player>()) hero->TakeDamage(Damage);
}

// A second lethal hit must not report the death again. The body stays where it fell.
void EnhancedEnemy::Die() {
    if (isDead) return;
    // Sets isDead, which also stops update from running the states.
    Enemy::Die();
    // Kinematic before the collider goes off: a dynamic body without a collider would fall through
    // the ground.
    if (rb) rb->setIsKinematic(true);
    if (col) col->setEnabled(false);
    if (agent) agent->setStopped(true);
}

void EnhancedEnemy::debugLog(std::string text) { engine().log().info(std::move(text)); }

void EnhancedEnemy::describe(TypeBuilder<EnhancedEnemy>& t) {
    // The target is not registered, since awake looks it up.
    t.base<Enemy>()
        .field("agent", &EnhancedEnemy::agent).field("followRange", &EnhancedEnemy::followRange)
        .field("shootRange", &EnhancedEnemy::shootRange).field("fightRange", &EnhancedEnemy::fightRange)
        .field("gun", &EnhancedEnemy::gun).field("rb", &EnhancedEnemy::rb).field("col", &EnhancedEnemy::col)
        .field("canSeePlayer", &EnhancedEnemy::canSeePlayer).field("shootDelay", &EnhancedEnemy::shootDelay);
    t.op("IdleVision", &EnhancedEnemy::IdleVision).op("Chase", &EnhancedEnemy::Chase)
        .op("Shoot", &EnhancedEnemy::Shoot).op("StopShooting", &EnhancedEnemy::StopShooting)
        .op("StopChasing", &EnhancedEnemy::StopChasing).op("ShooterProcessing", &EnhancedEnemy::ShooterProcessing)
        .op("ReloadGun", &EnhancedEnemy::ReloadGun).op("Attack", &EnhancedEnemy::Attack);
}

}  // namespace game
