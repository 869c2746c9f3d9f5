#pragma once
#include "platform/core/Component.h"
#include "platform/core/EventHook.h"
#include "platform/core/Ref.h"

namespace engine {
template <class T> class TypeBuilder;
}

namespace game {

class FillerButton;

// A zone's claim on a hold button: `FillerButtonEventsAssign` shows the button and routes its completion
// here, so one button serves whichever zone assigned it last. A full bar runs `OnFillerCompletion` and hides
// the button again, as does the hero leaving this object's trigger volume.
class FillerButtonEvents : public engine::Component {
public:
    engine::Ref<FillerButton> Button;
    engine::EventHook OnFillerCompletion;

    void FillerButtonEventsAssign();
    void onFillBarComplete();
    void onTriggerExit(engine::Collider& other) override;

    static void describe(engine::TypeBuilder<FillerButtonEvents>& t);

private:
    void showButton(bool shown);
};

}  // namespace game
