#pragma once
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/SceneObject.h"

namespace engine {
class CanvasGroup;
class Image;
class Text;
template <class T> class TypeBuilder;
}  // namespace engine

namespace game {

// The gameplay HUD: health bar, cash, control panels and mode buttons, control fading, the fade to black,
// the end-of-level panels and the loading screen.
class UIManager : public engine::Component {
public:
    engine::Ref<engine::SceneObject> canvas;
    engine::Ref<engine::SceneObject> behaviourCanvas;
    engine::Ref<engine::CanvasGroup> canvasGroup;
    engine::Ref<engine::SceneObject> PlayerControls;
    engine::Ref<engine::SceneObject> BikeControls;
    engine::Ref<engine::SceneObject> CarControls;
    engine::Ref<engine::SceneObject> FadingPanel;
    engine::Ref<engine::SceneObject> LoadingScreen;
    engine::Ref<engine::Image> FadeImage;
    bool fadeState = false;
    engine::Ref<engine::SceneObject> ObjectiveCompletePanel;
    engine::Ref<engine::SceneObject> ObjectiveFailPanel;
    std::vector<engine::Ref<engine::Text>> cash;
    engine::Ref<engine::SceneObject> aimButton;
    engine::Ref<engine::SceneObject> punchButton;
    engine::Ref<engine::SceneObject> flyButton;
    engine::Ref<engine::SceneObject> sprintButton;
    engine::Ref<engine::SceneObject> jumpButton;
    engine::Ref<engine::SceneObject> crosshair;
    engine::Ref<engine::Image> healthBarFill;
    // The attack helicopter's health bar, shown while a level's fight with it is on.
    engine::Ref<engine::SceneObject> HelicopterBar;
    // Where the reason shows when a scene does not load.
    engine::Ref<engine::Text> loadError;

    void Init();
    void SetHeathBarFill(float value);
    void OffControls(bool state);
    void carControls(bool state);
    void bikeControls(bool state);
    void Fading(float Time);
    void stopPlayerState(bool state);
    void Loading(std::string name);
    // A scene load begun by `Loading` is under way (its screen stays up until the scene is replaced or it fails).
    bool loading() const { return LoadingScreen && LoadingScreen->activeInHierarchy(); }
    void ObjectiveComplete();
    void ObjectiveFail();
    void CashUpdate(int val);
    void EnableAimMode(bool val);
    void EnableFlyMode(bool val);
    void RestrictMeleeMode(bool val);
    void RestrictRangedMode(bool val);
    void RestrictGroundMode(bool val);
    void ShowHelicopterBar(bool val);

    void update() override;

    static void describe(engine::TypeBuilder<UIManager>& t);

private:
    engine::Routine fadeRoutine(float duration);
    engine::Routine loadingRoutine(std::string name);
    void showEndPanel(const engine::Ref<engine::SceneObject>& panel);
};

// What the loading screen shows for a load progress (0 to 1, held at 0.9 until the scene is activated):
// the slider value and the percentage label.
float loadingSliderValue(float progress);
std::string loadingLabel(float progress);

}  // namespace game
