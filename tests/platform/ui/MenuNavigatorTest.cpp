#include <gtest/gtest.h>

#include "platform/input/InputSources.h"
#include "platform/input/TouchInput.h"
#include "platform/ui/MenuNavigator.h"
#include "platform/ui/Ui.h"
#include "support/Probe.h"

using namespace test;

namespace {

struct Menu : ::testing::Test {
    TestEngine e;
    TouchInput& input = e.addSystem<TouchInput>();
    VirtualControls& keys = input.addSource<VirtualControls>();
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
    void push(Axis axis, float value) {
        keys.setAxis(axis, value);
        e.frames(1);
        keys.setAxis(axis, 0);
        e.frames(1);
    }
    void confirm() {
        keys.press(KeyCode::Return);
        e.frames(1);
        keys.release(KeyCode::Return);
        e.frames(1);
    }
};

TEST_F(Menu, UpAndDownChoosePassingOverWhatCannotBeChosen) {
    EXPECT_EQ(nav->selected(), 0);
    EXPECT_EQ(highlight->anchoredPosition.y, 100);
    push(Axis::Vertical, -1);
    EXPECT_EQ(nav->selected(), 2) << "the locked button is passed over";
    EXPECT_EQ(highlight->anchoredPosition.y, 0);
    push(Axis::Vertical, 1);
    push(Axis::Vertical, 1);
    EXPECT_EQ(nav->selected(), 4) << "up from the first wraps to the last";
    keys.setAxis(Axis::Vertical, -1);  // held: one step only
    e.frames(10);
    EXPECT_EQ(nav->selected(), 0);
}

TEST_F(Menu, ConfirmClicksLeftAndRightChangeSlidersAndToggles) {
    confirm();
    EXPECT_EQ(clicks[0], 1);
    nav->Select(2);
    push(Axis::Horizontal, 1);
    push(Axis::Horizontal, 1);
    EXPECT_FLOAT_EQ(volume->value(), 0.2f);
    push(Axis::Horizontal, -1);
    EXPECT_FLOAT_EQ(volume->value(), 0.1f);
    nav->Select(3);
    confirm();
    EXPECT_TRUE(mute->isOn());
    push(Axis::Horizontal, 1);
    EXPECT_FALSE(mute->isOn());
}

TEST_F(Menu, TheMenuShownLastTakesTheKeysAndASuspendedGameDoesNotStopIt) {
    SceneObject& over = e.instantiateEmpty("Over");
    auto& button = over.addComponent<RectTransform>().object().addComponent<Button>();
    int overClicks = 0;
    button.onClick.addListener([&] { ++overClicks; });
    over.addComponent<MenuNavigator>().items.emplace_back(&button);
    input.setSuspended(true);
    e.frames(1);
    confirm();
    EXPECT_EQ(overClicks, 1);
    EXPECT_EQ(clicks[0], 0);
    over.setActive(false);
    confirm();
    EXPECT_EQ(clicks[0], 1);
}

}  // namespace
