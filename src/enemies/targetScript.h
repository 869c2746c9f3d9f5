#pragma once
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"

namespace engine {
template <class T> class TypeBuilder;
}

namespace game {

class ProjectileMotion;

// The throwing challenge's target: while the launcher aims, it sways side to side about where it started
// (local x, `amplitude` either way, `frequency` radians per second of game time); between aims it stays put.
class targetScript : public engine::Component {
public:
    engine::Ref<ProjectileMotion> projection;
    float frequency = 1;
    float amplitude = 1;
    engine::Vec3 pos{0, 0, 0};
    int speed = 1;
    float x_Position = 0;

    void start() override;
    void fixedUpdate() override;

    static void describe(engine::TypeBuilder<targetScript>& t);
};

}  // namespace game
