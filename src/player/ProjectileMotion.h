#pragma once
#include <optional>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"

namespace engine {
class EngineKeyboard;
class LineRenderer;
class PhysicsWorld;
class Rigidbody;
class SceneObject;
template <class T> class TypeBuilder;
}  // namespace engine

namespace game {

// The ball throw of the throwing challenge: the launch that carries the ball over an apex `h` above it onto
// the target under `gravity`, the predicted arc drawn while a throw is pending, and the throw itself (Space
// on the engine's keyboard, or the throw button), which sets the world's gravity and the ball's velocity
// and uses up one of the challenge's turns.
class ProjectileMotion : public engine::Component {
public:
    struct LaunchData {
        engine::Vec3 initialVelocity;
        float timeToTarget;
        LaunchData(const engine::Vec3& velocity, float time) : initialVelocity(velocity), timeToTarget(time) {}
    };

    engine::Ref<engine::Rigidbody> ball;
    engine::Ref<engine::SceneObject> ThrowButton;
    engine::LineRenderer* line = nullptr;
    int resolution = 30;
    float h = 25;
    float gravity = -18;
    bool debugPath = false;
    engine::Ref<engine::SceneObject> target;

    void Launch();
    // Empty without a ball or a target, and when no launch reaches the target: one above the apex cannot be
    // reached by falling from it.
    std::optional<LaunchData> CalculateLaunchData() const;
    void DrawPath();

    void awake() override;
    void start() override;
    void update() override;

    static void describe(engine::TypeBuilder<ProjectileMotion>& t);

private:
    engine::EngineKeyboard* keyboard_ = nullptr;
    engine::PhysicsWorld* physics_ = nullptr;
};

}  // namespace game
