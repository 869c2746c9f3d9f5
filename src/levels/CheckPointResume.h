#pragma once
#include "levels/Goal.h"
#include "platform/core/Component.h"
#include "platform/core/EventHook.h"

namespace engine {
class Transform;
template <class T> class TypeBuilder;
}  // namespace engine

namespace game {

// What a checkpoint restores when its level is restarted after a failure: `onResume` puts back what the
// goals before it changed in the level (beaten enemies gone, zones and doors opened, groups released), the
// mission goes on at `goal` (the goals before it count done), this checkpoint is the only one of its siblings shown
// and the hero stands on it facing its way. Sits on a checkpoint object of the level.
class CheckPointResume : public engine::Component {
public:
    engine::Ref<Goal> goal;
    engine::EventHook onResume;

    // Resumes play in `level` (the level object, already activated) here; `hero` may be missing.
    void Resume(engine::SceneObject& level, engine::Transform* hero);

    static void describe(engine::TypeBuilder<CheckPointResume>& t);
};

}  // namespace game
