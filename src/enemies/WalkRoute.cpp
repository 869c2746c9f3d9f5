#include "enemies/WalkRoute.h"

#include <algorithm>

#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/data/TypeRegistry.h"
#include "platform/navigation/NavMeshAgent.h"

namespace game {

using namespace engine;

void WalkRoute::start() {
    agent_ = getComponent<NavMeshAgent>();
    headFor(0);
}

// Arrived (within the agent's stopping distance, or `closeEnough` without one), the citizen rests, then sets off
// for the next waypoint. The agent measures its remaining distance before each of its moves, so just after a
// new destination it still reads the last one's: the first moments of a walk never count as an arrival.
void WalkRoute::update() {
    if (!agent_ || waypoints.empty()) return;
    if (walking_) {
        walked_ += time().deltaTime;
        const float arrival = std::max(agent_->stoppingDistance, closeEnough);
        if (walked_ < departure || agent_->pathPending() || agent_->remainingDistance() > arrival) return;
        walking_ = false;
        restLeft_ = pause;
    }
    restLeft_ -= time().deltaTime;
    if (restLeft_ <= 0) headFor(next_ + 1);
}

void WalkRoute::headFor(int index) {
    if (!agent_ || waypoints.empty()) return;
    next_ = index % static_cast<int>(waypoints.size());
    walked_ = 0;
    const Ref<Transform>& waypoint = waypoints[static_cast<std::size_t>(next_)];
    walking_ = waypoint && agent_->setDestination(waypoint->position());
    // Off the mesh (or no mesh yet) the waypoint is skipped after a rest.
    if (!walking_) restLeft_ = pause;
}

void WalkRoute::describe(TypeBuilder<WalkRoute>& t) {
    t.field("waypoints", &WalkRoute::waypoints).field("pause", &WalkRoute::pause);
}

}  // namespace game
