// The Sandbox's workshop, played through the input layer only: the keyboard and pad sources, the on-screen
// controls and the UI's pointers, as the window feeds them.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "interaction/BombUI.h"
#include "interaction/Door.h"
#include "interaction/FillerButton.h"
#include "platform/input/EngineKeyboard.h"
#include "platform/input/GamepadSource.h"
#include "platform/input/InputSources.h"
#include "platform/input/TouchInput.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/ui/PointerDispatcher.h"
#include "platform/ui/Ui.h"
#include "support/GameEngine.h"
#include "ui/UIManager.h"

using namespace test;
using namespace game;

namespace {

constexpr Vec2 screen{1920, 1080};  // the HUD's own resolution: canvas units are pixels

struct Workshop : ::testing::Test {
    GameEngine e;
    TouchInput* input = nullptr;

    Workshop() {
        e.addRunSystems();
        input = e.system<TouchInput>();
        e.scenes().loadNow("Sandbox");
        e.at("Enemies").setActive(false);
        steps(1);
    }

    float dt() const { return e.time().fixedDeltaTime; }
    void steps(int n) { e.runFrames(n, dt()); }
    void seconds(float s) { steps(static_cast<int>(s / dt() + 0.5f)); }
    int stepUntil(const std::function<bool()>& done, float limitSeconds) {
        const int limit = static_cast<int>(limitSeconds / dt());
        for (int i = 1; i <= limit; ++i) {
            steps(1);
            if (done()) return i;
        }
        return -1;
    }
    SceneObject& at(std::string_view path) { return e.at(path); }
    template <class T> T& get(std::string_view path) { return e.get<T>(path); }
    Vec3 heroPosition() { return at("Hero").transform().position(); }
    void placeHero(Vec3 position, float yaw) {
        at("Hero").transform().setPositionAndRotation(position, math::euler({0, yaw, 0}));
        e.system<PhysicsWorld>()->syncTransforms();
    }
    // A key as the window delivers it: to the keyboard source and the engine's keyboard alike.
    void keyDown(KeyCode k) {
        input->source<KeyboardMouseSource>()->press(k);
        e.system<EngineKeyboard>()->press(k);
    }
    void keyUp(KeyCode k) {
        input->source<KeyboardMouseSource>()->release(k);
        e.system<EngineKeyboard>()->release(k);
    }
    void tap(KeyCode k) {
        keyDown(k);
        steps(1);
        keyUp(k);
        steps(1);
    }
    Vec2 hudPoint(std::string_view path) {
        const auto& r = get<RectTransform>(path);
        return r.anchorMin * screen + r.anchoredPosition;
    }
    PointerDispatcher& pointers() { return *e.system<PointerDispatcher>(); }
};

struct Source {
    const char* name;
    std::function<void(Workshop&, bool)> push;  // holds the hero's forward on or off
};

TEST_F(Workshop, WhileTheControlsAreOffTheHeroStandsWhateverPushesIt) {
    const Source sources[] = {
        {"keyboard", [](Workshop& w, bool on) { on ? w.keyDown(KeyCode::W) : w.keyUp(KeyCode::W); }},
        {"pad", [](Workshop& w, bool on) {
             w.input->source<GamepadSource>()->setStick(GamepadStick::Left, {0, on ? 1.0f : 0.0f});
         }},
        {"screen", [](Workshop& w, bool on) {
             const Vec2 stickTop = w.hudPoint("HUD/Canvas/Controls/PlayerControls/Stick") + Vec2(0, 150);
             on ? w.pointers().press(1, stickTop, screen) : w.pointers().release(1, stickTop, screen);
         }},
    };
    UIManager& hud = get<UIManager>("HUD");
    for (const Source& s : sources) {
        SCOPED_TRACE(s.name);
        placeHero({0, 0, -22}, 0);
        seconds(0.5f);
        Vec3 from = heroPosition();
        s.push(*this, true);
        seconds(1);
        EXPECT_GT(heroPosition().z - from.z, 0.3f) << "the push walks the hero";
        hud.OffControls(true);
        seconds(0.5f);  // the walk's own momentum runs out
        EXPECT_EQ(input->getAxis(Axis::Vertical), 0);
        from = heroPosition();
        tap(KeyCode::Space);  // no jump either
        seconds(1);
        EXPECT_LT(glm::length(heroPosition() - from), 0.05f);
        hud.OffControls(false);
        from = heroPosition();
        seconds(1);
        EXPECT_GT(heroPosition().z - from.z, 0.5f) << "the controls are back";
        s.push(*this, false);
        seconds(1);
    }
}

TEST_F(Workshop, WalkInHoldTheButtonToOpenTheDoorAndCutTheRightWireByKeyboard) {
    placeHero({15, 0, -8}, 90);
    seconds(0.5f);
    SceneObject& holdButton = at("HUD/Canvas/HoldButton");
    ASSERT_FALSE(holdButton.activeInHierarchy());

    keyDown(KeyCode::D);  // the camera looks along +Z, so right is +X: towards the door
    ASSERT_GT(stepUntil([&] { return holdButton.activeInHierarchy(); }, 4), 0) << "the door's zone shows the button";
    keyUp(KeyCode::D);
    seconds(0.5f);

    Door& door = get<Door>("Workshop/Door");
    const Vec2 button = hudPoint("HUD/Canvas/HoldButton");
    pointers().press(mousePointer, button, screen);
    seconds(2.9f);
    EXPECT_TRUE(holdButton.activeInHierarchy()) << "not full yet";
    seconds(0.2f);
    pointers().release(mousePointer, button, screen);
    EXPECT_FALSE(holdButton.activeInHierarchy()) << "the full bar hides the button";
    seconds(1.2f);
    EXPECT_FALSE(door.isClosed);

    BombUI& bomb = get<BombUI>("HUD/BombScreen");
    SceneObject& bombScreen = at("HUD/BombScreen/Screen");
    keyDown(KeyCode::D);
    ASSERT_GT(stepUntil([&] { return bombScreen.activeInHierarchy(); }, 8), 0) << "through the door to the bomb";
    EXPECT_TRUE(input->suspended());
    steps(1);
    keyUp(KeyCode::D);
    const Vec3 standing = heroPosition();
    seconds(0.5f);

    for (int i = 0; i <= static_cast<int>(bomb.currentWire); ++i) tap(KeyCode::RightArrow);
    tap(KeyCode::Return);
    EXPECT_FALSE(bombScreen.activeInHierarchy()) << "defused, the screen closes";
    EXPECT_FALSE(at("Workshop/Bomb Light").activeInHierarchy());
    EXPECT_FALSE(input->suspended());
    EXPECT_LT(glm::length(heroPosition() - standing), 0.6f) << "the arrows did not walk the hero";
}

TEST_F(Workshop, AfterAWrongWireTheUseButtonArmsTheBombAgain) {
    SceneObject& bombScreen = at("HUD/BombScreen/Screen");
    SceneObject& useButton = at("HUD/Canvas/TapButton");
    placeHero({26.5f, 0, -8}, 90);  // at the bench, inside the bomb's zone
    ASSERT_GT(stepUntil([&] { return bombScreen.activeInHierarchy(); }, 1), 0);
    EXPECT_FALSE(useButton.activeInHierarchy());
    const int wrong = (static_cast<int>(get<BombUI>("HUD/BombScreen").currentWire) + 1) % 3;
    for (int i = 0; i <= wrong; ++i) tap(KeyCode::RightArrow);
    tap(KeyCode::Return);
    EXPECT_FALSE(bombScreen.activeInHierarchy());
    EXPECT_TRUE(e.log().contains("Boom!"));
    ASSERT_TRUE(useButton.activeInHierarchy()) << "the outcome offers another go";
    tap(KeyCode::E);
    EXPECT_TRUE(bombScreen.activeInHierarchy());
    EXPECT_FALSE(useButton.activeInHierarchy());
    EXPECT_TRUE(input->suspended());
}

TEST_F(Workshop, TheDoorClosesItselfTenSecondsAfterOpeningAndTheButtonComesBack) {
    placeHero({19, 0, -8}, 90);  // in the door's zone, both sides of the door
    SceneObject& holdButton = at("HUD/Canvas/HoldButton");
    ASSERT_GT(stepUntil([&] { return holdButton.activeInHierarchy(); }, 1), 0);
    keyDown(KeyCode::E);
    seconds(3.1f);
    keyUp(KeyCode::E);
    Door& door = get<Door>("Workshop/Door");
    seconds(1.2f);
    ASSERT_FALSE(door.isClosed);
    seconds(7.5f);
    EXPECT_FALSE(door.isClosed);
    seconds(2.5f);
    EXPECT_TRUE(door.isClosed);
    EXPECT_TRUE(holdButton.activeInHierarchy()) << "standing in the zone, the button is offered again";
}

}  // namespace
