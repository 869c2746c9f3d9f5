#pragma once
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/SceneObject.h"

namespace engine {
class Device;
class MenuInput;
class TouchInput;
template <class T> class TypeBuilder;
}  // namespace engine

namespace game {

// The pause menu of a level: Escape (the pad's Start) while the player has the controls, or the window losing
// focus, stops game time (time
// scale 0) and shows `panel` with resume, restart, options and main menu; Escape again resumes. While it
// is open the game's controls are suspended, and given back as they were. It does not open while one of `blockers` is shown (the end panels, the
// loading screen), and the options screen (`options`) is shown in place of the panel until it closes.
class PauseMenu : public engine::Component {
public:
    engine::Ref<engine::SceneObject> panel;
    engine::Ref<engine::SceneObject> options;
    std::vector<engine::Ref<engine::SceneObject>> blockers;

    void awake() override;
    void onDisable() override;
    void update() override;

    void Pause();
    void Resume();
    void Restart();
    void Options();
    void MainMenu();

    bool paused() const { return paused_; }

    static void describe(engine::TypeBuilder<PauseMenu>& t);

private:
    bool blocked() const;
    bool optionsShown() const { return options && options->activeInHierarchy(); }
    void leave();

    engine::TouchInput* input_ = nullptr;
    engine::MenuInput* menuInput_ = nullptr;
    engine::Device* device_ = nullptr;
    int focusLossesSeen_ = 0;
    bool paused_ = false;
    bool leaving_ = false;
    float timeScaleBefore_ = 1;
    bool suspendedBefore_ = false;  // a conversation or a screen may have the controls already
};

}  // namespace game
