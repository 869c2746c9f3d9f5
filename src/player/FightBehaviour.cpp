/*
 * Runs the hero's melee around one shared currentTarget. A repeating scan sets or clears it,
 * update turns the punch key into a strike, and fight mode lasts while it is held. Attack blocks
 * itself through isAttacking until the cooldown routine or ResetCombo clears the flag, and steps
 * currentCombo at each strike. A enters and leaves fight mode through the behaviour manager, and
 * its check routine calls back into A once the target is lost.
 */
#include "player/FightBehaviour.h"

#include "audio/AudioController.h"
#include "camera/CameraManager.h"
#include "core/GameManager.h"
#include "enemies/Enemy.h"
#include "platform/animation/Animator.h"
#include "platform/core/Engine.h"
#include "platform/data/TypeRegistry.h"
#include "platform/input/TouchInput.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"
#include "player/BasicBehaviour.h"
#include "player/Player.h"

namespace game {

using namespace engine;

namespace {
constexpr KeyCode punchKey = KeyCode::Home;
constexpr int punchSound = 3;
constexpr float attackFade = 0.25f;  // of the current state's length
constexpr float scanInterval = 0.1f;
constexpr float fightCheckInterval = 0.2f;
constexpr const char* comboStates[] = {"AttackA", "AttackB", "AttackC"};
}  // namespace

void FightBehaviour::awake() {
    GenericBehaviour::awake();
    input_ = engine().system<TouchInput>();
    physics_ = engine().system<PhysicsWorld>();
    animator_ = getComponent<Animator>();
}

// The manager empties its list in its own awake, so behaviours join it once every awake has run.
void FightBehaviour::start() {
    if (behaviour) behaviour->SubscribeBehaviour(this);
    player = getComponent<Player>();
}

void FightBehaviour::onEnable() { scanCR_ = startRoutine(FOVRoutine()); }

void FightBehaviour::onDisable() { stopRoutine(scanCR_); }

Routine FightBehaviour::FOVRoutine() {
    const WaitForSeconds interval{scanInterval};
    for (;;) {
        // Waiting first puts the first scan 0.1 s after enabling instead of inside onEnable.
        co_await interval;
        FieldOfViewCheck();
    }
}

void FightBehaviour::FieldOfViewCheck() {
    if (!physics_) return;
    physics_->overlapSphere(transform().position(), radius, scanHits_, targetMask.value);
    // Takes the first collider reported, with no comparison of distances. An empty scan clears the
    // target, which ends fight mode at its next check.
    SetTarget(scanHits_.empty() ? nullptr : &scanHits_.front()->transform());
}

void FightBehaviour::SetTarget(Transform* t) {
    currentTarget = t;
    // Clearing the target leaves enemyTarget as it was, so update has to test currentTarget as
    // well.
    if (!t) return;
    enemyTarget = t->object().getComponent<Enemy>();
    if (enemyTarget) enemyTarget->SetTarget(&transform());
}

void FightBehaviour::update() {
    if (input_ && input_->getKeyDown(punchKey)) {
        if (!currentTarget) {
            if (player) Attack(player->damage);
            return;
        }
        B();
    }
    // The enemy's OnUpdate is driven from here, so this call reaches it only while it is the
    // target.
    if (currentTarget && enemyTarget) enemyTarget->OnUpdate();
}

void FightBehaviour::B() {
    if (input_ && input_->getKeyDown(punchKey) && player) Attack(player->damage);
}

void FightBehaviour::Attack(int power) {
    if (isAttacking) return;
    // The cooldown starts before the cross-fade, so a cd stored on entering the new attack state
    // counts from the next strike.
    attackingCR = startRoutine(CRAttackCD());
    if (AudioController* audio = AudioController::audioControllerInstance.get()) audio->PlaySFX(punchSound);
    if (animator_) animator_->crossFade(comboStates[currentCombo], attackFade);
    // Steps 0, 1, 2 and back to 0, after the clip was chosen: the first strike plays AttackA and
    // leaves 1 for the damage below.
    currentCombo = (currentCombo + 1) % 3;

    // Without a target the swing still plays, sounds and advances the combo; only the hit test is
    // skipped.
    if (!currentTarget || !mid || !physics_) return;
    // Damage goes to whatever the ray meets first, which need not be currentTarget; a solid object
    // in between stops the strike.
    const auto hit = physics_->raycast(mid->position(), mid->forward(), strikeReach, PhysicsWorld::defaultQueryLayers,
                                       TriggerInteraction::Ignore);
    if (!hit) return;
    Enemy* enemy = hit->transform->object().getComponent<Enemy>();
    if (!enemy) return;
    // Damage and effect follow the step already advanced: strikes A and B deal 2 and 3 times the power and
    // show a hit effect, strike C deals the power alone.
    if (currentCombo >= 1 && particle) engine().instantiate(*particle, hit->point, Quat(1, 0, 0, 0));
    enemy->TakeDamage(power * (currentCombo + 1), false);
}

Routine FightBehaviour::CRAttackCD() {
    isAttacking = true;
    const float cooldown = attackCD;
    co_await WaitForSeconds{cooldown};
    isAttacking = false;
}

// Clearing isAttacking as well lets the next strike start without waiting for the cooldown.
void FightBehaviour::ResetCombo() {
    currentCombo = 0;
    isAttacking = false;
}

void FightBehaviour::A(bool a) {
    if (!behaviour) return;
    const int defaultCode = behaviour->GetDefaultBehaviour();
    // A lock held by the default behaviour passes this test and is released below; a lock held by
    // any other code makes the call do nothing.
    if (behaviour->IsOverriding() || behaviour->GetTempLockStatus(defaultCode)) return;
    fighting = a;
    behaviour->UnlockTempBehaviour(defaultCode);
    if (fighting) {
        // Takes effect only while the default behaviour is current; otherwise the current one
        // keeps its place although fighting is set.
        behaviour->RegisterBehaviour(behaviourCode);
        isLockingOnTarget = true;
        // Stopping the earlier routine first keeps repeated A(true) calls from leaving several
        // checks running.
        stopRoutine(attackCheckCR);
        attackCheckCR = startRoutine(CRAttackStateCheck());
    } else {
        SetTarget(nullptr);
        isLockingOnTarget = false;
        behaviour->UnregisterBehaviour(behaviourCode);
        stopRoutine(attackCheckCR);
        attackCheckCR = {};
    }
    GameManager* hub = GameManager::instance.get();
    // Passes the field and not the argument: with no target, the check started above has already
    // called A(false), so fighting is false here even after A(true).
    if (hub && hub->cameraManager) hub->cameraManager->LockOnState(fighting);
}

// The first check runs inside the call that starts the routine, before its handle is known, so a check that
// leaves fight mode ends the routine itself.
Routine FightBehaviour::CRAttackStateCheck() {
    const WaitForSeconds interval{fightCheckInterval};
    for (;;) {
        C();
        if (!fighting) co_return;
        co_await interval;
    }
}

void FightBehaviour::C() {
    if (!currentTarget) A(false);
}

void FightBehaviour::describe(TypeBuilder<FightBehaviour>& t) {
    t.field("radius", &FightBehaviour::radius).field("targetMask", &FightBehaviour::targetMask)
        .field("mid", &FightBehaviour::mid).field("particle", &FightBehaviour::particle)
        .field("attackCD", &FightBehaviour::attackCD);
    t.op("A", &FightBehaviour::A).op("SetAttackCD", &FightBehaviour::SetAttackCD)
        .op("ResetCombo", &FightBehaviour::ResetCombo);
}

}  // namespace game
