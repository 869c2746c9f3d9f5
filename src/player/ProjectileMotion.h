#pragma once
#include <cstdint>
#include <optional>
#include <vector>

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
// and uses up one of the challenge's turns. Only a pending throw can be thrown: one ball is in the air at a
// time. The throw's gravity holds while the ball flies to the target; the
// world's own comes back when it gets there, or when the launcher is switched off with a ball in the air.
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

    // Whether Space belongs to a launcher this frame: a throw is pending, or one was thrown in this frame.
    // The hero's jump gives way to it.
    static bool takesSpace();

    void awake() override;
    void start() override;
    void onEnable() override;
    void update() override;
    void onDisable() override;

    static void describe(engine::TypeBuilder<ProjectileMotion>& t);

private:
    void restoreGravity();

    engine::EngineKeyboard* keyboard_ = nullptr;
    engine::PhysicsWorld* physics_ = nullptr;
    std::optional<engine::Vec3> worldGravity_;  // set while a thrown ball is on its way
    double landsAt_ = 0;                        // game time at which it reaches the target
    std::int64_t thrownInFrame_ = -1;
    inline static std::vector<const ProjectileMotion*> live_;
};

}  // namespace game
