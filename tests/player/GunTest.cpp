// The enemies' gun: its clip, one bullet and flash and gunshot per shot, reloading and the visible model.
#include <gtest/gtest.h>

#include "platform/graphics/ParticleSystem.h"
#include "player/Gun.h"
#include "support/AudioScene.h"

using namespace test;
using game::Gun;

namespace {

// A gun whose muzzle points along +X at (0, 1.2, 0.5), in the audio rig, whose effects list has the gunshot at 5.
struct GunRig : AudioScene {
    Gun* gun = nullptr;
    SceneObject* model = nullptr;
    ParticleSystem* flash = nullptr;

    GunRig() {
        load();
        SceneObject& o = instantiateEmpty("Gun");
        o.setActive(false);
        gun = &o.addComponent<Gun>();
        model = &instantiateEmpty("Model", &o.transform());
        SceneObject& muzzle = instantiateEmpty("Muzzle", &o.transform());
        muzzle.transform().setLocalPosition({0, 1.2f, 0.5f});
        muzzle.transform().setLocalRotation(math::euler(0, 90, 0));
        flash = &muzzle.addComponent<ParticleSystem>();
        flash->playOnAwake = false;
        gun->muzzle = flash;
        gun->gunModel = model;
        nlohmann::json bullet = {{"name", "Bullet"}};
        gun->bullet = AssetRef<Template>("Bullet", std::make_shared<Template>(Template{"Bullet", "", bullet}));
        o.setActive(true);
        frames(1);
    }
    std::vector<SceneObject*> bullets() {
        std::vector<SceneObject*> out;
        activeScene().forEachObject([&](SceneObject& o) {
            if (o.name() == "Bullet") out.push_back(&o);
        });
        return out;
    }
};

TEST(Gun, AClipOfThirtyTwoFiresThirtyTwoShotsAndReloadRefillsIt) {
    GunRig rig;
    Gun& gun = *rig.gun;
    EXPECT_EQ(gun.RemainingBullets(), 32);
    for (int shot = 0; shot < 32; ++shot) gun.DeployBullet();
    EXPECT_EQ(gun.RemainingBullets(), 0);
    const auto bullets = rig.bullets();
    ASSERT_EQ(bullets.size(), 32u);
    EXPECT_TRUE(glm::all(glm::epsilonEqual(bullets.back()->transform().position(), Vec3{0, 1.2f, 0.5f}, 1e-5f)));
    EXPECT_NEAR(bullets.back()->transform().eulerAngles().y, 90, 1e-3);
    EXPECT_TRUE(rig.flash->isPlaying());
    EXPECT_NE(rig.sound->find("gunshot"), nullptr);
    gun.DeployBullet();  // the enemies check the clip before firing; the gun itself does not
    EXPECT_EQ(gun.RemainingBullets(), -1);
    gun.Reload();
    EXPECT_EQ(gun.RemainingBullets(), 32);
}

TEST(Gun, WithoutABulletTemplateNothingFiresAndTheModelFollowsEnableGunModel) {
    GunRig rig;
    Gun& gun = *rig.gun;
    gun.bullet.reset();
    gun.DeployBullet();
    EXPECT_EQ(gun.RemainingBullets(), 32);
    EXPECT_FALSE(rig.flash->isPlaying());
    gun.EnableGunModel(false);
    EXPECT_FALSE(rig.model->activeSelf());
    gun.EnableGunModel(true);
    EXPECT_TRUE(rig.model->activeSelf());
}

}  // namespace
