// The Gameplay HUD shows the on-screen controls to a player using touch and key hints to one using keys or a
// pad, the hints naming what the live bindings bind.
#include <gtest/gtest.h>

#include <algorithm>

#include "platform/input/GamepadSource.h"
#include "platform/input/InputSources.h"
#include "platform/input/TouchInput.h"
#include "platform/ui/Ui.h"
#include "support/GameEngine.h"
#include "ui/KeyHint.h"
#include "ui/TouchControlsDisplay.h"
#include "ui/UIManager.h"

using namespace test;
using namespace game;

namespace {

class DesktopHud : public ::testing::Test {
protected:
    GameEngine e;
    TouchInput* input = nullptr;

    DesktopHud() {
        e.addRunSystems();
        input = e.system<TouchInput>();
        e.scenes().loadNow("Gameplay");
        e.frames(2);
    }
    float touchAlpha() { return e.get<CanvasGroup>("HUD/Canvas/Controls/PlayerControls").alpha; }
    bool hintsShown() { return e.at("HUD/Canvas/KeyHints").activeInHierarchy(); }
    const std::string& hint(const char* name) {
        return e.get<Text>(std::string("HUD/Canvas/KeyHints/") + name + "/Label").text;
    }
    // The hints shown, bottom up, with the height each stands at.
    std::vector<std::pair<std::string, float>> column() {
        std::vector<std::pair<std::string, float>> out;
        const Transform& hints = e.at("HUD/Canvas/KeyHints").transform();
        for (int i = 0; i < hints.childCount(); ++i) {
            SceneObject& hint = hints.child(i)->object();
            if (hint.getComponent<Image>()->enabled())
                out.emplace_back(hint.name(), hint.getComponent<RectTransform>()->anchoredPosition.y);
        }
        std::sort(out.begin(), out.end(), [](auto& a, auto& b) { return a.second < b.second; });
        return out;
    }
    template <class Source> void tap(KeyCode key) {
        input->source<Source>()->press(key);
        e.frames(1);
        input->source<Source>()->release(key);
        e.frames(1);
    }
};

TEST_F(DesktopHud, TouchControlsHideAfterAKeyAndShowAfterATouch) {
    EXPECT_EQ(touchAlpha(), 0) << "a desktop game starts with the keyboard";
    EXPECT_TRUE(hintsShown());

    tap<VirtualControls>(KeyCode::Space);
    EXPECT_EQ(touchAlpha(), 1) << "after a touch on the jump button";
    EXPECT_FALSE(hintsShown());
    EXPECT_TRUE(e.get<CanvasGroup>("HUD/Canvas/Controls/PlayerControls").blocksRaycasts);

    tap<KeyboardMouseSource>(KeyCode::W);
    EXPECT_EQ(touchAlpha(), 0) << "after a key";
    EXPECT_TRUE(hintsShown());

    input->source<VirtualControls>()->setStick({0, 1});
    e.frames(1);
    EXPECT_EQ(touchAlpha(), 1) << "after a push on the on-screen stick";
    input->source<VirtualControls>()->setStick({0, 0});

    input->source<GamepadSource>()->press(GamepadButton::South);
    e.frames(1);
    EXPECT_EQ(touchAlpha(), 0) << "after a pad button";
}

TEST_F(DesktopHud, HintsNameTheBoundKeyOrPadButtonAndFollowARebinding) {
    EXPECT_EQ(hint("Jump"), "Space  Jump");
    EXPECT_EQ(hint("Punch"), "Home  Punch");
    EXPECT_EQ(hint("Beam"), "G  Beam");

    InputBindings rebound = input->bindings();
    rebound.find("jump")->keys = {KeyCode::J};
    rebound.find("jump")->buttons = {GamepadButton::RightTrigger};
    rebound.find("beam")->keys.clear();
    input->setBindings(rebound);
    e.frames(1);
    EXPECT_EQ(hint("Jump"), "J  Jump");
    EXPECT_EQ(hint("Beam"), "unbound  Beam");

    input->source<GamepadSource>()->press(GamepadButton::East);
    e.frames(1);
    EXPECT_EQ(hint("Jump"), "RightTrigger  Jump") << "a pad player reads the pad's buttons";
    EXPECT_EQ(hint("Fly"), "East  Fly");
}

TEST_F(DesktopHud, AHintHidesWithTheButtonItStandsFor) {
    e.at("HUD/Canvas/Controls/PlayerControls/Jump").setActive(false);
    e.frames(1);
    EXPECT_FALSE(e.get<Text>("HUD/Canvas/KeyHints/Jump/Label").enabled());
    EXPECT_TRUE(e.get<Text>("HUD/Canvas/KeyHints/Punch/Label").enabled());
    e.at("HUD/Canvas/Controls/PlayerControls/Jump").setActive(true);
    e.frames(1);
    EXPECT_TRUE(e.get<Text>("HUD/Canvas/KeyHints/Jump/Label").enabled());
}

// The hold and tap buttons the levels offer (a door, a car, the workshop's bomb) name the use binding on their
// face, like the hints: the key, or the pad's button while a pad plays.
TEST_F(DesktopHud, TheHoldAndTapButtonsNameTheUseBinding) {
    const auto face = [&](const char* button) -> const std::string& {
        return e.get<Text>(std::string("HUD/Canvas/") + button + "/Label").text;
    };
    e.at("HUD/Canvas/HoldButton").setActive(true);
    e.at("HUD/Canvas/TapButton").setActive(true);
    e.frames(1);
    EXPECT_EQ(face("HoldButton"), "E  Hold");
    EXPECT_EQ(face("TapButton"), "E  Use");

    InputBindings rebound = input->bindings();
    rebound.find("use")->keys = {KeyCode::Q};
    input->setBindings(rebound);
    e.frames(1);
    EXPECT_EQ(face("HoldButton"), "Q  Hold");
    input->source<GamepadSource>()->press(GamepadButton::East);
    e.frames(1);
    EXPECT_EQ(face("TapButton"), "Back  Use");
}

// The Fire button shows only while the hero aims, and its hint with it.
TEST_F(DesktopHud, TheFireHintShowsWithTheFireButtonWhileAiming) {
    EXPECT_FALSE(e.get<Text>("HUD/Canvas/KeyHints/Fire/Label").enabled()) << "not aiming";
    e.at("HUD/Canvas/Controls/PlayerControls/Shoot").setActive(true);
    e.frames(1);
    EXPECT_TRUE(e.get<Text>("HUD/Canvas/KeyHints/Fire/Label").enabled());
    EXPECT_EQ(hint("Fire"), "R  Fire");
    input->source<GamepadSource>()->press(GamepadButton::East);
    e.frames(1);
    EXPECT_EQ(hint("Fire"), "RightTrigger  Fire");
}

// The HUD's modes hide buttons, and their hints with them: the hints left close up from the bottom, one row
// apart, rather than keeping the hidden ones' rows empty.
TEST_F(DesktopHud, TheShownHintsPackFromTheBottomWithoutGaps) {
    UIManager& hud = e.get<UIManager>("HUD");
    using Column = std::vector<std::pair<std::string, float>>;
    hud.RestrictMeleeMode(false);
    hud.RestrictRangedMode(false);
    hud.EnableAimMode(false);
    e.frames(1);
    EXPECT_EQ(column(), (Column{{"Beam", 40}, {"Fly", 98}, {"Sprint", 156}, {"Punch", 214}, {"Jump", 272}}))
        << "on foot, melee allowed: no aim";

    hud.RestrictRangedMode(true);
    hud.EnableAimMode(true);
    e.at("HUD/Canvas/Controls/PlayerControls/Shoot").setActive(true);
    e.frames(1);
    EXPECT_EQ(column(), (Column{{"Beam", 40}, {"Aim", 98}, {"Fire", 156}})) << "aiming";

    hud.EnableAimMode(false);
    e.at("HUD/Canvas/Controls/PlayerControls/Shoot").setActive(false);
    hud.EnableFlyMode(true);
    e.frames(1);
    EXPECT_EQ(column(), (Column{{"Beam", 40}, {"Fly", 98}, {"Sprint", 156}})) << "flying";
}

// The hints name keys that do nothing while the controls are taken away, as a camera shot or a cutscene does.
TEST_F(DesktopHud, HintsHideWhileTheControlsAreTaken) {
    UIManager& hud = e.get<UIManager>("HUD");
    hud.OffControls(true);
    e.frames(1);
    EXPECT_FALSE(hintsShown());
    hud.OffControls(false);
    e.frames(1);
    EXPECT_TRUE(hintsShown());
}

// The hints stand in the bottom right, where the dialogue panel and the subtitle line show: they give way to
// both, and come back when they close.
TEST_F(DesktopHud, HintsGiveWayToTheDialoguePanelAndTheSubtitles) {
    for (const char* cover : {"HUD/StoryCanvas/Dialogue", "HUD/StoryCanvas/Subtitle"}) {
        SCOPED_TRACE(cover);
        e.at(cover).setActive(true);
        e.frames(1);
        EXPECT_FALSE(hintsShown());
        tap<KeyboardMouseSource>(KeyCode::W);
        EXPECT_FALSE(hintsShown()) << "a key pressed while it shows";
        e.at(cover).setActive(false);
        e.frames(1);
        EXPECT_TRUE(hintsShown());
    }
}

// At the wheel or on the bike the column names the vehicle's keys instead of the hero's, packed from the
// bottom: the car's panel comes over the on-foot one (which stays on), the bike's replaces it.
TEST_F(DesktopHud, DrivingOrRidingTheHintsNameTheVehiclesKeys) {
    using Column = std::vector<std::pair<std::string, float>>;
    UIManager& hud = e.get<UIManager>("HUD");
    hud.carControls(true);
    e.frames(1);
    EXPECT_EQ(column(), (Column{{"CarExit", 40}, {"CarBrake", 98}, {"CarReverse", 156}, {"CarDrive", 214}}));
    EXPECT_EQ(hint("CarDrive"), "W  Drive");
    EXPECT_EQ(hint("CarReverse"), "S  Reverse");
    EXPECT_EQ(hint("CarBrake"), "Space  Brake") << "the brake is the jump binding's key";
    EXPECT_EQ(hint("CarExit"), "E  Exit");
    hud.carControls(false);
    hud.bikeControls(true);
    e.frames(1);
    EXPECT_EQ(column(), (Column{{"BikeExit", 40}, {"BikeBrake", 98}, {"BikeReverse", 156}, {"BikeDrive", 214}}));
    EXPECT_EQ(hint("BikeDrive"), "W  Ride");

    InputBindings rebound = input->bindings();
    rebound.find("jump")->keys = {KeyCode::B};
    rebound.find("moveForward")->keys = {KeyCode::I};
    input->setBindings(rebound);
    e.frames(1);
    EXPECT_EQ(hint("BikeBrake"), "B  Brake");
    EXPECT_EQ(hint("BikeDrive"), "I  Ride");
    EXPECT_EQ(hint("BikeExit"), "E  Exit");
    rebound.find("use")->keys = {KeyCode::Q};
    rebound.find("use")->buttons = {GamepadButton::RightStick};
    input->setBindings(rebound);
    e.frames(1);
    EXPECT_EQ(hint("BikeExit"), "Q  Exit");

    input->source<GamepadSource>()->press(GamepadButton::East);
    e.frames(1);
    EXPECT_EQ(hint("BikeBrake"), "South  Brake");
    EXPECT_EQ(hint("BikeExit"), "RightStick  Exit");
    EXPECT_EQ(hint("BikeDrive"), "LeftStickUp  Ride") << "the stick rides, not the D-pad's button";
    EXPECT_EQ(hint("BikeReverse"), "LeftStickDown  Reverse");
    rebound.moveStick = GamepadStick::Right;
    input->setBindings(rebound);
    e.frames(1);
    EXPECT_EQ(hint("BikeDrive"), "RightStickUp  Ride");
}

}  // namespace
