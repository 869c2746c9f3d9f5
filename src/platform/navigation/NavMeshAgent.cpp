/*
 * Passes an agent's calls on to the engine's NavMesh system and reads its motion and path state
 * back from the crowd agent that system returns. awake has to find the system first, since
 * onEnable and onDisable add and remove the agent only through it. Without a system or a crowd
 * agent, the queries here answer false or zero.
 */
#include "platform/navigation/NavMeshAgent.h"

#include <DetourCrowd.h>

#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/navigation/NavMesh.h"

namespace engine {

namespace {
Vec3 vec(const float* p) { return {p[0], p[1], p[2]}; }
}  // namespace

void NavMeshAgent::awake() {
    navMesh_ = engine().system<NavMesh>();
    if (!navMesh_) engine().log().error("NavMeshAgent on " + object().path() + ": the engine has no navigation mesh");
}

void NavMeshAgent::onEnable() {
    if (navMesh_) navMesh_->addAgent(*this);
}

void NavMeshAgent::onDisable() {
    if (navMesh_) navMesh_->removeAgent(*this);
}

bool NavMeshAgent::setDestination(const Vec3& point) { return navMesh_ && navMesh_->setAgentDestination(*this, point); }

float NavMeshAgent::remainingDistance() const { return navMesh_ ? navMesh_->remainingDistance(*this) : 0.0f; }

Vec3 NavMeshAgent::desiredVelocity() const {
    const dtCrowdAgent* ag = navMesh_ ? navMesh_->crowdAgent(*this) : nullptr;
    return ag ? vec(ag->nvel) : Vec3(0);
}

Vec3 NavMeshAgent::velocity() const {
    const dtCrowdAgent* ag = navMesh_ ? navMesh_->crowdAgent(*this) : nullptr;
    return ag ? vec(ag->vel) : Vec3(0);
}

// On the mesh the crowd owns the position, so the move goes through NavMesh; off it there is only
// position_ to set.
void NavMeshAgent::setNextPosition(const Vec3& position) {
    if (navMesh_ && isOnNavMesh())
        navMesh_->moveAgentTo(*this, position);
    else
        position_ = position;
}

bool NavMeshAgent::hasPath() const {
    const dtCrowdAgent* ag = navMesh_ ? navMesh_->crowdAgent(*this) : nullptr;
    return ag && ag->targetState == DT_CROWDAGENT_TARGET_VALID;
}

bool NavMeshAgent::pathPending() const {
    const dtCrowdAgent* ag = navMesh_ ? navMesh_->crowdAgent(*this) : nullptr;
    return ag && (ag->targetState == DT_CROWDAGENT_TARGET_REQUESTING ||
                  ag->targetState == DT_CROWDAGENT_TARGET_WAITING_FOR_QUEUE ||
                  ag->targetState == DT_CROWDAGENT_TARGET_WAITING_FOR_PATH);
}

bool NavMeshAgent::warp(const Vec3& point) {
    // A slot_ below 0 means the agent is not in the mesh's list. On failure the old destination
    // stays.
    if (!navMesh_ || slot_ < 0 || !navMesh_->placeAgent(*this, point)) return false;
    hasDestination_ = false;
    // Uses position_, not `point`, so the object stands where the simulated agent does.
    if (updatePosition) transform().setPosition(position_);
    return true;
}

void NavMeshAgent::resetPath() {
    if (navMesh_) navMesh_->resetAgentPath(*this);
}

}  // namespace engine
