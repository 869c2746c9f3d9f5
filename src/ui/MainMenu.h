#pragma once
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Routine.h"
#include "platform/core/SceneObject.h"

namespace engine {
class Text;
template <class T> class TypeBuilder;
}  // namespace engine

namespace game {

// The main menu: the cash display, the way on to the level selection behind a loading screen, click sounds,
// ads and the menu's reward video. The skins shop and the reward handler reach the cash through `Instance`.
class MainMenu : public engine::Component {
public:
    engine::Ref<engine::SceneObject> LoadingScreen;
    inline static engine::Ref<MainMenu> Instance;
    std::vector<engine::Ref<engine::Text>> cashText;
    engine::Ref<engine::SceneObject> AfterFade;
    engine::Ref<engine::SceneObject> character;
    // Where the reason shows when the next scene does not load.
    engine::Ref<engine::Text> loadError;

    void awake() override;
    void start() override;

    int Cash() const;
    // Adds `value` (negative spends) to the stored cash and shows the new total on every cash label.
    void setCash(int value);
    void AdCash(int amount) { setCash(amount); }
    void RewardCash(int amount) { setCash(amount); }

    void playLevel();
    void Loading();
    void AnimationEvent();
    void PlayAudio(int index);
    void showAds();
    void showRewardAds();
    void PolicyState(std::string URLstate);
    // Ends the game (the desktop's menus have a way out).
    void Quit();

    static void describe(engine::TypeBuilder<MainMenu>& t);

private:
    engine::Routine menuLoad(std::string scene);
    bool loading_ = false;
};

}  // namespace game
