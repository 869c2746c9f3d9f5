// A key that clicks an on-screen button.
#include <gtest/gtest.h>

#include "platform/input/InputSources.h"
#include "platform/input/TouchInput.h"
#include "platform/ui/KeyClick.h"
#include "platform/ui/Ui.h"
#include "support/Probe.h"

using namespace test;

namespace {

// Counts the clicks a Button receives from a KeyClick while VirtualControls, a source of
// TouchInput, plays the key. The lambda tap holds E for three frames and gives the release a frame
// of its own, so a tap is one complete press. Four taps run in turn: button reacting, button not
// reacting, input suspended, everything back on; the count goes 1, 1, 1, 2.
TEST(KeyClick, EachPressClicksTheButtonWhileItReactsAndTheControlsAreOn) {
    TestEngine e;
    TouchInput& input = e.addSystem<TouchInput>();
    VirtualControls& keys = input.addSource<VirtualControls>();
    SceneObject& o = e.instantiateEmpty("Use");
    Button& button = o.addComponent<Button>();
    o.addComponent<KeyClick>().key = KeyCode::E;
    int clicks = 0;
    button.onClick.addListener([&] { ++clicks; });
    auto tap = [&] {
        keys.press(KeyCode::E);
        e.frames(3);
        keys.release(KeyCode::E);
        e.frames(1);
    };
    tap();
    EXPECT_EQ(clicks, 1) << "one click per press, however long it is held";
    button.interactable = false;
    tap();
    button.interactable = true;
    // The button reacts again by now, so the suspension alone has to hold back the next tap.
    input.setSuspended(true);
    tap();
    EXPECT_EQ(clicks, 1);
    input.setSuspended(false);
    tap();
    EXPECT_EQ(clicks, 2);
}

}  // namespace
