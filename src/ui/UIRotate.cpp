/*
 * Starts an endless turn at constant speed whenever the component is enabled.
 */
#include "ui/UIRotate.h"

#include "platform/core/SceneObject.h"
#include "platform/data/TypeRegistry.h"

namespace game {

using namespace engine;

void UIRotate::onEnable() {
    RotationTween spin;
    spin.eulerAngles = rot;
    spin.duration = 2;
    spin.local = false;
    spin.ease = Ease::Linear;
    spin.loops = Tween::endless;
    tween = rotateTo(transform(), std::move(spin));
}

// The tween has no end of its own, so it runs until it is killed here.
void UIRotate::onDisable() { tween.kill(); }

void UIRotate::describe(TypeBuilder<UIRotate>& t) { t.field("rot", &UIRotate::rot); }

}  // namespace game
