#pragma once
// What the hero's attacks are tried on: enemies that keep every hit, boxes to stand them in, and the fireball
// template (a small kinematic trigger carrying a Projectile).
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "enemies/Enemy.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "player/Projectile.h"
#include "support/GameEngine.h"

namespace test {

struct Hit {
    int amount;
    bool isProjectile;
    bool operator==(const Hit&) const = default;
};

// An enemy that only keeps the hits it takes.
struct HitLog : game::Enemy {
    std::vector<Hit> hits;
    void TakeDamage(int amount, bool isProjectile) override { hits.push_back({amount, isProjectile}); }
    int total() const {
        int sum = 0;
        for (const Hit& h : hits) sum += h.amount;
        return sum;
    }
};

inline engine::AssetRef<engine::Template> fireballTemplate(int damage = 7) {
    auto t = std::make_shared<engine::Template>();
    t->name = "Fireball";
    t->file = "Fireball.json";
    t->document = {{"name", "Fireball"},
                   {"components",
                    {{{"type", "SphereCollider"}, {"radius", 0.25}, {"isTrigger", true}},
                     {{"type", "Rigidbody"}, {"isKinematic", true}, {"useGravity", false}},
                     {{"type", "Projectile"}, {"damage", damage}}}}};
    return {"Fireball", t};
}

// An engine over the shipped assets with a physics world, and helpers to place things in it.
struct CombatWorld {
    GameEngine e;
    engine::PhysicsWorld& physics = e.addSystem<engine::PhysicsWorld>();

    // A new object, kept switched off while `configure` adds and sets its components.
    engine::SceneObject& object(const std::string& name, const engine::Vec3& position,
                                const std::function<void(engine::SceneObject&)>& configure = {},
                                engine::Transform* parent = nullptr) {
        engine::SceneObject& o = e.instantiateEmpty(name, parent);
        o.setActive(false);
        o.transform().setLocalPosition(position);
        if (configure) configure(o);
        o.setActive(true);
        return o;
    }

    engine::SceneObject& box(const std::string& name, const std::string& tag, const engine::Vec3& position,
                             const engine::Vec3& size) {
        return object(name, position, [&](engine::SceneObject& o) {
            o.setTag(tag);
            o.addComponent<engine::BoxCollider>().setSize(size);
        });
    }

    std::vector<game::Projectile*> fireballs() const { return e.findObjectsOfType<game::Projectile>(); }
};

inline ::testing::AssertionResult closeTo(const engine::Vec3& actual, const engine::Vec3& expected, float tolerance) {
    if (glm::all(glm::lessThanEqual(glm::abs(actual - expected), engine::Vec3(tolerance))))
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "(" << actual.x << ", " << actual.y << ", " << actual.z
                                         << ") is not within " << tolerance << " of (" << expected.x << ", "
                                         << expected.y << ", " << expected.z << ")";
}

}  // namespace test
