#pragma once
#include "platform/core/Math.h"
#include "platform/core/Ref.h"
#include "player/GenericBehaviour.h"

namespace engine {
class CapsuleCollider;
class FreeLookCamera;
class PhysicsWorld;
class PostProcessVolume;
class Rigidbody;
class SceneObject;
class TouchInput;
class Transform;
struct MotionBlur;
template <class T> class TypeBuilder;
}  // namespace engine

namespace game {

// The hero's flight, toggled by key F: gravity off, pushed along the camera's view and straight up or down by
// the climb axis, the body rolling into turns and turning toward the flight while moving, speed lines and
// motion blur while sprinting, a wider free-look field of view (the one it had is given back on landing), and
// the HUD's ground-only buttons hidden. Over a floor or a roof the push down stops at its surface.
class FlyBehaviour : public GenericBehaviour {
public:
    float flySpeed = 6;
    float sprintFactor = 2;
    float flyingFOV = 65;
    int animator_fly = 0;
    bool fly = false;
    engine::CapsuleCollider* capsuleCollider = nullptr;
    engine::Ref<engine::Transform> c;
    float tilt = 30;
    engine::Vec3 currentRotation{0, 0, 0};
    engine::Ref<engine::SceneObject> speedLines;
    engine::Ref<engine::PostProcessVolume> vol;
    // The volume's motion-blur effect, when its profile has one; it lives in `vol`.
    engine::MotionBlur* blurr = nullptr;
    // The body's drag while flying: with the thrust it sets the cruising speed, so flight levels off.
    float airDrag = 20;

    void awake() override;
    void start() override;
    void update() override;
    void LocalFixedUpdate() override;
    void OnOverride() override;

    static void describe(engine::TypeBuilder<FlyBehaviour>& t);

private:
    void toggle();
    void Fly(float horizontal, float vertical);
    engine::Vec3 Rotate(float horizontal, float vertical);
    void setBlur(float intensity);
    engine::FreeLookCamera* freeLook() const;
    void setFreeLookFieldOfView(float degrees);
    void standCapsule(int axis);
    engine::Vec3 stopAtFloor(engine::Rigidbody& body, engine::Vec3 push);

    engine::TouchInput* input_ = nullptr;
    engine::PhysicsWorld* physics_ = nullptr;
    // What the last toggle switched gravity, the camera and the HUD to. It differs from `fly` after a take-off
    // that another current behaviour refused; the next press then switches them back.
    bool switchedOn_ = false;
    float groundDrag_ = 0;  // the body's drag before take-off, given back on landing
    float climb_ = 0;       // this frame's climb axis
    float groundFieldOfView_ = 40;  // the free look's field of view at take-off
};

}  // namespace game
