/*
 * Turns the exit from an animator state into a ReloadGun call; without a GunReloader on the object
 * nothing happens.
 */
#include "player/ReloadingGun.h"

#include "platform/animation/Animator.h"
#include "platform/core/SceneObject.h"

namespace game {

void ReloadingGun::onStateExit(engine::Animator& animator, const engine::StateInfo&, int) {
    if (GunReloader* shooter = animator.object().getComponent<GunReloader>()) shooter->ReloadGun();
}

}  // namespace game
