#pragma once
// Guns for the shooting enemies in the combat arena: a gun with its model and muzzle on the enemy, and
// templates made in the test for bullets that stay where they were made, so shots can be counted.
#include <memory>
#include <string>

#include "enemies/CombatArena.h"
#include "platform/graphics/ParticleSystem.h"
#include "player/Gun.h"

namespace test {

// A template of an empty object called `name`.
inline AssetRef<Template> markerTemplate(const std::string& name) {
    nlohmann::json object = {{"name", name}};
    return AssetRef<Template>(name, std::make_shared<Template>(Template{name, "", object}));
}

// A gun on `o` whose muzzle sits 0.7 m ahead at chest height; its bullets are `bullet`.
inline game::Gun& addGun(CombatArena& a, SceneObject& o, AssetRef<Template> bullet) {
    auto& gun = o.addComponent<game::Gun>();
    gun.gunModel = &a.object("Model", {0.2f, 1.3f, 0.4f}, o.layer(), [](SceneObject&) {}, &o.transform());
    SceneObject& muzzle = a.object("Muzzle", {0.2f, 1.4f, 0.7f}, o.layer(), [](SceneObject& m) {
        m.addComponent<ParticleSystem>().playOnAwake = false;
    }, &o.transform());
    gun.muzzle = muzzle.getComponent<ParticleSystem>();
    gun.bullet = std::move(bullet);
    return gun;
}

// The objects of the active scene called `name`.
inline int countObjects(Engine& e, const std::string& name) {
    int n = 0;
    e.activeScene().forEachObject([&](SceneObject& o) { n += o.name() == name; });
    return n;
}

}  // namespace test
