/*
 * Sets up what the movement behaviours share: awake finds the manager and computes the code that
 * derived classes hand to it when they register in start.
 */
#include "player/GenericBehaviour.h"

#include <string_view>
#include <typeinfo>

#include "platform/animation/Animator.h"
#include "platform/core/Time.h"
#include "player/BasicBehaviour.h"

namespace game {

int GenericBehaviour::codeOf(const std::type_info& type) {
    // FNV-1a of the class's mangled name, kept positive: the manager treats codes above 0 as lock holders.
    std::uint32_t h = 2166136261u;
    for (char c : std::string_view(type.name())) h = (h ^ static_cast<unsigned char>(c)) * 16777619u;
    // Clearing the top bit keeps the int non-negative: a hash of 0x80000005 becomes 5.
    const int code = static_cast<int>(h & 0x7fffffffu);
    return code == 0 ? 1 : code;
}

void GenericBehaviour::awake() {
    behaviour = getComponent<BasicBehaviour>();
    animator_speed = engine::Animator::stringToHash("Speed");
    canSprint = true;
    // typeid on the dereferenced this yields the derived class, so each subclass gets its own code
    // from this one base method.
    behaviourCode = codeOf(typeid(*this));
}

void GenericBehaviour::standStill() {
    constexpr float dampTime = 0.1f;
    if (engine::Animator* animator = behaviour ? behaviour->GetAnimator() : nullptr)
        animator->setFloat(animator_speed, 0, dampTime, time().deltaTime);
}

}  // namespace game
