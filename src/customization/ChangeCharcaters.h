#pragma once
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/SceneObject.h"

namespace engine {
template <class T> class TypeBuilder;
}

namespace game {

// Shows the one character model whose index is stored under "changePlayer".
class ChangeCharcaters : public engine::Component {
public:
    std::vector<engine::Ref<engine::SceneObject>> playermeshes;

    void onEnable() override { changePlayer(); }
    void changePlayer();

    static void describe(engine::TypeBuilder<ChangeCharcaters>& t);
};

}  // namespace game
