#pragma once
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Transform.h"

namespace engine {
template <class T> class TypeBuilder;
}

namespace game {

// Spins the wheels of a display car: 95 degrees backwards about each wheel's own x axis every frame.
class WheelRotator : public engine::Component {
public:
    std::vector<engine::Ref<engine::Transform>> tyres;
    bool shouldRotate = true;

    void update() override;
    void ToggleRotation() { shouldRotate = !shouldRotate; }

    static void describe(engine::TypeBuilder<WheelRotator>& t);
};

}  // namespace game
