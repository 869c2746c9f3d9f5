// Camera focus shots in the shipped Gameplay scene: the focus camera wins over the lock-on camera, the hooks
// come at their times, the controls are locked and given back, and a shot cut short gives everything back.
#include <gtest/gtest.h>

#include "camera/CameraFocus.h"
#include "camera/CameraManager.h"
#include "core/GameManager.h"
#include "platform/camera/CameraBrain.h"
#include "platform/camera/FreeLookCamera.h"
#include "platform/camera/VirtualCamera.h"
#include "platform/timeline/PlayableDirector.h"
#include "platform/ui/Ui.h"
#include "support/GameEngine.h"
#include "story/CoversationManager.h"
#include "story/DialogAction.h"
#include "story/TimelineManager.h"
#include "ui/UIManager.h"

using namespace test;
using namespace game;
using Style = CameraBlendDefinition::Style;

namespace {

// Stages camera focus shots and checks which camera is live, when the start and end hooks fire and
// who holds the controls. FocusShot loads the Gameplay scene, lets the level's opening shot pass,
// and builds a CameraFocus with a camera of its own. The focus is filled in while its object is
// inactive and activated last, so its settings are in place when it wakes. Tests then call
// Focus(), move time on with seconds() and read the starts and ends counters. One test does
// without the game altogether.
struct FocusShot {
    GameEngine e;
    CameraFocus* focus = nullptr;
    VirtualCamera* camera = nullptr;
    int starts = 0, ends = 0;

    // A focus on a camera of its own (inactive until the shot), its first focus 2 s after it wakes unless
    // `waitsForCall`.
    explicit FocusShot(bool waitsForCall = true, const std::function<void(CameraFocus&)>& configure = {}) {
        e.addRunSystems();
        e.scenes().loadNow("Gameplay");
        passOpeningShot();
        SceneObject& o = e.instantiateEmpty("Focus");
        o.setActive(false);
        SceneObject& shot = e.instantiateEmpty("Shot", &o.transform());
        shot.transform().setPosition({0, 20, -30});
        camera = &shot.addComponent<VirtualCamera>();
        shot.setActive(false);
        focus = &o.addComponent<CameraFocus>();
        focus->VirtualCamera = camera;
        // These times set the schedule the tests count on: the start hook comes 1 s after Focus(),
        // when the blend is done, and the end hook 2 s later, at 3 s.
        focus->FocusStart = {Style::EaseInOut, 1};
        focus->FocusEnd = {Style::Cut, 0.5f};
        focus->defaultBlend = {Style::EaseInOut, 0.6f};
        focus->focusEndDelay = 2;
        focus->offControls = true;
        // Having a camera manager is what makes the focus wait for a call; when the field is left
        // empty, the focus starts by itself.
        if (waitsForCall) focus->cameraManager = GameManager::instance->cameraManager.get();
        // The listeners capture this, so a FocusShot must stay where it was built and not be
        // copied or moved.
        focus->focusStartEvent.addListener([this] { ++starts; });
        focus->focusEndEvent.addListener([this] { ++ends; });
        if (configure) configure(*focus);
        o.setActive(true);
    }
    // The level's own opening shot comes 2 s after the start; the shots under test follow it.
    void passOpeningShot() {
        e.frames(1);
        for (const CameraFocus* opening : e.findObjectsOfType<CameraFocus>()) {
            e.frames(static_cast<int>(CameraFocus::autoFocusDelay * 60) + 1);
            // Waits for the opening shot to finish, but for at most 600 frames, or 10 s, so a shot
            // that never ends cannot hang the tests.
            for (int frame = 0; frame < 600 && opening->focusing(); ++frame) e.frames(1);
        }
    }
    CameraBrain& brain() { return *GameManager::instance->cameraManager->Brain; }
    bool controlsLocked() { return !GameManager::instance->uIManager->canvasGroup->interactable; }
    // Adding 0.5 before the cast rounds to the nearest frame, so a product just below a whole
    // number does not lose one: 0.45 s gives 27 frames.
    void seconds(float s) { e.frames(static_cast<int>(s * 60 + 0.5f)); }
};

TEST(CameraFocus, TheShotWinsOverLockOnFiresItsHooksAtTheirTimesAndGivesEverythingBack) {
    FocusShot s;
    // Lock-on is switched on first, so the shot has a rival camera to win over and to hand back
    // to.
    GameManager::instance->cameraManager->LockOnState(true);
    s.e.frames(2);
    s.focus->Focus();
    EXPECT_EQ(s.brain().defaultBlend.time, 1);
    EXPECT_TRUE(s.controlsLocked());
    s.e.frames(1);
    EXPECT_EQ(s.brain().activeVirtualCamera(), s.camera);

    // The checks bracket each hook. With the frame already run, this reaches frame 58, then 64,
    // 178 and 184, while the hooks are due around frames 60 and 180.
    s.seconds(0.95f);
    EXPECT_EQ(s.starts, 0);
    s.seconds(0.1f);
    EXPECT_EQ(s.starts, 1);
    s.seconds(1.9f);
    EXPECT_EQ(s.ends, 0);
    s.seconds(0.1f);
    EXPECT_EQ(s.ends, 1);
    EXPECT_FALSE(s.camera->object().activeSelf());
    EXPECT_FALSE(s.controlsLocked());
    EXPECT_EQ(s.brain().defaultBlend.style, Style::Cut);
    s.e.frames(1);
    EXPECT_EQ(s.brain().activeVirtualCamera(), GameManager::instance->cameraManager->lockOnCamera.get());
}

TEST(CameraFocus, AFocusWithoutACameraManagerRunsTwoSecondsAfterItWakes) {
    FocusShot s(false);
    s.e.frames(1);
    // The brain takes over the focus's default blend on waking, well before the shot itself
    // begins.
    EXPECT_EQ(s.brain().defaultBlend.time, 0.6f);
    // This reaches 115 frames, just short of the 2 s delay, and the next step reaches 127, just
    // past it.
    s.seconds(1.9f);
    EXPECT_FALSE(s.camera->object().activeSelf());
    s.seconds(0.2f);
    EXPECT_TRUE(s.camera->object().activeSelf());
}

TEST(CameraFocus, AManualEndComesOnlyFromEndFoucsAndOnlyWhenTheFocusWaitsForIt) {
    FocusShot automatic;
    automatic.focus->Focus();
    automatic.focus->EndFoucs();
    // At 1.5 s an automatic shot is still holding, as its own end is not due until 3 s.
    automatic.seconds(1.5f);
    EXPECT_TRUE(automatic.camera->object().activeSelf()) << "EndFoucs is ignored";

    FocusShot manual(true, [](CameraFocus& f) { f.endManually = true; });
    manual.focus->Focus();
    // Ten seconds is far beyond the 3 s at which an automatic shot would have ended.
    manual.seconds(10);
    EXPECT_EQ(manual.starts, 1);
    EXPECT_TRUE(manual.camera->object().activeSelf());
    manual.focus->EndFoucs();
    // The end hook follows EndFoucs after the 0.5 s set in FocusEnd: it has not fired after 27
    // frames and has after 33.
    manual.seconds(0.45f);
    EXPECT_EQ(manual.ends, 0);
    manual.seconds(0.1f);
    EXPECT_EQ(manual.ends, 1);
    EXPECT_FALSE(manual.camera->object().activeSelf());
}

TEST(CameraFocus, AShotCutShortGivesTheCameraAndTheControlsBack) {
    FocusShot s;
    s.focus->Focus();
    s.seconds(1.5f);
    s.focus->setEnabled(false);
    EXPECT_FALSE(s.camera->object().activeSelf());
    EXPECT_FALSE(s.controlsLocked());
    // Runs past the moment when the end hook would have been due. A shot that is cut short gives
    // everything back without firing it.
    s.seconds(3);
    EXPECT_EQ(s.ends, 0);
}

TEST(CameraFocus, TheEndOfAShotLeavesTheControlsToAConversationThatHoldsThem) {
    FocusShot s;
    s.focus->Focus();
    // The conversation starts in the middle of the shot, so both want the controls locked when the
    // shot ends at 3 s.
    s.seconds(1.5f);
    SceneObject& talk = s.e.instantiateEmpty("Talk");
    auto& conversation = talk.addComponent<DialogAction>();
    conversation.Dialogues.resize(1);
    conversation.Dialogues[0].dialoague = "Over here, Guardian!";
    conversation.RunDialog();
    ASSERT_NE(GameManager::instance->conversationManager->runningConversation(), nullptr);
    s.seconds(2);
    EXPECT_EQ(s.ends, 1);
    EXPECT_FALSE(s.camera->object().activeSelf());
    EXPECT_TRUE(s.controlsLocked()) << "the conversation still has them";
}

TEST(CameraFocus, TheEndOfAShotLeavesTheControlsToACutsceneThatPlays) {
    FocusShot s;
    TimelineManager& cutscenes = *GameManager::instance->timelineManager;
    // The list is replaced by a single entry, so index 0 below is certain to be this cutscene.
    cutscenes.timelineAssets = {TimelineRef{s.e.assets().get<TimelineAsset>("SandboxFlyover"), {}}};
    s.focus->Focus();
    s.seconds(1.5f);
    cutscenes.PlayCutScene(0);
    s.seconds(2);
    // The cutscene must still be playing at this point, or the locked controls would prove nothing
    // about it.
    ASSERT_EQ(cutscenes.playableDirector->state(), PlayState::Playing);
    EXPECT_EQ(s.ends, 1);
    EXPECT_TRUE(s.controlsLocked());
}

TEST(CameraFocus, WithoutAGameManagerItStillShowsItsCamera) {
    TestEngine e;
    SceneObject& o = e.instantiateEmpty("Focus");
    SceneObject& shot = e.instantiateEmpty("Shot", &o.transform());
    shot.setActive(false);
    auto& focus = o.addComponent<CameraFocus>();
    focus.VirtualCamera = &shot.addComponent<VirtualCamera>();
    focus.focusEndDelay = 1;
    // With no camera manager set, the focus starts by itself after 2 s, and 130 frames is a little
    // more than that. The 200 frames that follow cover the blend and the 1 s hold.
    e.frames(130);
    EXPECT_TRUE(shot.activeSelf());
    e.frames(200);
    EXPECT_FALSE(shot.activeSelf());
}

TEST(CameraFocus, TheGameplayCamerasSitBelowTheFocusPriority) {
    FocusShot s;
    CameraManager& cameras = *GameManager::instance->cameraManager;
    // The comparison is strict because a gameplay camera of equal priority would not be sure to
    // lose to the shot.
    EXPECT_LT(cameras.lockOnCamera->priority, CameraFocus::focusPriority);
    EXPECT_LT(cameras.aimCamera->priority, CameraFocus::focusPriority);
    EXPECT_LT(cameras.FreeLook->priority, CameraFocus::focusPriority);
}

}  // namespace
