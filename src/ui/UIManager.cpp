/*
 * Runs the HUD by switching scene objects on and off, mostly through one helper that stops at the
 * first missing object. Init finds the image that the fade draws on, so it comes before any fade.
 * Turning the controls off acts on input at once, while update moves their alpha over the
 * following frames from the shared fadeState. The fade and the scene load run as routines spread
 * over frames, and both end panels share one path that also moves the camera and pauses the game.
 */
#include "ui/UIManager.h"

#include <initializer_list>

#include "camera/CameraManager.h"
#include "core/GameManager.h"
#include "platform/animation/Animator.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneManager.h"
#include "platform/data/TypeRegistry.h"
#include "platform/input/TouchInput.h"
#include "platform/ui/Ui.h"
#include "ui/Loading.h"

namespace game {

using namespace engine;

namespace {

// Holds a reference and not a copy, so a Switch must not outlive the call whose braces build it.
struct Switch {
    const Ref<SceneObject>& object;
    bool active;
};

// Sets each object on or off in order. A missing object ends the list there, as any missing reference ends
// the operation that needs it.
bool setActive(std::initializer_list<Switch> switches) {
    for (const Switch& s : switches) {
        // Objects earlier in the list keep their new state; nothing is rolled back. The order of a
        // list therefore decides what still happens when one reference is empty.
        if (!s.object) return false;
        s.object->setActive(s.active);
    }
    return true;
}

// The component on the child at `index` of `parent`, or null.
template <class T>
T* onChild(const Ref<SceneObject>& parent, int index) {
    // The count is checked first because the child is fetched by position; index 1 needs at least
    // two children.
    if (!parent || parent->transform().childCount() <= index) return nullptr;
    return parent->transform().child(index)->object().getComponent<T>();
}

}  // namespace

// The engine holds a background load at 0.9 until it activates the scene, so 0.9 reads as complete.
float loadingSliderValue(float progress) { return math::clamp01(progress / 0.9f); }

// Rounds to a whole percentage: a progress of 0.45 is half of 0.9 and reads "50%", and 0.9 reads
// "100%".
std::string loadingLabel(float progress) { return std::to_string(math::roundToEven(progress / 0.9f * 100.0f)) + "%"; }

void UIManager::Init() {
    if (!setActive({{canvas, true}}) || !FadingPanel) return;
    // fadeRoutine ends at once while FadeImage is null, so this has to run before the first
    // Fading.
    FadeImage = FadingPanel->getComponent<Image>();
    setActive({{CarControls, false}, {BikeControls, false}});
}

void UIManager::SetHeathBarFill(float value) {
    if (healthBarFill) healthBarFill->setFillAmount(value);
}

// The hero's every input source goes through the touch input, so suspending it stops the keyboard and the
// pad as well as the on-screen controls.
void UIManager::OffControls(bool state) {
    // True takes the controls away and false gives them back. Only the target is stored here;
    // update does the visible fade.
    fadeState = state;
    if (TouchInput* input = engine().system<TouchInput>()) input->setSuspended(state);
    if (!canvasGroup) return;
    // Clicks and raycasts stop at once, although the group stays partly visible until its alpha
    // has run down.
    canvasGroup->interactable = !state;
    canvasGroup->blocksRaycasts = !state;
}

void UIManager::update() {
    if (!canvasGroup) return;
    // Moves the alpha by deltaTime, so a full change from 1 to 0 takes one second of that clock.
    // Calling OffControls again midway turns it round from the present value, without a jump.
    canvasGroup->alpha = math::moveTowards(canvasGroup->alpha, fadeState ? 0.0f : 1.0f, time().deltaTime);
}

void UIManager::carControls(bool state) { setActive({{CarControls, state}}); }

// The bike's controls and the on-foot ones replace each other. With BikeControls missing, the list
// ends before PlayerControls is touched.
void UIManager::bikeControls(bool state) { setActive({{BikeControls, state}, {PlayerControls, !state}}); }

void UIManager::stopPlayerState(bool state) {
    GameManager* hub = GameManager::instance.get();
    if (!hub || !hub->player) return;
    if (Animator* animator = hub->player->getComponent<Animator>()) animator->setBool("action", state);
}

void UIManager::Fading(float Time) {
    // A fade needs a length: with none the alpha would turn NaN, with a negative one it would never end.
    if (!(Time > 0)) return;
    startRoutine(fadeRoutine(Time));
}

// Raises the image's alpha past 1, holds it for a second and lowers it below 0, with the controls
// off throughout. The hero's "action" flag is set only while the alpha rises. With a duration of 2
// and a frame of 0.1 s, each step changes the alpha by 0.05.
Routine UIManager::fadeRoutine(float duration) {
    if (!FadeImage || !FadingPanel) co_return;
    const Color colour = FadeImage->color;
    // Starts from the image's present alpha, so an image that is already half opaque needs only
    // half the duration to cover the screen.
    float alpha = colour.a;
    FadingPanel->setActive(true);
    OffControls(true);
    stopPlayerState(true);
    while (alpha <= 1) {
        alpha += time().deltaTime / duration;
        FadeImage->color = {colour.r, colour.g, colour.b, alpha};
        co_await NextFrame{};
        // The image may have gone while the routine was suspended, so it is tested again before
        // the next write.
        if (!FadeImage) co_return;
    }
    stopPlayerState(false);
    co_await WaitForSeconds{1};
    // Reads the alpha back from the image, which the last step wrote. The loop ends on the first
    // value below 0, and only then does the panel go off.
    while (FadeImage && FadeImage->color.a >= 0) {
        alpha -= time().deltaTime / duration;
        FadeImage->color = {colour.r, colour.g, colour.b, alpha};
        co_await NextFrame{};
    }
    if (!FadeImage || !FadingPanel) co_return;
    FadingPanel->setActive(false);
    OffControls(false);
}

void UIManager::Loading(std::string name) {
    if (loading()) return;  // a second press of Restart, Next or Menu while the first load runs
    // Showing LoadingScreen is what makes loading() true, so later calls return at the guard
    // above.
    if (!setActive({{crosshair, false}, {behaviourCanvas, true}, {LoadingScreen, true}})) return;
    // The slider has to be the second child of LoadingScreen; without it no load is started.
    Slider* slider = onChild<Slider>(LoadingScreen, 1);
    if (!slider) return;
    slider->setValue(0);
    startRoutine(loadingRoutine(std::move(name)));
}

// Takes the name by value, so the routine owns its copy for as long as it waits.
Routine UIManager::loadingRoutine(std::string name) {
    // Real time: the end-of-level panels leave the clock at 0.001.
    co_await WaitForSecondsRealtime{2};
    startRoutine(followLoad(LoadingScreen, engine().scenes().loadSceneAsync(name), name, loadError));
}

void UIManager::ObjectiveComplete() { showEndPanel(ObjectiveCompletePanel); }

void UIManager::ObjectiveFail() { showEndPanel(ObjectiveFailPanel); }

// Shows the panel in place of the HUD canvas, then switches to the UI camera and pauses. A missing
// object, hub or camera manager ends it at that point, with the steps before it already done.
void UIManager::showEndPanel(const Ref<SceneObject>& panel) {
    if (!setActive({{panel, true}, {canvas, false}, {behaviourCanvas, true}})) return;
    GameManager* hub = GameManager::instance.get();
    if (!hub || !hub->cameraManager) return;
    hub->cameraManager->UICameraState(true);
    hub->IsGamePaused(true);
    setActive({{crosshair, false}});
}

void UIManager::CashUpdate(int val) {
    const std::string text = std::to_string(val);
    for (const Ref<Text>& label : cash) {
        // The first empty entry ends the update, so labels after it keep their old text.
        if (!label) return;
        label->text = text;
    }
}

void UIManager::EnableAimMode(bool val) {
    // The crosshair goes opposite to the four buttons: true shows it and hides them, false does
    // the reverse.
    setActive({{crosshair, val}, {punchButton, !val}, {jumpButton, !val}, {sprintButton, !val}, {flyButton, !val}});
}

// Leaves the fly and sprint buttons as they are.
void UIManager::EnableFlyMode(bool val) { setActive({{punchButton, !val}, {jumpButton, !val}, {aimButton, !val}}); }

// True shows punch and hides aim; RestrictRangedMode(true) does the opposite. Both write the same
// two buttons, so the later call wins.
void UIManager::RestrictMeleeMode(bool val) { setActive({{punchButton, val}, {aimButton, !val}}); }

void UIManager::RestrictRangedMode(bool val) { setActive({{aimButton, val}, {punchButton, !val}}); }

void UIManager::RestrictGroundMode(bool val) { setActive({{flyButton, !val}}); }

void UIManager::ShowHelicopterBar(bool val) { setActive({{HelicopterBar, val}}); }

void UIManager::describe(TypeBuilder<UIManager>& t) {
    // FadeImage and fadeState are left out of the described fields; Init and OffControls set them
    // at run time.
    t.field("canvas", &UIManager::canvas).field("behaviourCanvas", &UIManager::behaviourCanvas)
        .field("canvasGroup", &UIManager::canvasGroup).field("PlayerControls", &UIManager::PlayerControls)
        .field("BikeControls", &UIManager::BikeControls).field("CarControls", &UIManager::CarControls)
        .field("FadingPanel", &UIManager::FadingPanel).field("LoadingScreen", &UIManager::LoadingScreen)
        .field("ObjectiveCompletePanel", &UIManager::ObjectiveCompletePanel)
        .field("ObjectiveFailPanel", &UIManager::ObjectiveFailPanel).field("cash", &UIManager::cash)
        .field("aimButton", &UIManager::aimButton).field("punchButton", &UIManager::punchButton)
        .field("flyButton", &UIManager::flyButton).field("sprintButton", &UIManager::sprintButton)
        .field("jumpButton", &UIManager::jumpButton).field("crosshair", &UIManager::crosshair)
        .field("healthBarFill", &UIManager::healthBarFill).field("loadError", &UIManager::loadError)
        .field("HelicopterBar", &UIManager::HelicopterBar);
    t.op("Init", &UIManager::Init).op("SetHeathBarFill", &UIManager::SetHeathBarFill)
        .op("OffControls", &UIManager::OffControls).op("carControls", &UIManager::carControls)
        .op("bikeControls", &UIManager::bikeControls).op("Fading", &UIManager::Fading)
        .op("stopPlayerState", &UIManager::stopPlayerState).op("Loading", &UIManager::Loading)
        .op("ObjectiveComplete", &UIManager::ObjectiveComplete).op("ObjectiveFail", &UIManager::ObjectiveFail)
        .op("CashUpdate", &UIManager::CashUpdate).op("EnableAimMode", &UIManager::EnableAimMode)
        .op("EnableFlyMode", &UIManager::EnableFlyMode).op("RestrictMeleeMode", &UIManager::RestrictMeleeMode)
        .op("RestrictRangedMode", &UIManager::RestrictRangedMode)
        .op("RestrictGroundMode", &UIManager::RestrictGroundMode)
        .op("ShowHelicopterBar", &UIManager::ShowHelicopterBar);
}

}  // namespace game
