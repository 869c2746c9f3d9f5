/*
 * Turns the navigation agent's plan into animation values and a facing. Once start has taken
 * position and rotation away from the agent, update feeds the animator, turns the character along
 * the velocity and pulls the agent back to it.
 */
#include "enemies/SimpleAgent.h"

#include <limits>

#include "platform/animation/Animator.h"
#include "platform/core/Transform.h"
#include "platform/core/Time.h"
#include "platform/data/TypeRegistry.h"
#include "platform/navigation/NavMeshAgent.h"

namespace game {

using namespace engine;

namespace {
constexpr int moveHash = Animator::stringToHash("move");
constexpr int velocityHash = Animator::stringToHash("velocity");
}  // namespace

void SimpleAgent::start() {
    anim = getComponent<Animator>();
    agent = getComponent<NavMeshAgent>();
    if (!agent) return;
    agent->updatePosition = false;
    agent->updateRotation = false;
}

void SimpleAgent::update() {
    if (!anim || !agent) return;
    // On arrival only "move" is cleared; the facing stays as it was.
    if (agent->remainingDistance() <= agent->stoppingDistance) {
        anim->setBool(moveHash, false);
        return;
    }
    anim->setBool(moveHash, true);
    anim->setFloat(velocityHash, glm::length(agent->desiredVelocity()), velocityDamping, time().deltaTime);
    const Vec3 velocity = agent->velocity();
    // A standing agent has no direction, and normalising a zero vector would give an invalid
    // rotation.
    if (glm::dot(velocity, velocity) > std::numeric_limits<float>::min())
        transform().setRotation(math::lookRotation(glm::normalize(velocity)));
    agent->setNextPosition(transform().position());
}

void SimpleAgent::describe(TypeBuilder<SimpleAgent>& t) { t.field("anim", &SimpleAgent::anim).field("agent", &SimpleAgent::agent); }

}  // namespace game
