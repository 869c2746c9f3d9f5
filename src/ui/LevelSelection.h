#pragma once
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Routine.h"
#include "platform/core/SceneObject.h"
#include "platform/data/Assets.h"

namespace engine {
struct Sprite;
class Text;
template <class T> class TypeBuilder;
}  // namespace engine

namespace game {

// The level-selection screen: one button per level, selectable once its "UnlockLevel" key is 1 (level 0
// always is), showing the level's picture when unlocked and its lock icon (the entry's second child) when
// not. A level button stores "Level" and loads "Gameplay" behind the loading screen.
class LevelSelection : public engine::Component {
public:
    std::vector<engine::Ref<engine::SceneObject>> Levels;
    engine::Ref<engine::SceneObject> LoadingScreen;
    std::vector<engine::AssetRef<engine::Sprite>> unlockedSprites;
    // Where the reason shows when the level does not load.
    engine::Ref<engine::Text> loadError;

    void awake() override;
    void start() override;
    void unlockLevel();
    void unlockSpecifLevel(int index);
    void playLevel(int LevelNumber);
    void Loading();
    void Back();

    static void describe(engine::TypeBuilder<LevelSelection>& t);

private:
    engine::Routine levelLoad(std::string scene);
    bool loading_ = false;
};

}  // namespace game
