#pragma once
#include <string>

#include "platform/core/Component.h"
#include "platform/core/EventHook.h"

namespace engine {
template <class T> class TypeBuilder;
}

namespace game {

// Lets Objective keep its hook field named onEnable: the engine's enable step reaches it as enableStep.
class ObjectiveEnableStep : public engine::Component {
protected:
    virtual void enableStep() = 0;

private:
    void onEnable() final { enableStep(); }
};

// A level's outward face: hooks for the level having begun, been won and been lost, and the two operations
// that end the level with the matching HUD panel and an ad request.
class Objective : public ObjectiveEnableStep {
public:
    engine::EventHook onEnable;
    engine::EventHook onComplete;
    engine::EventHook onFailed;

    void init();
    void ObjectiveComplete();
    void ObjectiveFailed();
    // Whether the level was lost in this scene: its restart then resumes from the last checkpoint.
    bool failed() const { return failed_; }

    static void describe(engine::TypeBuilder<Objective>& t);

protected:
    void enableStep() override;

private:
    std::string currentGoalText() const;
    void traceOutcome(const char* result);

    bool failed_ = false;
};

}  // namespace game
