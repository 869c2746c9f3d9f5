/*
 * Tracks the rounds left in a clip and plays the effects of a shot. DeployBullet spawns the
 * projectile at the muzzle, then goes through Discharge, so both ways of firing count rounds in
 * one place.
 */
#include "player/Gun.h"

#include "audio/AudioController.h"
#include "platform/core/Engine.h"
#include "platform/data/TypeRegistry.h"
#include "platform/graphics/ParticleSystem.h"

namespace game {

void Gun::start() { bulletRemaining = clipSize; }

void Gun::Reload() { bulletRemaining = clipSize; }

void Gun::DeployBullet() {
    // Lacking either one, the shot is dropped before Discharge, so no round is spent.
    if (!muzzle || !bullet) return;
    const engine::Transform& point = muzzle->transform();
    engine().instantiate(*bullet, point.position(), point.rotation());
    Discharge();
}

void Gun::Discharge() {
    if (muzzle) muzzle->play();
    // Nothing stops the count at 0: another shot would leave -1, so callers check it first.
    --bulletRemaining;
    if (AudioController* audio = AudioController::audioControllerInstance.get()) audio->PlaySFX(sfxIndexInAudioSource);
}

void Gun::EnableGunModel(bool val) {
    if (gunModel) gunModel->setActive(val);
}

void Gun::describe(engine::TypeBuilder<Gun>& t) {
    t.field("clipSize", &Gun::clipSize).field("fireRate", &Gun::fireRate).field("gunModel", &Gun::gunModel)
        .field("muzzle", &Gun::muzzle).field("sfxIndexInAudioSource", &Gun::sfxIndexInAudioSource)
        .field("bullet", &Gun::bullet);
    t.op("Reload", &Gun::Reload).op("DeployBullet", &Gun::DeployBullet).op("EnableGunModel", &Gun::EnableGunModel);
}

}  // namespace game
