#pragma once
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace engine {
class Animator;
class NavMeshAgent;
class Transform;
template <class T> class TypeBuilder;
}  // namespace engine

namespace game {

// Walks an enemy to its target over the navigation mesh.
class Enem : public engine::Component {
public:
    engine::Ref<engine::NavMeshAgent> me;
    engine::Ref<engine::Transform> target;
    engine::Ref<engine::Animator> animator;

    // Walks on towards where the target stands now.
    void AssignTarget();
    // Brakes to a halt, keeping the path.
    void StopIt();

    static void describe(engine::TypeBuilder<Enem>& t);
};

}  // namespace game
