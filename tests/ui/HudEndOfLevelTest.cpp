/*
 * Checks what the HUD does to the rest of the game when a level ends and while the screen fades,
 * on objects put together by hand instead of a loaded scene. The fixture wires the hub, HUD,
 * cameras and hero to each other, then initialises the HUD and runs one frame before a test
 * starts. One test compares the two outcomes of a level; the other follows a fade frame by frame
 * through the hero's animator.
 */
#include <gtest/gtest.h>

#include "camera/CameraManager.h"
#include "core/GameManager.h"
#include "platform/animation/Animator.h"
#include "platform/animation/AnimatorController.h"
#include "platform/ui/Ui.h"
#include "support/Probe.h"
#include "ui/UIManager.h"

using namespace test;
using namespace game;

namespace {

// A hub with its HUD, a camera manager with the UI camera, and a hero whose controller has the bool "action".
struct HubFixture : ::testing::Test {
    // Declared first because the members below are created inside this engine, in declaration
    // order: an object has to come before the component added to it.
    TestEngine e;
    SceneObject& hubObject = e.instantiateEmpty("GameManager");
    GameManager& hub = hubObject.addComponent<GameManager>();
    UIManager& ui = e.instantiateEmpty("HUD").addComponent<UIManager>();
    CameraManager& cameras = e.instantiateEmpty("Cameras").addComponent<CameraManager>();
    SceneObject& uiCamera = e.instantiateEmpty("UICamera");
    SceneObject& hero = e.instantiateEmpty("Hero");
    Animator& animator = hero.addComponent<Animator>();

    SceneObject& hudObject(const char* name, Ref<SceneObject>& field, bool active) {
        SceneObject& o = e.instantiateEmpty(name, &ui.transform());
        o.setActive(active);
        field = &o;
        return o;
    }

    HubFixture() {
        hub.uIManager = &ui;
        hub.cameraManager = &cameras;
        hub.player = &hero;
        uiCamera.setActive(false);
        cameras.UiCamera = &uiCamera;
        // The smallest controller that can hold the bool: one layer with one state and no
        // transitions.
        animator.setController({"hero", AnimatorController::parse(
                                            {{"parameters", {{{"name", "action"}, {"type", "bool"}}}},
                                             {"layers", {{{"name", "Base"}, {"states", {{{"name", "Idle"}}}}}}}},
                                            "hero", "hero controller", e.assets())});
        hudObject("Canvas", ui.canvas, true);
        hudObject("BehaviourCanvas", ui.behaviourCanvas, false);
        hudObject("CompletePanel", ui.ObjectiveCompletePanel, false);
        hudObject("FailPanel", ui.ObjectiveFailPanel, false);
        hudObject("Crosshair", ui.crosshair, true);
        hudObject("FadingPanel", ui.FadingPanel, false).addComponent<Image>().color = {0, 0, 0, 0};
        // Called only once the references and panels above are in place.
        ui.Init();
        e.frames(1);
    }
};

TEST_F(HubFixture, EndOfLevelPanelsSwitchToTheUICameraAndNearlyStopTheClock) {
    for (bool won : {true, false}) {
        SCOPED_TRACE(won ? "complete" : "fail");
        e.time().timeScale = 1;
        // The first pass leaves a panel up, the crosshair off and the clock slowed. Without this
        // reset the complete panel would still be active in the fail pass, and other checks could
        // pass on leftovers.
        for (auto* o : {ui.ObjectiveCompletePanel.get(), ui.ObjectiveFailPanel.get(), ui.behaviourCanvas.get(), &uiCamera})
            o->setActive(false);
        ui.canvas->setActive(true);
        ui.crosshair->setActive(true);

        won ? ui.ObjectiveComplete() : ui.ObjectiveFail();
        EXPECT_EQ(ui.ObjectiveCompletePanel->activeSelf(), won);
        EXPECT_EQ(ui.ObjectiveFailPanel->activeSelf(), !won);
        EXPECT_FALSE(ui.canvas->activeSelf());
        EXPECT_TRUE(ui.behaviourCanvas->activeSelf());
        EXPECT_TRUE(uiCamera.activeSelf());
        EXPECT_FLOAT_EQ(e.time().timeScale, 0.001f);
        EXPECT_FALSE(ui.crosshair->activeSelf());
    }
}

TEST_F(HubFixture, TheHeroStopsWhileTheScreenDarkensAndMovesAgainOnceItIsDark) {
    ui.Fading(0.5f);
    EXPECT_TRUE(animator.getBool("action"));
    // Frames count from 1, so 0 means "not seen yet" and each variable keeps the first frame that
    // matched. Forty frames leave room past the latest accepted pair, dark at 31 and released at
    // 32.
    int darkAt = 0, actionEndedAt = 0;
    for (int frame = 1; frame <= 40; ++frame) {
        e.frames(1);
        // Dark means the alpha has gone past 1, not just reached it.
        if (!darkAt && ui.FadeImage->color.a > 1) darkAt = frame;
        if (!actionEndedAt && !animator.getBool("action")) actionEndedAt = frame;
    }
    EXPECT_NEAR(darkAt, 29, 2);
    EXPECT_EQ(actionEndedAt, darkAt + 1);  // the frame after the last darkening step
    // Sets the bool directly, without a fade, after the loop has seen it cleared.
    ui.stopPlayerState(true);
    EXPECT_TRUE(animator.getBool("action"));
}

}  // namespace
