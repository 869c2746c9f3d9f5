#pragma once
#include "platform/core/Component.h"
#include "platform/core/EventHook.h"

namespace engine {
template <class T> class TypeBuilder;
}

namespace game {

// Lets TimeLineEvents keep its hook fields named onEnable and onDisable: the engine's steps reach it as
// enableStep and disableStep.
class TimeLineEventSteps : public engine::Component {
protected:
    virtual void enableStep() = 0;
    virtual void disableStep() = 0;

private:
    void onEnable() final { enableStep(); }
    void onDisable() final { disableStep(); }
};

// Brackets a cutscene: switching its object on fades the gameplay controls out and offers the skip button
// and the subtitle line; switching it off takes them away and gives the controls back. Both end flags mean
// "give the controls back"; a cutscene with neither gets them back too, with a warning at load.
class TimeLineEvents : public TimeLineEventSteps {
public:
    bool isSkipable = false;
    bool isCarCinematicEnd = false;
    bool normalCinematic = false;
    engine::EventHook onEnable;
    engine::EventHook onDisable;

    static void describe(engine::TypeBuilder<TimeLineEvents>& t);

protected:
    void enableStep() override;
    void disableStep() override;
};

}  // namespace game
