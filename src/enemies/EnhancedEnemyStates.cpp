#include "enemies/EnhancedEnemyStates.h"

#include "enemies/EnhancedEnemy.h"

namespace game {

// Only entering a state is logged: a line every frame would bury the log and the trace.

void IdleState::Enter() {
    enemy.StopChasing();
    enemy.debugLog("entering idle");
}

void IdleState::LogicUpdate() {
    enemy.StopChasing();
    enemy.IdleVision();
}

void ChaseState::Enter() { enemy.debugLog("entering chase"); }

void ChaseState::LogicUpdate() { enemy.Chase(); }

void ShootingState::Enter() {
    enemy.StartShooting();
    enemy.debugLog("entering shooting");
}

void ShootingState::LogicUpdate() {
    enemy.StopChasing();
    enemy.ShooterProcessing();
}

void ShootingState::Exit() { enemy.StopShooting(); }

}  // namespace game
