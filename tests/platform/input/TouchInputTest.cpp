/*
 * Drives the touch input through its sources and checks what game code reads from it. A test
 * presses keys or moves sticks on the virtual controls or the keyboard and mouse, runs a frame,
 * then asks for keys, edges and axes; the sources are merged as the frame runs, so a change shows
 * only after the next one. Movement axes are smoothed from frame to frame, while look axes are
 * not. Key names, key codes and the separate engine keyboard are checked without the shared
 * fixture.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <stdexcept>

#include "platform/input/EngineKeyboard.h"
#include "platform/input/InputBindings.h"
#include "platform/input/InputSources.h"
#include "platform/input/TouchInput.h"
#include "support/Probe.h"

using namespace test;

namespace {

// Both sources feed the same input, so a test can set them against each other. The order of the
// members matters: the input is added to the engine, then the sources to the input.
struct InputFixture : ::testing::Test {
    TestEngine e;
    TouchInput& input = e.addSystem<TouchInput>();
    VirtualControls& pad = input.addSource<VirtualControls>();
    KeyboardMouseSource& keyboard = input.addSource<KeyboardMouseSource>();
};

// The edges a component sees in its update, frame by frame.
struct FlyToggle : Component {
    // Null until awake looks the system up; the fixture adds the input before a test makes its
    // objects, so it is there by then.
    TouchInput* input = nullptr;
    int toggles = 0;
    bool held = false;
    void awake() override { input = engine().system<TouchInput>(); }
    void update() override {
        // Counts in update, so an edge latched too late would be missed and one lasting longer
        // than a frame counted twice.
        if (input->getKeyDown(KeyCode::F)) ++toggles;
        held = input->getKey(KeyCode::F);
    }
};

TEST_F(InputFixture, KeyEdgesAreLatchedAtTheStartOfTheFrame) {
    auto& toggle = e.instantiateEmpty("hero").addComponent<FlyToggle>();
    e.frames(1);
    pad.press(KeyCode::F);
    e.frames(1);
    EXPECT_TRUE(input.getKeyDown(KeyCode::F));
    EXPECT_EQ(toggle.toggles, 1);
    e.frames(3);  // held: no new edge
    EXPECT_EQ(toggle.toggles, 1);
    EXPECT_TRUE(toggle.held);
    EXPECT_FALSE(input.getKeyDown(KeyCode::F));
    pad.release(KeyCode::F);
    e.frames(1);
    EXPECT_TRUE(input.getKeyUp(KeyCode::F));
    EXPECT_FALSE(input.getKey(KeyCode::F));
    e.frames(1);
    EXPECT_FALSE(input.getKeyUp(KeyCode::F));
}

TEST_F(InputFixture, AKeyIsHeldWhileAnySourceHoldsIt) {
    pad.press(KeyCode::G);
    keyboard.press(KeyCode::G);
    e.frames(1);
    // Edges come from the merged state, not from one source's: the keyboard still holds G, so the
    // pad's release makes no key-up.
    pad.release(KeyCode::G);
    e.frames(1);
    EXPECT_TRUE(input.getKey(KeyCode::G));
    EXPECT_FALSE(input.getKeyUp(KeyCode::G));
    keyboard.release(KeyCode::G);
    e.frames(1);
    EXPECT_TRUE(input.getKeyUp(KeyCode::G));
}

TEST_F(InputFixture, ATapShorterThanAFrameStillCountsForOneFrame) {
    pad.press(KeyCode::Home);
    pad.release(KeyCode::Home);
    keyboard.press(KeyCode::End);
    keyboard.release(KeyCode::End);
    // Neither key is down any more when this frame runs, yet both read as pressed in it and as let
    // go in the next.
    e.frames(1);
    EXPECT_TRUE(input.getKeyDown(KeyCode::Home));
    EXPECT_TRUE(input.getKeyDown(KeyCode::End));
    e.frames(1);
    EXPECT_TRUE(input.getKeyUp(KeyCode::Home));
    EXPECT_FALSE(input.getKey(KeyCode::End));
}

TEST_F(InputFixture, TheLargestAxisValueOfAllSourcesWins) {
    pad.setStick({0.5f, -0.3f});
    keyboard.press(KeyCode::A);  // Horizontal -1
    e.frames(1);
    // Largest means by magnitude: -1 beats 0.5, though 0.5 is the greater number. On Vertical the
    // keyboard adds nothing and the stick's -0.3 stands.
    EXPECT_FLOAT_EQ(input.getAxisRaw(Axis::Horizontal), -1.0f);
    EXPECT_FLOAT_EQ(input.getAxisRaw(Axis::Vertical), -0.3f);
    keyboard.release(KeyCode::A);
    e.frames(1);
    EXPECT_FLOAT_EQ(input.getAxisRaw("Horizontal"), 0.5f);
}

TEST_F(InputFixture, KeyboardMovementFromLettersOrArrows) {
    struct Case {
        std::vector<KeyCode> keys;
        float horizontal, vertical;
    };
    // Opposite keys cancel, so A and D give 0, while two keys for the same direction do not add up
    // to -2.
    const Case cases[] = {
        {{KeyCode::D}, 1, 0},
        {{KeyCode::LeftArrow, KeyCode::W}, -1, 1},
        {{KeyCode::A, KeyCode::LeftArrow}, -1, 0},  // both at once still read -1
        {{KeyCode::A, KeyCode::D, KeyCode::DownArrow}, 0, -1},
    };
    for (const Case& c : cases) {
        for (KeyCode k : c.keys) keyboard.press(k);
        e.frames(1);
        EXPECT_FLOAT_EQ(input.getAxisRaw(Axis::Horizontal), c.horizontal);
        EXPECT_FLOAT_EQ(input.getAxisRaw(Axis::Vertical), c.vertical);
        // Leaves no key held for the next case.
        for (KeyCode k : c.keys) keyboard.release(k);
        e.frames(1);
    }
}

// Space is the jump on the ground and the climb in flight; the left Control key descends.
TEST_F(InputFixture, TheClimbAxisFromSpaceAndTheLeftControlKey) {
    struct Case {
        std::vector<KeyCode> keys;
        float climb;
        bool jump;
    };
    // With both keys held the climb cancels to 1 - 1 = 0, but Space still reads as a held key.
    const Case cases[] = {{{KeyCode::Space}, 1, true}, {{KeyCode::LeftControl}, -1, false},
                          {{KeyCode::Space, KeyCode::LeftControl}, 0, true}};
    for (const Case& c : cases) {
        for (KeyCode k : c.keys) keyboard.press(k);
        e.frames(1);
        EXPECT_FLOAT_EQ(input.getAxisRaw("Climb"), c.climb);
        EXPECT_EQ(input.getKey(KeyCode::Space), c.jump);
        for (KeyCode k : c.keys) keyboard.release(k);
        e.frames(1);
    }
}

TEST_F(InputFixture, ReboundKeysMakeTheirActionsAndNoLongerComeFromTheirOldKeys) {
    // Some actions make a key, as jump makes Space, and that key then comes only from the action's
    // bindings; movement and look actions make axis values instead. That is why the physical Space
    // goes silent below while W, no longer bound, reads as itself.
    InputBindings b = defaultInputBindings();
    b.find("jump")->keys = {KeyCode::J};
    b.find("punch")->keys = {KeyCode::Mouse0, KeyCode::K};
    b.find("moveForward")->keys = {KeyCode::I};
    b.find("lookRight")->keys = {KeyCode::L};
    keyboard.setBindings(b);
    for (KeyCode k : {KeyCode::Space, KeyCode::Mouse0, KeyCode::W, KeyCode::Q}) keyboard.press(k);
    e.frames(1);
    EXPECT_FALSE(input.getKey(KeyCode::Space)) << "Space jumped before; now nothing makes Space but J";
    EXPECT_TRUE(input.getKey(KeyCode::Home)) << "the left mouse button punches";
    EXPECT_FALSE(input.getKey(KeyCode::Mouse0)) << "and no longer reads as itself";
    EXPECT_TRUE(input.getKey(KeyCode::Q)) << "keys no binding names pass through";
    EXPECT_TRUE(input.getKey(KeyCode::W)) << "a key taken off a movement passes through";
    EXPECT_FLOAT_EQ(input.getAxisRaw(Axis::Vertical), 0) << "and moves no more";

    keyboard.releaseAll();
    for (KeyCode k : {KeyCode::J, KeyCode::I, KeyCode::L}) keyboard.press(k);
    e.frames(1);
    EXPECT_TRUE(input.getKey(KeyCode::Space));
    EXPECT_FLOAT_EQ(input.getAxisRaw(Axis::Vertical), 1);
    EXPECT_FLOAT_EQ(input.getAxisRaw(Axis::MouseX), keyboard.keyLookSpeed / 60) << "look keys turn at a rate per second";
    keyboard.press(KeyCode::RightArrow);
    e.frames(1);
    EXPECT_FLOAT_EQ(input.getAxisRaw(Axis::Horizontal), 1) << "movement keys left alone keep working";
}

TEST_F(InputFixture, LookOptionsScaleAndTurnEverySourcesLook) {
    // Scale 2, x turned round, y as it is. The mouse's 10 counts as 10 × 0.1 = 1, so X reads -2
    // and Y reads 2.
    input.setLook({2.0f, true, false});
    keyboard.moveMouse({10, 10});
    e.frames(1);
    EXPECT_FLOAT_EQ(input.getAxis(Axis::MouseX), -2.0f);
    EXPECT_FLOAT_EQ(input.getAxisRaw(Axis::MouseY), 2.0f);
    // Half the scale with y turned round: the pad's drag of (4, 6) becomes (2, -3). The mouse's
    // motion was used up by the frame before and does not compete.
    input.setLook({0.5f, false, true});
    pad.dragLook({4, 6});
    e.frames(1);
    EXPECT_FLOAT_EQ(input.getAxis(Axis::MouseX), 2.0f);
    EXPECT_FLOAT_EQ(input.getAxis(Axis::MouseY), -3.0f);
    pad.setStick({1, 0});
    e.frames(1);
    EXPECT_FLOAT_EQ(input.getAxisRaw(Axis::Horizontal), 1.0f) << "movement is left alone";
}

TEST(KeyNames, NameEveryNamedKeyBothWays) {
    for (const auto& [name, key] : keyNames()) {
        EXPECT_EQ(keyName(key), name);
        EXPECT_EQ(keyCodeByName(name), key);
    }
    EXPECT_EQ(keyCodeByName("space"), std::nullopt) << "names are exact";
    // A code without a name is written as its number.
    EXPECT_EQ(keyName(static_cast<KeyCode>(300)), "300");
    EXPECT_EQ(gamepadButtonByName("LeftTrigger"), GamepadButton::LeftTrigger);
    EXPECT_EQ(gamepadButtonName(GamepadButton::DPadDown), "DPadDown");
    EXPECT_EQ(gamepadButtonByName("A"), std::nullopt);
}

TEST_F(InputFixture, MovementAxesSmoothTowardsTheRawValue) {
    // Frames of 1/60 s at the default rate of 3 per second: 0.05 per frame.
    pad.setStick({1, 0});
    e.frames(10);
    EXPECT_FLOAT_EQ(input.getAxisRaw(Axis::Horizontal), 1.0f);
    EXPECT_NEAR(input.getAxis(Axis::Horizontal), 0.5f, 1e-4f);
    // Ten of these frames reach 1, and the other ten show that the value stops there.
    e.frames(20);
    EXPECT_FLOAT_EQ(input.getAxis(Axis::Horizontal), 1.0f);
    pad.setStick({0, 0});  // back to rest by gravity
    e.frames(4);
    EXPECT_NEAR(input.getAxis(Axis::Horizontal), 0.8f, 1e-4f);
    pad.setStick({-1, 0});  // a reversal snaps through zero first
    e.frames(1);
    // One step from zero, 0 - 0.05; without the snap it would read 0.8 - 0.05 = 0.75, still the
    // old direction.
    EXPECT_NEAR(input.getAxis(Axis::Horizontal), -0.05f, 1e-4f);
}

TEST_F(InputFixture, SmoothingFollowsRealTimeNotTheTimeScale) {
    // Ten real frames still add 10 × 0.05 = 0.5; by scaled time they would add only 0.0005.
    e.time().timeScale = 0.001f;
    pad.setStick({0, 1});
    e.frames(10);
    EXPECT_NEAR(input.getAxis(Axis::Vertical), 0.5f, 1e-4f);
}

TEST_F(InputFixture, LookAxesAreTheFramesMotionUnsmoothed) {
    // Motions within a frame add up per source, the mouse to (40, -10) and the pad to (3, 2.5).
    // Only then do the sources compete, axis by axis.
    keyboard.moveMouse({30, -10});
    keyboard.moveMouse({10, 0});
    pad.dragLook({1.5f, 2.0f});
    pad.dragLook({1.5f, 0.5f});
    e.frames(1);
    EXPECT_FLOAT_EQ(input.getAxis("Mouse X"), 4.0f);    // mouse 40 × 0.1 beats the pad's 3
    EXPECT_FLOAT_EQ(input.getAxis("Mouse Y"), 2.5f);    // the pad's 2.5 beats the mouse's -1
    EXPECT_FLOAT_EQ(input.getAxisRaw("Mouse Y"), 2.5f);
    e.frames(1);
    EXPECT_FLOAT_EQ(input.getAxis(Axis::MouseX), 0.0f);
    pad.setAxis(Axis::MouseX, 0.25f);  // a steady look value holds
    e.frames(2);
    EXPECT_FLOAT_EQ(input.getAxis(Axis::MouseX), 0.25f);
}

TEST_F(InputFixture, UnknownAxisNamesAndBadValues) {
    // Axis names are matched exactly: Jump names no axis, and the lower-case spelling is unknown.
    EXPECT_THROW(input.getAxis("Jump"), std::invalid_argument);
    EXPECT_THROW(input.getAxisRaw("horizontal"), std::invalid_argument);
    EXPECT_THROW(input.getKey(static_cast<KeyCode>(4096)), std::out_of_range);
    // A source reporting a non-finite value reads as zero and does not spoil the smoothing.
    pad.setAxis(Axis::Vertical, std::numeric_limits<float>::quiet_NaN());
    e.frames(1);
    EXPECT_FLOAT_EQ(input.getAxis(Axis::Vertical), 0.0f);
    // One smoothing step from 0 gives 0.05. Had the NaN entered the smoothed value, each later
    // step from it would be NaN too.
    pad.setAxis(Axis::Vertical, 1.0f);
    e.frames(1);
    EXPECT_NEAR(input.getAxis(Axis::Vertical), 0.05f, 1e-4f);
}

TEST_F(InputFixture, ReleaseAllClearsTheOnScreenControls) {
    pad.setStick({1, 1});
    pad.press(KeyCode::Space);
    e.frames(1);
    // Clears stick and keys together; the key still gets its up edge in the next frame, so game
    // code sees an ordinary release.
    pad.releaseAll();
    e.frames(1);
    EXPECT_FLOAT_EQ(input.getAxisRaw(Axis::Horizontal), 0.0f);
    EXPECT_TRUE(input.getKeyUp(KeyCode::Space));
}

TEST(EngineKeyboard, KeysAndAxesApartFromTheTouchInput) {
    TestEngine e;
    auto& keys = e.addSystem<EngineKeyboard>();
    auto& input = e.addSystem<TouchInput>();
    keys.press(KeyCode::Escape);
    keys.press(KeyCode::LeftShift);
    keys.press(KeyCode::D);
    e.frames(1);
    EXPECT_TRUE(keys.getKeyDown(KeyCode::Escape));
    EXPECT_FLOAT_EQ(keys.getAxisRaw("Horizontal"), 1.0f);
    EXPECT_FLOAT_EQ(keys.getAxisRaw("Vertical"), 0.0f);
    EXPECT_FALSE(input.getKey(KeyCode::LeftShift));  // no source feeds the touch input here
    keys.release(KeyCode::Escape);
    e.frames(1);
    EXPECT_TRUE(keys.getKeyUp(KeyCode::Escape));
    EXPECT_TRUE(keys.getKey(KeyCode::LeftShift));
    // This keyboard answers for the movement axes but has no mouse axis, so the name is refused.
    EXPECT_THROW(keys.getAxisRaw("Mouse X"), std::invalid_argument);
}

TEST(KeyCodes, DataNamesCarryTheConventionalCodes) {
    // The enum has to be registered before the registry can find it.
    registerTestTypes();
    const EnumInfo* info = TypeRegistry::global().findEnum(typeid(KeyCode));
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->name, "KeyCode");
    auto code = [&](const std::string& name) {
        for (auto& [n, v] : info->values)
            if (n == name) return v;
        // No expected code is -1, so a missing name fails its check.
        return -1;
    };
    const std::pair<const char*, int> expected[] = {
        {"Space", 32},  {"F", 102},       {"G", 103},     {"LeftShift", 304}, {"Home", 278},   {"End", 279},
        {"Escape", 27}, {"A", 97},        {"Z", 122},     {"Alpha0", 48},     {"Alpha9", 57},  {"F1", 282},
        {"F12", 293},   {"UpArrow", 273}, {"Mouse0", 323}, {"Return", 13},    {"LeftAlt", 308},
    };
    for (auto& [name, value] : expected) EXPECT_EQ(code(name), value) << name;
}

}  // namespace

namespace {

TEST_F(InputFixture, SuspendedItReadsIdleAtOnceAndTakesUpWhatIsHeldWhenItResumes) {
    pad.setAxis(Axis::Vertical, 1);
    keyboard.press(KeyCode::F);
    // 30 steps of 0.05 bring the smoothed value up to its limit of 1. If suspending merely let it
    // fall by gravity, the first suspended frame would read 0.95 instead of 0.
    e.frames(30);
    ASSERT_GT(input.getAxis(Axis::Vertical), 0.9f);
    input.setSuspended(true);
    e.frames(1);
    EXPECT_EQ(input.getAxis(Axis::Vertical), 0) << "no smoothing tail";
    EXPECT_EQ(input.getAxisRaw(Axis::Vertical), 0);
    EXPECT_FALSE(input.getKey(KeyCode::F));
    pad.press(KeyCode::Space);  // a tap while suspended is lost, not kept for later
    pad.release(KeyCode::Space);
    e.frames(1);
    EXPECT_FALSE(input.getKey(KeyCode::Space));
    // F and the axis were never let go at their sources, so F comes back with a fresh down edge
    // and the axis rises again from 0.
    input.setSuspended(false);
    e.frames(1);
    EXPECT_TRUE(input.getKeyDown(KeyCode::F));
    EXPECT_FALSE(input.getKey(KeyCode::Space));
    EXPECT_GT(input.getAxis(Axis::Vertical), 0);
}

}  // namespace
