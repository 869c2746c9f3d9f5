#pragma once
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"
#include "platform/core/Routine.h"
#include "platform/data/Assets.h"

namespace engine {
class Image;
class SceneObject;
class SplineFollower;
class Transform;
template <class T> class TypeBuilder;
}  // namespace engine

namespace game {

class Fire;

// The attack helicopter. Its path follower flies it; each Pause (bound to markers of the path) holds it
// for `StopDuration` seconds while it fires a bullet at the middle of the hero's body every `shootRate`
// seconds. Both rotors spin by `speed` degrees a frame. Its health bar is the fire `f` on it: the bar drains
// as the hero's beam puts the fire out. Fly spins the rotor up and pitches the body forward.
class Chopper : public engine::Component {
public:
    static constexpr float flyingRotorSpeed = 60;  // degrees per frame
    static constexpr float flyingPitch = 35;       // degrees

    engine::Ref<engine::Transform> upperFan;
    engine::Ref<engine::Transform> rearFan;
    engine::Ref<engine::SceneObject> upperDisk;
    engine::Ref<engine::SceneObject> rearDisk;
    float speed = 1;  // rotor spin in degrees per frame
    engine::Ref<engine::SplineFollower> sm;
    engine::Ref<engine::Transform> child;
    float StopDuration = 5;
    engine::Ref<engine::Transform> shootingPoint;
    engine::AssetRef<engine::Template> bulletPrefab;
    engine::Ref<Fire> f;
    float a = 0;
    engine::Ref<engine::Image> bar;
    bool ShouldShoot = false;
    float shootRate = 0.25f;
    float x = 0;
    engine::Ref<engine::Transform> player;

    void start() override;
    void update() override;

    void Pause();
    void Fly();
    void Shoot();

    static void describe(engine::TypeBuilder<Chopper>& t);

private:
    engine::Routine stop();
    engine::Routine fly();
    void showHealth();
    engine::Vec3 aimPoint() const;
};

}  // namespace game
