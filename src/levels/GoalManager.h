#pragma once
#include "platform/core/Component.h"
#include "platform/core/SceneObject.h"

namespace engine {
class Text;
template <class T> class TypeBuilder;
}  // namespace engine

namespace game {

class Goal;

// The on-screen goal display: the active goal's instruction inside its frame.
class GoalManager : public engine::Component {
public:
    // The newest display wins.
    inline static engine::Ref<GoalManager> Instance;
    engine::Ref<engine::Text> goalInfo;
    engine::Ref<engine::SceneObject> goalGraphic;

    void awake() override;
    void SetCurrentGoal(Goal* goal);
    void SetGoalGraphic(bool val);
    void SetGoalActive(bool val);
    void ToggleGoal();

    static void describe(engine::TypeBuilder<GoalManager>& t);
};

}  // namespace game
