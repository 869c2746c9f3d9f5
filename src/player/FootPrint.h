#pragma once
#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace engine {
template <class T> class TypeBuilder;
}

namespace game {

// A footprint decal that shrinks linearly to nothing over its lifetime and then removes itself.
class FootPrint : public engine::Component {
public:
    float Lifetime = 2;
    float mark = 0;
    engine::Vec3 OrigSize{1, 1, 1};

    void start() override;
    void update() override;

    static void describe(engine::TypeBuilder<FootPrint>& t);
};

}  // namespace game
