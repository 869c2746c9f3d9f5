/*
 * Runs one routine from start that raises the group's alpha with unscaled time, so 0.375 of 0.75
 * seconds gives 0.5, whatever the time scale.
 */
#include "ui/MenuIntro.h"

#include <algorithm>

#include "platform/core/Engine.h"
#include "platform/data/TypeRegistry.h"
#include "platform/ui/Ui.h"

namespace game {

using namespace engine;

void MenuIntro::start() { startRoutine(fadeIn()); }

Routine MenuIntro::fadeIn() {
    for (float shown = 0; shown < duration && group; shown += time().unscaledDeltaTime) {
        group->alpha = std::clamp(shown / duration, 0.0f, 1.0f);
        co_await NextFrame{};
    }
    if (group) group->alpha = 1;
    // Runs even when the group is unset or the duration is zero, so the menu still appears.
    onFinished.invoke();
}

void MenuIntro::describe(TypeBuilder<MenuIntro>& t) {
    t.field("group", &MenuIntro::group).field("duration", &MenuIntro::duration).field("onFinished", &MenuIntro::onFinished);
}

}  // namespace game
