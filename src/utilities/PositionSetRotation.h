#pragma once
#include "platform/core/Component.h"

namespace engine {
class Transform;
template <class T> class TypeBuilder;
}  // namespace engine

namespace game {

// Teleports its object onto a target's place and heading. The hero on a character controller has its
// controller and collider switched off for the jump, so the move is not swept through the world.
class PositionSetRotation : public engine::Component {
public:
    void SetpositionSetRotation(engine::Transform* TeleportPosition);

    static void describe(engine::TypeBuilder<PositionSetRotation>& t);
};

}  // namespace game
