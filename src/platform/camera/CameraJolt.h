#pragma once
#include "platform/core/Component.h"

namespace engine {

class CameraSystem;
template <class T>
class TypeBuilder;

// Shakes the cameras when its object appears (an explosion, a heavy blow): a jolt of `amplitude` at the main
// camera, weaker with the camera's distance and none beyond `radius` metres.
class CameraJolt : public Component {
public:
    float amplitude = 1;
    float radius = 40;

    void awake() override;
    void start() override;
    static void describe(TypeBuilder<CameraJolt>& t);

private:
    CameraSystem* cameras_ = nullptr;
};

}  // namespace engine
