#pragma once
#include "platform/core/Component.h"

namespace engine {

class MotorbikeController;
template <class T>
class TypeBuilder;

// A camera rig trailing the motorbike: while enabled it moves itself, each late update, towards a point
// behind and above the bike and looks at it.
class BikeCamera : public Component {
public:
    Ref<MotorbikeController> target;
    float distance = 4;
    float height = 1.8f;
    float followSpeed = 6;

    void onEnable() override { snapNext_ = true; }
    void lateUpdate() override;

    static void describe(TypeBuilder<BikeCamera>& t);

private:
    bool snapNext_ = true;
};

}  // namespace engine
