// Menu navigation from the keyboard and the pad: the edges MenuInput reports, and a panel's buttons chosen and
// clicked with them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/input/EngineKeyboard.h"
#include "platform/input/GamepadSource.h"
#include "platform/input/MenuInput.h"
#include "platform/input/TouchInput.h"
#include "platform/ui/MenuNavigator.h"
#include "platform/ui/Ui.h"
#include "support/Probe.h"

using namespace test;

namespace {

// Checks menu control in two layers: MenuInput turning keys, pad buttons and the stick into
// pressed, held and released, and MenuNavigator using those to choose and click the items of a
// panel. Menus supplies an engine with the input systems, and ButtonPanel builds a column of
// buttons on top of it. Menu is a separate fixture with mixed controls and no pad. Input is set on
// the devices first and takes effect when frames run, so the checks come after a frame.
struct Menus : TestEngine {
    TouchInput& touch = addSystem<TouchInput>();
    GamepadSource& pad = touch.addSource<GamepadSource>();
    EngineKeyboard& keyboard = addSystem<EngineKeyboard>();
    MenuInput& menu = addSystem<MenuInput>();

    // The key gets one frame down and one frame up. Without the second frame, two taps of the same
    // key in a row would show no release between them.
    void tap(KeyCode k) {
        keyboard.press(k);
        frames(1);
        keyboard.release(k);
        frames(1);
    }
};

TEST(MenuInput, KeysPadButtonsAndTheStickPastHalfWayEachGiveOneEdge) {
    struct Case {
        const char* name;
        MenuAction action;
        // True starts the input and false ends it. For the stick, ending means dropping below the
        // threshold, not returning to the centre.
        std::function<void(Menus&, bool)> hold;
    };
    // The stick case goes from -0.8 to -0.4 on y, so it must count as held at the first value and
    // as released at the second although it is still deflected. Its x stays at 0.1 throughout.
    const Case cases[] = {
        {"Up arrow", MenuAction::Up, [](Menus& m, bool on) { on ? m.keyboard.press(KeyCode::UpArrow) : m.keyboard.release(KeyCode::UpArrow); }},
        {"Return", MenuAction::Confirm, [](Menus& m, bool on) { on ? m.keyboard.press(KeyCode::Return) : m.keyboard.release(KeyCode::Return); }},
        {"Space", MenuAction::Confirm, [](Menus& m, bool on) { on ? m.keyboard.press(KeyCode::Space) : m.keyboard.release(KeyCode::Space); }},
        {"D-pad left", MenuAction::Left, [](Menus& m, bool on) { on ? m.pad.press(GamepadButton::DPadLeft) : m.pad.release(GamepadButton::DPadLeft); }},
        {"South", MenuAction::Confirm, [](Menus& m, bool on) { on ? m.pad.press(GamepadButton::South) : m.pad.release(GamepadButton::South); }},
        {"Escape", MenuAction::Back, [](Menus& m, bool on) { on ? m.keyboard.press(KeyCode::Escape) : m.keyboard.release(KeyCode::Escape); }},
        {"Start", MenuAction::Back, [](Menus& m, bool on) { on ? m.pad.press(GamepadButton::Start) : m.pad.release(GamepadButton::Start); }},
        {"East", MenuAction::Back, [](Menus& m, bool on) { on ? m.pad.press(GamepadButton::East) : m.pad.release(GamepadButton::East); }},
        {"stick down", MenuAction::Down, [](Menus& m, bool on) { m.pad.setStick(GamepadStick::Left, {0.1f, on ? -0.8f : -0.4f}); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new engine for each case, so nothing held or chosen in one case reaches the next.
        Menus m;
        m.frames(1);
        c.hold(m, true);
        m.frames(1);
        EXPECT_TRUE(m.menu.pressed(c.action));
        // Three frames later the input is still down: the edge has to be gone while the held state
        // remains.
        m.frames(3);
        EXPECT_FALSE(m.menu.pressed(c.action)) << "one edge per press";
        EXPECT_TRUE(m.menu.held(c.action));
        c.hold(m, false);
        m.frames(1);
        EXPECT_FALSE(m.menu.held(c.action));
        EXPECT_TRUE(m.menu.released(c.action));
    }
}

TEST(MenuInput, WorksWhileTheGamesControlsAreSuspended) {
    Menus m;
    // Suspending TouchInput silences the game's keys, yet the pad is one of its sources. MenuInput
    // therefore has to see the South button in spite of the suspension, or a paused game's menu
    // could not be confirmed with the pad.
    m.touch.setSuspended(true);
    m.pad.press(GamepadButton::South);
    m.frames(1);
    EXPECT_TRUE(m.menu.pressed(MenuAction::Confirm));
    EXPECT_FALSE(m.touch.getKey(KeyCode::Space)) << "the game's own jump stays off";
}

struct ButtonPanel : Menus {
    SceneObject& panel = instantiateEmpty("Panel");
    MenuNavigator* nav = nullptr;
    std::vector<Button*> buttons;
    std::vector<std::string> clicks;
    RectTransform* highlight = nullptr;

    // The panel stays inactive while it is put together, so the navigator already has its items
    // and highlight when it first becomes active. The frame at the end lets it make its first
    // choice before a test looks.
    explicit ButtonPanel(int count) {
        panel.setActive(false);
        SceneObject& frame = instantiateEmpty("Highlight", &panel.transform());
        highlight = &frame.addComponent<RectTransform>();
        for (int i = 0; i < count; ++i) {
            SceneObject& o = instantiateEmpty("Button" + std::to_string(i), &panel.transform());
            auto& rect = o.addComponent<RectTransform>();
            // Button i sits at y = -100 * i, so the highlight's position tells which button is
            // chosen: 0, -100 or -200.
            rect.anchoredPosition = {0, -100.0f * i};
            rect.sizeDelta = {300, 80};
            Button& b = o.addComponent<Button>();
            b.onClick.addListener([this, i] { clicks.push_back("Button" + std::to_string(i)); });
            buttons.push_back(&b);
        }
        nav = &panel.addComponent<MenuNavigator>();
        for (Button* b : buttons) nav->items.emplace_back(b);
        nav->highlight = highlight;
        panel.setActive(true);
        frames(1);
    }
};

TEST(MenuNavigator, ArrowsGoRoundTheButtonsThatReactAndConfirmClicksTheChosenOne) {
    ButtonPanel p(3);
    EXPECT_EQ(p.nav->chosen(), p.buttons[0]);
    EXPECT_EQ(p.highlight->anchoredPosition, Vec2(0, 0));
    // The highlight is 20 units larger than the button in both directions: 300 by 80 becomes 320
    // by 100.
    EXPECT_EQ(p.highlight->sizeDelta, Vec2(320, 100));
    p.buttons[1]->interactable = false;
    p.tap(KeyCode::DownArrow);
    EXPECT_EQ(p.nav->chosen(), p.buttons[2]) << "passes over the button that does not react";
    EXPECT_EQ(p.highlight->anchoredPosition, Vec2(0, -200));
    // Right moves forward like Down does. From index 2, the last, it wraps to index 0.
    p.tap(KeyCode::RightArrow);
    EXPECT_EQ(p.nav->chosen(), p.buttons[0]) << "round to the first";
    // Up from index 0 wraps backwards to index 2, so the Return that follows has to click Button2
    // and nothing else.
    p.tap(KeyCode::UpArrow);
    p.tap(KeyCode::Return);
    EXPECT_EQ(p.clicks, std::vector<std::string>{"Button2"});
}

TEST(MenuNavigator, ShowingThePanelAgainChoosesTheFirstAndNoReactingButtonHidesTheHighlight) {
    ButtonPanel p(2);
    // Moving to the second button first makes the reset visible; otherwise index 0 could simply be
    // the choice that was never changed.
    p.tap(KeyCode::DownArrow);
    ASSERT_EQ(p.nav->chosen(), p.buttons[1]);
    p.panel.setActive(false);
    p.panel.setActive(true);
    p.frames(1);
    EXPECT_EQ(p.nav->chosen(), p.buttons[0]);
    for (Button* b : p.buttons) b->interactable = false;
    // The tap serves two checks: its frames let the navigator notice that no button reacts, and
    // its Return must not reach the button chosen before.
    p.tap(KeyCode::Return);
    EXPECT_EQ(p.nav->chosen(), nullptr);
    EXPECT_FALSE(p.highlight->object().activeSelf());
    EXPECT_TRUE(p.clicks.empty());
}

// A menu of a button, a locked button, a slider, a toggle and a button.
struct Menu : ::testing::Test {
    TestEngine e;
    EngineKeyboard& keys = e.addSystem<EngineKeyboard>();
    MenuInput& input = e.addSystem<MenuInput>();
    SceneObject& root = e.instantiateEmpty("Menu");
    // Index 0 counts the clicks on play, index 1 those on quit.
    int clicks[2] = {0, 0};
    Button* play = nullptr;
    Slider* volume = nullptr;
    Toggle* mute = nullptr;
    Button* quit = nullptr;
    Button* locked = nullptr;
    RectTransform* highlight = nullptr;
    MenuNavigator* nav = nullptr;

    // Makes a child of root at height y and returns the component of type T, which is added after
    // the RectTransform.
    template <class T> T& item(const char* name, float y) {
        SceneObject& o = e.instantiateEmpty(name, &root.transform());
        o.addComponent<RectTransform>().anchoredPosition = {0, y};
        return o.addComponent<T>();
    }
    // Here root is active from the start, unlike the panel in ButtonPanel. The navigator gets its
    // items after it is added but before the first frame runs.
    Menu() {
        play = &item<Button>("Play", 100);
        play->onClick.addListener([this] { ++clicks[0]; });
        locked = &item<Button>("Locked", 50);
        locked->interactable = false;
        volume = &item<Slider>("Volume", 0);
        mute = &item<Toggle>("Mute", -50);
        quit = &item<Button>("Quit", -100);
        quit->onClick.addListener([this] { ++clicks[1]; });
        highlight = &e.instantiateEmpty("Highlight", &root.transform()).addComponent<RectTransform>();
        nav = &root.addComponent<MenuNavigator>();
        // The order here sets the indices that Select takes: play 0, locked 1, volume 2, mute 3,
        // quit 4. The explicit list type is needed because the pointers have different types and
        // are stored as their common base, Selectable.
        for (Selectable* s : std::initializer_list<Selectable*>{play, locked, volume, mute, quit}) nav->items.emplace_back(s);
        nav->highlight = highlight;
        e.frames(1);
    }
    void tap(KeyCode key) {
        keys.press(key);
        e.frames(1);
        keys.release(key);
        e.frames(1);
    }
    void confirm() { tap(KeyCode::Return); }
};

TEST_F(Menu, ConfirmClicksLeftAndRightChangeSlidersAndToggles) {
    confirm();
    EXPECT_EQ(clicks[0], 1);
    // Index 2 is the slider. It starts at 0 and moves by 0.1 a tap, so two to the right give 0.2
    // and one back gives 0.1.
    nav->Select(2);
    tap(KeyCode::RightArrow);
    tap(KeyCode::RightArrow);
    EXPECT_FLOAT_EQ(volume->value(), 0.2f);
    tap(KeyCode::LeftArrow);
    EXPECT_FLOAT_EQ(volume->value(), 0.1f);
    nav->Select(3);
    confirm();
    EXPECT_TRUE(mute->isOn());
    // On a toggle, Right flips the value as confirm does: confirm has just switched it on, and
    // this switches it off.
    tap(KeyCode::RightArrow);
    EXPECT_FALSE(mute->isOn());
}

TEST_F(Menu, TheMenuShownLastTakesTheKeys) {
    SceneObject& over = e.instantiateEmpty("Over");
    // Going through object() leads back from the RectTransform to its owner, so the button lands
    // on the same object.
    auto& button = over.addComponent<RectTransform>().object().addComponent<Button>();
    int overClicks = 0;
    button.onClick.addListener([&] { ++overClicks; });
    // This navigator comes into being after the fixture's and has no highlight, which it must
    // manage without. Both menus are active from here on.
    over.addComponent<MenuNavigator>().items.emplace_back(&button);
    e.frames(1);
    confirm();
    EXPECT_EQ(overClicks, 1);
    EXPECT_EQ(clicks[0], 0);
    // With the later menu off, the keys go back to the one beneath, whose first item, play, is
    // still chosen. Its count of 0 just above shows that the earlier confirm did not reach both
    // menus.
    over.setActive(false);
    confirm();
    EXPECT_EQ(clicks[0], 1);
}

}  // namespace
