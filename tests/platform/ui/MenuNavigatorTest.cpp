#include <gtest/gtest.h>

#include "platform/input/EngineKeyboard.h"
#include "platform/input/MenuInput.h"
#include "platform/ui/MenuNavigator.h"
#include "platform/ui/Ui.h"
#include "support/Probe.h"

using namespace test;

namespace {

struct Menu : ::testing::Test {
    TestEngine e;
    EngineKeyboard& keys = e.addSystem<EngineKeyboard>();
    MenuInput& input = e.addSystem<MenuInput>();
    SceneObject& root = e.instantiateEmpty("Menu");
    int clicks[2] = {0, 0};
    Button* play = nullptr;
    Slider* volume = nullptr;
    Toggle* mute = nullptr;
    Button* quit = nullptr;
    Button* locked = nullptr;
    RectTransform* highlight = nullptr;
    MenuNavigator* nav = nullptr;

    template <class T> T& item(const char* name, float y) {
        SceneObject& o = e.instantiateEmpty(name, &root.transform());
        o.addComponent<RectTransform>().anchoredPosition = {0, y};
        return o.addComponent<T>();
    }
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

TEST_F(Menu, UpAndDownChoosePassingOverWhatCannotBeChosen) {
    EXPECT_EQ(nav->selected(), 0);
    EXPECT_EQ(highlight->anchoredPosition.y, 100);
    tap(KeyCode::DownArrow);
    EXPECT_EQ(nav->selected(), 2) << "the locked button is passed over";
    EXPECT_EQ(highlight->anchoredPosition.y, 0);
    tap(KeyCode::UpArrow);
    tap(KeyCode::UpArrow);
    EXPECT_EQ(nav->selected(), 4) << "up from the first wraps to the last";
    keys.press(KeyCode::DownArrow);  // held: one step only
    e.frames(10);
    EXPECT_EQ(nav->selected(), 0);
}

TEST_F(Menu, ConfirmClicksLeftAndRightChangeSlidersAndToggles) {
    confirm();
    EXPECT_EQ(clicks[0], 1);
    nav->Select(2);
    tap(KeyCode::RightArrow);
    tap(KeyCode::RightArrow);
    EXPECT_FLOAT_EQ(volume->value(), 0.2f);
    tap(KeyCode::LeftArrow);
    EXPECT_FLOAT_EQ(volume->value(), 0.1f);
    nav->Select(3);
    confirm();
    EXPECT_TRUE(mute->isOn());
    tap(KeyCode::RightArrow);
    EXPECT_FALSE(mute->isOn());
}

TEST_F(Menu, TheMenuShownLastTakesTheKeys) {
    SceneObject& over = e.instantiateEmpty("Over");
    auto& button = over.addComponent<RectTransform>().object().addComponent<Button>();
    int overClicks = 0;
    button.onClick.addListener([&] { ++overClicks; });
    over.addComponent<MenuNavigator>().items.emplace_back(&button);
    e.frames(1);
    confirm();
    EXPECT_EQ(overClicks, 1);
    EXPECT_EQ(clicks[0], 0);
    over.setActive(false);
    confirm();
    EXPECT_EQ(clicks[0], 1);
}

}  // namespace
