/*
 * Builds a HUD by hand and drives its manager through panels, button modes, fades and the loading
 * screen. The fixture creates the objects, stores them in the manager's fields, then calls Init
 * and runs one frame, so its tests start from a HUD that is already set up. Plain switches are
 * checked straight after the call, while timed effects are followed by stepping frames at sixty a
 * second. Two clocks matter here: control fading follows scaled time, but the wait before a load
 * follows real time.
 */
#include <gtest/gtest.h>

#include "platform/ui/Ui.h"
#include "support/Probe.h"
#include "ui/UIManager.h"

using namespace test;
using game::UIManager;

namespace {

// A HUD with every object the manager refers to, each a child of the HUD root.
struct HudFixture : ::testing::Test {
    // The order of these members matters: the HUD root is made by the engine and the manager is
    // added to the root, so each must be declared after the one it needs.
    TestEngine e;
    SceneObject& root = e.instantiateEmpty("HUD");
    UIManager& ui = root.addComponent<UIManager>();

    // Creates the object and points the manager's field at it in one step. Without a parent it
    // goes under the HUD root, and the result lets the caller hide it or add components.
    SceneObject& add(const char* name, Ref<SceneObject>& field, Transform* parent = nullptr) {
        SceneObject& o = e.instantiateEmpty(name, parent ? parent : &root.transform());
        field = &o;
        return o;
    }

    HudFixture() {
        // The canvas starts hidden so that a test can see Init show it. It must also exist before
        // the controls below, which are parented through the field just filled.
        add("Canvas", ui.canvas).setActive(false);
        add("BehaviourCanvas", ui.behaviourCanvas).setActive(false);
        SceneObject& controls = add("PlayerControls", ui.PlayerControls, &ui.canvas->transform());
        ui.canvasGroup = &controls.addComponent<CanvasGroup>();
        add("BikeControls", ui.BikeControls, &ui.canvas->transform());
        add("CarControls", ui.CarControls, &ui.canvas->transform());
        SceneObject& fading = add("FadingPanel", ui.FadingPanel);
        fading.addComponent<Image>().color = {0, 0, 0, 0};
        fading.setActive(false);
        SceneObject& loading = add("LoadingScreen", ui.LoadingScreen, &ui.behaviourCanvas->transform());
        // The order of these three children is fixed: loadingSlider() and loadingText() find the
        // bar and the percentage by index, 1 and 2. The bar starts at 0.7 so that a reset to 0 can
        // be seen.
        e.instantiateEmpty("Background", &loading.transform());
        e.instantiateEmpty("Bar", &loading.transform()).addComponent<Slider>().setValue(0.7f);
        e.instantiateEmpty("Percent", &loading.transform()).addComponent<Text>();
        loading.setActive(false);
        add("CompletePanel", ui.ObjectiveCompletePanel, &ui.behaviourCanvas->transform()).setActive(false);
        add("FailPanel", ui.ObjectiveFailPanel, &ui.behaviourCanvas->transform()).setActive(false);
        for (const char* name : {"CashA", "CashB"})
            ui.cash.emplace_back(&e.instantiateEmpty(name, &ui.canvas->transform()).addComponent<Text>());
        for (auto [name, field] : buttons()) add(name, *field, &controls.transform());
        ui.healthBarFill = &e.instantiateEmpty("HealthFill", &ui.canvas->transform()).addComponent<Image>();
        // Init runs only when all the fields are filled, as it switches panels and looks up the
        // fade image through them.
        ui.Init();
        e.frames(1);
    }

    // Yields pointers to the manager's fields rather than to the objects, so the same list serves
    // the constructor to fill them and the tests to read them.
    std::vector<std::pair<const char*, Ref<SceneObject>*>> buttons() {
        return {{"Aim", &ui.aimButton},       {"Punch", &ui.punchButton}, {"Fly", &ui.flyButton},
                {"Sprint", &ui.sprintButton}, {"Jump", &ui.jumpButton},   {"Crosshair", &ui.crosshair}};
    }
    Slider& loadingSlider() { return *ui.LoadingScreen->transform().child(1)->object().getComponent<Slider>(); }
    Text& loadingText() { return *ui.LoadingScreen->transform().child(2)->object().getComponent<Text>(); }
};

// Survives scene loads and notes each new text of a label, after the frame's routines have run.
struct LabelWatcher : Component {
    Ref<Text> label;
    std::vector<std::string> texts;
    std::int64_t firstFrame = 0;
    void lateUpdate() override {
        // Empty and repeated texts are skipped, so the list holds changes only. The label goes
        // away with its scene, hence the check on the reference first.
        if (!label || label->text.empty() || (!texts.empty() && texts.back() == label->text)) return;
        if (texts.empty()) firstFrame = time().frameCount;
        texts.push_back(label->text);
    }
};

TEST_F(HudFixture, InitShowsTheCanvasHidesTheVehiclePanelsAndFindsTheFadeImage) {
    EXPECT_TRUE(ui.canvas->activeSelf());
    EXPECT_FALSE(ui.CarControls->activeSelf());
    EXPECT_FALSE(ui.BikeControls->activeSelf());
    EXPECT_TRUE(ui.PlayerControls->activeSelf());
    EXPECT_EQ(ui.FadeImage.get(), ui.FadingPanel->getComponent<Image>());
}

TEST_F(HudFixture, BikePanelSwapsWithTheOnFootPanelButTheCarPanelDoesNot) {
    ui.bikeControls(true);
    EXPECT_TRUE(ui.BikeControls->activeSelf());
    EXPECT_FALSE(ui.PlayerControls->activeSelf());
    ui.bikeControls(false);
    EXPECT_FALSE(ui.BikeControls->activeSelf());
    EXPECT_TRUE(ui.PlayerControls->activeSelf());
    ui.carControls(true);
    EXPECT_TRUE(ui.CarControls->activeSelf());
    EXPECT_TRUE(ui.PlayerControls->activeSelf());
    ui.carControls(false);
    EXPECT_FALSE(ui.CarControls->activeSelf());
}

TEST_F(HudFixture, OffControlsStopsTouchesAtOnceAndFadesOverOneSecond) {
    // The button sits below the object with the canvas group, so switching the group off must stop
    // its clicks as well.
    Button& jump = ui.jumpButton->addComponent<Button>();
    int jumps = 0;
    jump.onClick.addListener([&] { ++jumps; });
    ui.OffControls(true);
    EXPECT_TRUE(ui.fadeState);
    EXPECT_FALSE(ui.canvasGroup->interactable);
    EXPECT_FALSE(ui.canvasGroup->blocksRaycasts);
    EXPECT_FLOAT_EQ(ui.canvasGroup->alpha, 1.0f);
    jump.click();
    EXPECT_EQ(jumps, 0);
    // Half of the second gives half the alpha. The 31 frames after it run just past the end, where
    // alpha must rest at exactly 0.
    e.frames(30);
    EXPECT_NEAR(ui.canvasGroup->alpha, 0.5f, 0.01f);
    e.frames(31);
    EXPECT_FLOAT_EQ(ui.canvasGroup->alpha, 0.0f);

    ui.OffControls(false);
    EXPECT_TRUE(ui.canvasGroup->interactable);
    EXPECT_TRUE(ui.canvasGroup->blocksRaycasts);
    jump.click();
    EXPECT_EQ(jumps, 1);
    e.frames(61);
    EXPECT_FLOAT_EQ(ui.canvasGroup->alpha, 1.0f);
}

TEST_F(HudFixture, ControlFadingFollowsScaledTimeAndSkipsAMissingGroup) {
    e.time().timeScale = 0.5f;
    ui.OffControls(true);
    // Sixty frames at half speed are only half a second of scaled time, so the fade is halfway.
    e.frames(60);
    EXPECT_NEAR(ui.canvasGroup->alpha, 0.5f, 0.01f);
    ui.canvasGroup = nullptr;
    ui.OffControls(false);
    EXPECT_FALSE(ui.fadeState);
    // With the group gone, these frames give a fade routine the chance to run and trip over the
    // null reference.
    e.frames(5);
}

TEST_F(HudFixture, ModeButtonsSetOnlyTheirOwnButtons) {
    using Op = void (UIManager::*)(bool);
    struct Case {
        const char* name;
        Op op;
        bool val;
        std::vector<std::pair<const char*, bool>> changed;  // everything else keeps its state
    };
    const std::vector<Case> cases = {
        {"aim on", &UIManager::EnableAimMode, true,
         {{"Crosshair", true}, {"Punch", false}, {"Jump", false}, {"Sprint", false}, {"Fly", false}}},
        {"aim off", &UIManager::EnableAimMode, false,
         {{"Crosshair", false}, {"Punch", true}, {"Jump", true}, {"Sprint", true}, {"Fly", true}}},
        {"fly on", &UIManager::EnableFlyMode, true, {{"Punch", false}, {"Jump", false}, {"Aim", false}}},
        {"fly off", &UIManager::EnableFlyMode, false, {{"Punch", true}, {"Jump", true}, {"Aim", true}}},
        {"melee only", &UIManager::RestrictMeleeMode, true, {{"Punch", true}, {"Aim", false}}},
        {"melee only off", &UIManager::RestrictMeleeMode, false, {{"Punch", false}, {"Aim", true}}},
        {"ranged only", &UIManager::RestrictRangedMode, true, {{"Aim", true}, {"Punch", false}}},
        {"ground only", &UIManager::RestrictGroundMode, true, {{"Fly", false}}},
        {"ground only off", &UIManager::RestrictGroundMode, false, {{"Fly", true}}},
    };
    UIManager& hud = ui;  // GCC 12's sanitizer misreads a member-pointer call on the fixture's reference member
    // Each mode runs from both starting states, because a button wrongly hidden would go unnoticed
    // if it was hidden already, and likewise for one wrongly shown.
    for (const Case& c : cases)
        for (bool before : {false, true}) {
            SCOPED_TRACE(std::string(c.name) + (before ? ", all shown before" : ", all hidden before"));
            for (auto [name, field] : buttons()) (*field)->setActive(before);
            (hud.*c.op)(c.val);
            for (auto [name, field] : buttons()) {
                bool expected = before;
                // Compared as strings, since == on two char pointers would compare addresses.
                for (auto [changedName, state] : c.changed)
                    if (std::string(changedName) == name) expected = state;
                EXPECT_EQ((*field)->activeSelf(), expected) << name;
            }
        }
}

TEST_F(HudFixture, CashLabelsAndHealthBar) {
    ui.CashUpdate(1250);
    EXPECT_EQ(ui.cash[0]->text, "1250");
    EXPECT_EQ(ui.cash[1]->text, "1250");
    ui.CashUpdate(-40);
    EXPECT_EQ(ui.cash[1]->text, "-40");
    ui.SetHeathBarFill(0.25f);
    EXPECT_FLOAT_EQ(ui.healthBarFill->fillAmount, 0.25f);
}

TEST(LoadingProgress, SliderAndLabelForAProgressValue) {
    struct Case {
        float progress;
        float slider;
        const char* label;
    };
    // Progress is divided by 0.9, so 0.45 gives 0.5 and "50%", and 0.6 rounds up to "67%". A
    // progress of 1.0 gives 1.11: the slider stops at 1, but the label is not limited and reads
    // "111%".
    for (const Case& c : {Case{0.0f, 0.0f, "0%"}, Case{0.3f, 1.0f / 3.0f, "33%"}, Case{0.45f, 0.5f, "50%"},
                          Case{0.6f, 2.0f / 3.0f, "67%"}, Case{0.9f, 1.0f, "100%"}, Case{1.0f, 1.0f, "111%"}}) {
        SCOPED_TRACE(c.progress);
        EXPECT_NEAR(game::loadingSliderValue(c.progress), c.slider, 1e-6f);
        EXPECT_EQ(game::loadingLabel(c.progress), c.label);
    }
}

TEST_F(HudFixture, LoadingWaitsTwoRealSecondsEvenWhenTheClockIsNearlyStopped) {
    e.time().timeScale = 0.001f;  // as the end-of-level panels leave it
    ui.Loading("Second");
    EXPECT_FALSE(ui.crosshair->activeSelf());
    EXPECT_TRUE(ui.behaviourCanvas->activeSelf());
    EXPECT_TRUE(ui.LoadingScreen->activeSelf());
    EXPECT_FLOAT_EQ(loadingSlider().value(), 0.0f);

    SceneObject& watching = e.instantiateEmpty("Watcher");
    // The load destroys the HUD's scene, so the watcher has to outlive it to keep the texts for
    // the checks below.
    watching.dontDestroyOnLoad();
    LabelWatcher& watcher = watching.addComponent<LabelWatcher>();
    watcher.label = &loadingText();
    const std::int64_t calledAt = e.time().frameCount;
    // A Ref turns false once its object is destroyed, so it can still be asked after the load,
    // when the fixture's plain reference to the manager no longer can.
    Ref<UIManager> hud(&ui);
    // On the slowed clock 130 frames are about two thousandths of a second, so a wait in scaled
    // time would not end here. In real time it ends near frame 120.
    e.frames(130);
    EXPECT_GE(watcher.firstFrame - calledAt, 119);
    EXPECT_LE(watcher.firstFrame - calledAt, 121);
    EXPECT_EQ(watcher.texts, (std::vector<std::string>{"0%", "33%", "100%"}));
    EXPECT_FALSE(hud);  // the new scene replaced the HUD
    EXPECT_EQ(e.activeScene().name(), "Second");
}

TEST_F(HudFixture, FadeDarkensHoldsForASecondAndClears) {
    ui.Fading(0.5f);
    EXPECT_TRUE(ui.FadingPanel->activeSelf());
    EXPECT_TRUE(ui.fadeState);
    EXPECT_FALSE(ui.canvasGroup->interactable);

    Image& image = *ui.FadeImage;
    // Zero means not seen yet, which is why frames count from 1. Each stage is looked for only
    // after the one before it, and the loop ends once the panel goes off.
    int darkAt = 0, clearingAt = 0, clearAt = 0, panelOffAt = 0;
    for (int frame = 1; frame <= 200 && !panelOffAt; ++frame) {
        e.frames(1);
        const float a = image.color.a;
        // The alpha is expected to overshoot its limits: above 1 marks full darkness, and below 0
        // marks the end of clearing.
        if (!darkAt && a > 1) darkAt = frame;
        if (darkAt && !clearingAt && a <= 1) clearingAt = frame;
        if (clearingAt && !clearAt && a < 0) clearAt = frame;
        if (!ui.FadingPanel->activeSelf()) panelOffAt = frame;
    }
    EXPECT_NEAR(darkAt, 29, 2);                // about half a second to dark
    EXPECT_NEAR(clearingAt - darkAt, 61, 2);   // one second dark
    EXPECT_NEAR(clearAt - clearingAt, 30, 2);  // about half a second to clear
    // The panel stays on for the frame in which alpha drops below 0 and goes off in the next.
    EXPECT_EQ(panelOffAt, clearAt + 1);
    EXPECT_FALSE(ui.fadeState);
    EXPECT_TRUE(ui.canvasGroup->interactable);
    EXPECT_EQ(image.color.r, 0.0f);
}

TEST_F(HudFixture, FadeWithoutALengthDoesNothing) {
    for (float length : {0.0f, -1.0f}) {
        ui.Fading(length);
        // Two seconds, about as long as the whole half-second fade takes with its hold, so a fade
        // that did start would show.
        e.frames(120);
        EXPECT_FALSE(ui.FadingPanel->activeSelf());
        EXPECT_FALSE(ui.fadeState);
        EXPECT_EQ(ui.FadeImage->color.a, 0.0f);
    }
}

}  // namespace
