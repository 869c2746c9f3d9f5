#pragma once
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Project.h"
#include "platform/physics/Collision.h"

namespace engine {
class EngineKeyboard;
class PhysicsWorld;
template <class T> class TypeBuilder;
}  // namespace engine

namespace game {

class AnimationManager;
class PlayerController;

// The input of the keyboard-driven set: reads the engine keyboard's movement axes and sprint key each
// frame, feeds the animation, watches for leaving the ground, and has PlayerController move and turn the
// body each physics step while there is input.
class PlayerInput : public engine::Component {
public:
    float horizontalMovement = 0;
    float verticalMovement = 0;
    engine::Ref<PlayerController> playerController;
    engine::Ref<AnimationManager> animationManager;
    engine::Vec2 storeInput{0, 0};
    engine::LayerMask layerMask;  // the ground layers
    engine::RaycastHit hit;  // of the last ground ray; empty after a miss
    float moveAmount = 0;
    bool isSprint = false;
    bool air = false;  // the character was found off the ground

    void awake() override;
    void update() override;
    void fixedUpdate() override;

    static void describe(engine::TypeBuilder<PlayerInput>& t);

private:
    // The ray down from the position; false when a reference it needs is missing.
    bool checkGround();

    engine::EngineKeyboard* keyboard_ = nullptr;
    engine::PhysicsWorld* physics_ = nullptr;
};

}  // namespace game
