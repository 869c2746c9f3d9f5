#pragma once
#include <vector>

#include "platform/core/SceneObject.h"

namespace engine {
template <class T> class TypeBuilder;
}

namespace game {

// One look of the hero: the part objects worn together and the combat values that come with them.
struct Skin {
    std::vector<engine::Ref<engine::SceneObject>> parts;
    float maxHealth = 100;
    int meleeDamage = 5;
    int beamDamage = 1;

    void SetPartsActive(bool val) const;

    static void describe(engine::TypeBuilder<Skin>& t);
};

}  // namespace game
