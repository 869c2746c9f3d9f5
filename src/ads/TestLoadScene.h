#pragma once
#include <string>

#include "platform/core/Component.h"

namespace engine {
template <class T> class TypeBuilder;
}

namespace game {

// Scene bindings for loading a named scene or showing an ad.
class TestLoadScene : public engine::Component {
public:
    std::string SceneToLoad;

    void SwitchScene();
    void showInterstitial();
    void showReward();

    static void describe(engine::TypeBuilder<TestLoadScene>& t);
};

}  // namespace game
