#pragma once
#include "platform/core/Component.h"

namespace engine {

class Camera;
class CarController;
template <class T>
class TypeBuilder;

// A camera rig trailing the player's car: while enabled it moves itself, each late update, towards a point
// behind and above the car and looks at it. The camera it carries (its own or a child's) is found at awake.
class CarCamera : public Component {
public:
    Ref<CarController> playerCar;
    float distance = 6;
    float height = 2.5f;
    float followSpeed = 5;

    Camera* camera() const { return camera_; }

    void awake() override;
    void onEnable() override { snapNext_ = true; }
    void lateUpdate() override;

    static void describe(TypeBuilder<CarCamera>& t);

private:
    Camera* camera_ = nullptr;
    bool snapNext_ = true;
};

}  // namespace engine
