#pragma once
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/SceneObject.h"

namespace engine {
template <class T> class TypeBuilder;
}

namespace game {

// Puts a list of characters out of sight, 100 units below their parents, each time it is enabled.
class CSCharacters : public engine::Component {
public:
    std::vector<engine::Ref<engine::SceneObject>> characters;

    void onEnable() override;

    static void describe(engine::TypeBuilder<CSCharacters>& t);
};

}  // namespace game
