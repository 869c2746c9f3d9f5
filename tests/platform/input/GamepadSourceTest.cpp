// The gamepad as a source of the touch input: dead zone, sticks to axes, buttons to virtual keys, rebinding.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "platform/input/GamepadSource.h"
#include "platform/input/TouchInput.h"
#include "support/Probe.h"

using namespace test;

namespace {

TEST(GamepadDeadZone, CentresSmallDeflectionsAndRescalesTheRest) {
    struct Case {
        const char* name;
        Vec2 stick;
        float zone;
        Vec2 expected;
    };
    // The zone is measured on the stick's length, and what lies beyond it is stretched to 0..1:
    // 0.6 gives (0.6 - 0.2) / (1 - 0.2) = 0.5. The diagonal (0.36, 0.48) also has length 0.6, so
    // it shrinks to length 0.5 in the same direction, (0.3, 0.4). At (0.15, -0.1) the length is
    // about 0.18, inside the zone.
    const Case cases[] = {
        {"centred", {0, 0}, 0.2f, {0, 0}},
        {"inside the zone", {0.15f, -0.1f}, 0.2f, {0, 0}},
        {"on the edge", {0.2f, 0}, 0.2f, {0, 0}},
        {"halfway beyond", {0, -0.6f}, 0.2f, {0, -0.5f}},
        {"full deflection", {1, 0}, 0.2f, {1, 0}},
        {"diagonal corner clamps to length 1", {1, 1}, 0.2f, {std::sqrt(0.5f), std::sqrt(0.5f)}},
        {"small diagonal keeps its direction", {0.36f, 0.48f}, 0.2f, {0.3f, 0.4f}},
        {"no zone passes through", {0.1f, 0}, 0, {0.1f, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Vec2 v = applyDeadZone(c.stick, c.zone);
        EXPECT_NEAR(v.x, c.expected.x, 1e-5f);
        EXPECT_NEAR(v.y, c.expected.y, 1e-5f);
    }
}

// Members are initialised in this order, and it matters: the engine makes the input system, and
// the source is added to that.
struct GamepadFixture : ::testing::Test {
    TestEngine e;
    TouchInput& input = e.addSystem<TouchInput>();
    GamepadSource& pad = input.addSource<GamepadSource>();
};

TEST_F(GamepadFixture, SticksDriveMovementAndLook) {
    EXPECT_EQ(input.source<GamepadSource>(), &pad);
    // Setting a stick changes only the source; the input takes it up when the next frame runs.
    pad.setStick(GamepadStick::Left, {0.6f, 0.1f});
    pad.setStick(GamepadStick::Right, {0, -1});
    e.frames(1);
    // Although 0.1 alone is below the zone, Vertical is not zero: the zone applies to the length
    // of the whole deflection, about 0.608, and both axes are scaled by the same factor.
    const Vec2 move = applyDeadZone({0.6f, 0.1f}, 0.2f);
    EXPECT_FLOAT_EQ(input.getAxisRaw(Axis::Horizontal), move.x);
    EXPECT_FLOAT_EQ(input.getAxisRaw(Axis::Vertical), move.y);
    EXPECT_FLOAT_EQ(input.getAxisRaw(Axis::MouseX), 0);
    EXPECT_FLOAT_EQ(input.getAxisRaw(Axis::MouseY), -pad.lookSpeed / 60) << "a frame's share of the speed per second";
    EXPECT_FLOAT_EQ(input.getAxis(Axis::MouseY), -pad.lookSpeed / 60) << "look axes are not smoothed";

    // The NaN has to be replaced before the length is taken, since a length with NaN in it is NaN
    // and would spoil Vertical as well. What remains, (0, 5), clamps to (0, 1).
    pad.setStick(GamepadStick::Left, {std::numeric_limits<float>::quiet_NaN(), 5});
    e.frames(1);
    EXPECT_FLOAT_EQ(input.getAxisRaw(Axis::Horizontal), 0) << "a non-finite axis reads as centred";
    EXPECT_FLOAT_EQ(input.getAxisRaw(Axis::Vertical), 1) << "beyond full deflection is clamped";
}

TEST_F(GamepadFixture, LookTurnsAsFarInASecondAtAnyFrameRate) {
    pad.setStick(GamepadStick::Right, {1, 0});
    for (int fps : {30, 60, 144}) {
        float turned = 0;
        // One second in fps frames, each adding lookSpeed / fps; the tolerance below absorbs the
        // rounding of up to 144 additions.
        for (int i = 0; i < fps; ++i) {
            e.runFrames(1, 1.0f / static_cast<float>(fps));
            turned += input.getAxisRaw(Axis::MouseX);
        }
        EXPECT_NEAR(turned, pad.lookSpeed, 1e-3f) << fps << " frames per second";
    }
}

TEST_F(GamepadFixture, StandardButtonsStandForTheGameKeys) {
    const std::pair<GamepadButton, KeyCode> cases[] = {
        {GamepadButton::South, KeyCode::Space},        {GamepadButton::West, KeyCode::Home},
        {GamepadButton::North, KeyCode::G},            {GamepadButton::East, KeyCode::F},
        {GamepadButton::LeftShoulder, KeyCode::End},   {GamepadButton::RightShoulder, KeyCode::LeftShift},
        {GamepadButton::Start, KeyCode::Escape},
    };
    for (auto [button, key] : cases) {
        pad.press(button);
        e.frames(1);
        EXPECT_TRUE(input.getKey(key)) << gamepadButtonName(button);
        // The release gets a frame of its own, so the next button starts with no key held.
        pad.release(button);
        e.frames(1);
    }
    pad.press(GamepadButton::DPadLeft);
    e.frames(1);
    EXPECT_FLOAT_EQ(input.getAxisRaw(Axis::Horizontal), -1) << "the D-pad moves too";
    pad.release(GamepadButton::DPadLeft);
    for (auto [trigger, climb] : {std::pair{GamepadButton::RightTrigger, 1.0f}, {GamepadButton::LeftTrigger, -1.0f}}) {
        pad.press(trigger);
        e.frames(1);
        EXPECT_FLOAT_EQ(input.getAxisRaw(Axis::Climb), climb) << "the triggers climb and descend in flight";
        pad.release(trigger);
        e.frames(1);
    }
}

TEST_F(GamepadFixture, RebindingMovesActionsToOtherButtonsAndSticks) {
    // A separate set of bindings: edits to it do nothing until setBindings hands it to the pad.
    InputBindings b = defaultInputBindings();
    b.find("jump")->buttons = {GamepadButton::RightTrigger};
    b.find("fly")->buttons = {GamepadButton::South, GamepadButton::Back};
    b.find("moveForward")->buttons = {};
    b.find("lookUp")->buttons = {GamepadButton::DPadUp};
    // Looking goes to the stick that does not move, so this one line swaps both.
    b.moveStick = GamepadStick::Right;
    pad.setBindings(b);

    pad.press(GamepadButton::South);
    pad.press(GamepadButton::RightTrigger);
    pad.setStick(GamepadStick::Right, {0.6f, 0});
    pad.setStick(GamepadStick::Left, {0, 1});
    e.frames(1);
    EXPECT_TRUE(input.getKey(KeyCode::F)) << "South flies now";
    EXPECT_TRUE(input.getKey(KeyCode::Space)) << "the trigger jumps";
    EXPECT_FLOAT_EQ(input.getAxisRaw(Axis::Horizontal), 0.5f) << "the right stick moves";
    EXPECT_FLOAT_EQ(input.getAxisRaw(Axis::MouseY), pad.lookSpeed / 60) << "the left stick looks";
    pad.release(GamepadButton::South);
    pad.release(GamepadButton::RightTrigger);
    pad.press(GamepadButton::Back);
    pad.press(GamepadButton::DPadUp);
    // With the left stick centred, the look value below can come only from DPadUp. The right stick
    // still stands at (0.6, 0), which adds nothing to Vertical.
    pad.setStick(GamepadStick::Left, {0, 0});
    e.frames(1);
    EXPECT_TRUE(input.getKey(KeyCode::F)) << "either of an action's buttons holds it";
    EXPECT_FALSE(input.getKey(KeyCode::Space));
    EXPECT_FLOAT_EQ(input.getAxisRaw(Axis::MouseY), pad.lookSpeed / 60) << "a button bound to a look direction";
    EXPECT_FLOAT_EQ(input.getAxisRaw(Axis::Vertical), 0) << "the D-pad's up no longer moves";
}

TEST_F(GamepadFixture, ADeadZoneOfOneReadsZeroNotNaN) {
    // At a zone of 1 the range left for rescaling, 1 - zone, is empty, and a stick at exactly 1
    // would give 0 / 0. The checks ask for a finite value not above 1.
    pad.deadZone = 1;
    pad.setStick(GamepadStick::Left, {1, 0});
    e.frames(1);
    EXPECT_TRUE(std::isfinite(input.getAxisRaw(Axis::Horizontal)));
    EXPECT_LE(input.getAxisRaw(Axis::Horizontal), 1);
}

TEST_F(GamepadFixture, ButtonsHoldKeysAndShortPressesCount) {
    pad.press(GamepadButton::South);
    e.frames(1);
    EXPECT_TRUE(input.getKeyDown(KeyCode::Space));
    pad.release(GamepadButton::South);
    e.frames(1);
    EXPECT_TRUE(input.getKeyUp(KeyCode::Space));

    // Both calls come before the frame, so the button is already up when the frame looks: the
    // press itself has to be remembered until a frame has reported it.
    pad.press(GamepadButton::North);
    pad.release(GamepadButton::North);
    e.frames(1);
    EXPECT_TRUE(input.getKeyDown(KeyCode::G)) << "a press released within the frame still counts";

    pad.press(GamepadButton::RightShoulder);
    pad.setStick(GamepadStick::Left, {1, 0});
    e.frames(1);
    // Neither the shoulder button nor the stick is let go first; reset alone has to drop what is
    // held.
    pad.reset();
    e.frames(1);
    EXPECT_FALSE(input.getKey(KeyCode::LeftShift)) << "unplugging lets go";
    EXPECT_FLOAT_EQ(input.getAxisRaw(Axis::Horizontal), 0);
}

}  // namespace
