#pragma once
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Routine.h"

namespace engine {
class SplineFollower;
class SplinePath;
template <class T> class TypeBuilder;
}  // namespace engine

namespace game {

class LevelBase;

// A hostile vehicle that drives along a path until it is destroyed: then it stops, tells its level one task
// is done (once, however often it is destroyed) and is switched off 2.5 s later.
class DestructableVehicle : public engine::Component {
public:
    static constexpr float removalDelay = 2.5f;

    engine::Ref<engine::SplineFollower> spline;
    engine::Ref<LevelBase> level;
    bool destroyed = false;

    void SetPath(engine::SplinePath* path);
    void Go();
    void Stop();
    void SetLevel(LevelBase* l);
    void Destroyed();

    static void describe(engine::TypeBuilder<DestructableVehicle>& t);

private:
    engine::Routine removal();
};

}  // namespace game
