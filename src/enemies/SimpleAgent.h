#pragma once
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace engine {
class Animator;
class NavMeshAgent;
template <class T> class TypeBuilder;
}  // namespace engine

namespace game {

// Walks a background character along its navigation agent's path: the walking animation moves it (the agent
// only plans and is put back onto the character every frame), "move" and "velocity" drive the animation.
class SimpleAgent : public engine::Component {
public:
    static constexpr float velocityDamping = 0.2f;

    engine::Ref<engine::Animator> anim;
    engine::Ref<engine::NavMeshAgent> agent;

    void start() override;
    void update() override;

    static void describe(engine::TypeBuilder<SimpleAgent>& t);
};

}  // namespace game
