#pragma once
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/data/Assets.h"

namespace engine {
class ParticleSystem;
class SceneObject;
template <class T> class TypeBuilder;
}  // namespace engine

namespace game {

// A shooting enemy's firearm: a clip of bullets, one bullet copy, muzzle flash and gunshot per shot. The
// enemies space their shots by `fireRate` and check `bulletRemaining` before firing.
class Gun : public engine::Component {
public:
    int clipSize = 32;
    int bulletRemaining = 0;
    float fireRate = 5;
    engine::Ref<engine::SceneObject> gunModel;
    engine::Ref<engine::ParticleSystem> muzzle;
    int sfxIndexInAudioSource = 5;
    engine::AssetRef<engine::Template> bullet;

    void start() override;

    void Reload();
    void DeployBullet();
    // The flash and gunshot of one shot and a bullet off the clip, for a shooter that makes its own projectile.
    void Discharge();
    int RemainingBullets() const { return bulletRemaining; }
    void EnableGunModel(bool val);

    static void describe(engine::TypeBuilder<Gun>& t);
};

}  // namespace game
