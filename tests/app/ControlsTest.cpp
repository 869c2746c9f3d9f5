// The desktop's controls: bindings and look options through the configuration file, the command line that
// overrides them for one run, the options menu that changes and saves them, and the engine they reach.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "app/App.h"
#include "app/ControlsMenu.h"
#include "app/DesktopConfig.h"
#include "platform/input/GamepadSource.h"
#include "platform/input/InputSources.h"
#include "support/GameEngine.h"

using namespace test;
using app::ControlsConfig;
using app::DesktopConfig;

namespace {

// Follows the player's controls from the configuration file and the command line into the engine's
// input, and back into the file when the menu changes them. ConfigFolder gives each test its own
// folder and collects the loader's complaints in err. MenuRig builds on it: it loads the file,
// lays the flags over it, applies the result to a real engine and opens the menu. The saved and
// the running controls are two separate values, and many checks here look at both, because a flag
// may change the second without reaching the first.
struct ConfigFolder {
    TempDir dir;
    std::filesystem::path file = dir.path / "skyline-guardian" / "config.json";
    std::ostringstream err;
    DesktopConfig load() { return app::loadDesktopConfig(file, err); }
    DesktopConfig loadText(const std::string& text) {
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file) << text;
        return load();
    }
};

// Parses flags that are expected to be good. A refusal is recorded as a failure with the parser's
// own message, and default options are returned so that the calling test can go on.
app::Options parsed(const std::vector<std::string>& args) {
    std::ostringstream out, err;
    app::ParseResult r = app::parseArguments(args, out, err);
    EXPECT_TRUE(r.options) << err.str();
    return r.options.value_or(app::Options{});
}

TEST(ControlsConfig, RoundTripsThroughTheFile) {
    ConfigFolder f;
    DesktopConfig config;
    config.width = 1600;
    config.controls.look = {2.5f, true, false};
    config.controls.bindings.moveStick = GamepadStick::Right;
    // The values cover the shapes a binding can take: two keys with a mouse button among them, no
    // key at all, and a single pad button.
    config.controls.bindings.find("jump")->keys = {KeyCode::J, KeyCode::Mouse1};
    config.controls.bindings.find("aim")->keys = {};
    config.controls.bindings.find("beam")->buttons = {GamepadButton::RightTrigger};
    // Neither the folder nor the file exists yet, since ConfigFolder only works out the path; the
    // save has to create both.
    ASSERT_TRUE(app::saveDesktopConfig(f.file, config, f.err)) << "the folder is made";
    EXPECT_EQ(f.load(), config);
    EXPECT_EQ(f.err.str(), "");

    // The file is also read as plain JSON, because a round trip alone would pass with any format
    // that the loader and the saver share. The key names and the listing of untouched actions are
    // what a player sees when editing by hand.
    std::ifstream in(f.file);
    const json doc = json::parse(in);
    EXPECT_EQ(doc["controls"]["keyboard"]["jump"], json::parse(R"(["J", "Mouse1"])"));
    EXPECT_EQ(doc["controls"]["gamepad"]["moveForward"], json::parse(R"(["DPadUp"])")) << "every action is listed";
}

TEST(ControlsConfig, ASingleNameOrAListAndOnlyTheKeysGiven) {
    ConfigFolder f;
    const DesktopConfig c = f.loadText(R"({"controls": {"invertY": true,
        "keyboard": {"punch": "K", "moveLeft": ["J", "LeftArrow"]}, "gamepad": {"punch": [], "moveStick": "Right"}}})");
    // Starts from the standard controls and changes just what the text names, so the comparison
    // also fails if a key left out of the file loses its default.
    ControlsConfig expected;
    expected.look.invertY = true;
    expected.bindings.find("punch")->keys = {KeyCode::K};
    expected.bindings.find("moveLeft")->keys = {KeyCode::J, KeyCode::LeftArrow};
    expected.bindings.find("punch")->buttons = {};
    expected.bindings.moveStick = GamepadStick::Right;
    EXPECT_EQ(c.controls, expected);
    EXPECT_EQ(f.err.str(), "");
}

TEST(ControlsConfig, NamesTheFileAndTheFieldOfEachBadValueAndKeepsWhatItHad) {
    ConfigFolder f;
    // Each bad value sits beside good ones, so the test shows that a problem costs only its own
    // field and does not stop the rest from being read.
    const DesktopConfig c = f.loadText(R"({"controls": {"cameraSensitivity": 50, "invertX": "yes", "wobble": 1,
        "keyboard": {"jump": "Spcae", "fly": ["F", 7], "leap": "J", "beam": "H"},
        "gamepad": {"punch": "Triangle", "moveStick": "Middle"}}})");
    const ControlsConfig defaults;
    EXPECT_EQ(c.controls.look, defaults.look);
    // The bad name must not leave jump without a key: the standard Space stays.
    EXPECT_EQ(c.controls.bindings.find("jump")->keys, (std::vector{KeyCode::Space}));
    EXPECT_EQ(c.controls.bindings.find("fly")->keys, (std::vector{KeyCode::F}));
    EXPECT_EQ(c.controls.bindings.find("beam")->keys, (std::vector{KeyCode::H})) << "the good ones still apply";
    EXPECT_EQ(c.controls.bindings.moveStick, GamepadStick::Left);
    const std::string err = f.err.str();
    // The messages are searched for one by one in the collected text, so their order does not
    // matter. Each starts at the file's name and not at its folder, which is temporary and differs
    // from run to run.
    for (const char* expected : {
             "config.json: controls.cameraSensitivity: expected a number from 0.1 to 10, got 50; using 1.0",
             "config.json: controls.invertX: expected true or false",
             "config.json: controls.wobble: unknown key",
             "config.json: controls.keyboard.jump: unknown key \"Spcae\"; keeping Space",
             "config.json: controls.keyboard.fly: unknown key 7; keeping F",
             "config.json: controls.keyboard.leap: unknown action",
             "config.json: controls.gamepad.punch: unknown pad button \"Triangle\"; keeping West",
             "config.json: controls.gamepad.moveStick: expected \"Left\" or \"Right\"",
         })
        EXPECT_NE(err.find(expected), std::string::npos) << expected << "\n" << err;

    ConfigFolder notAnObject;
    notAnObject.loadText(R"({"controls": [1]})");
    EXPECT_NE(notAnObject.err.str().find("controls: expected an object"), std::string::npos) << notAnObject.err.str();
}

TEST(ControlFlags, LayOverTheFileForOneRun) {
    // jump is bound twice, with other flags in between, to show that the later one replaces the
    // earlier instead of adding to it. A comma separates several keys, and nothing after the
    // equals sign leaves the action without keys.
    const app::Options o = parsed({"--bind", "jump=J", "--bind", "moveForward=I,UpArrow", "--bind", "aim=",
                                   "--bind-pad", "fly=LeftTrigger", "--bind-pad", "moveStick=Right",
                                   "--camera-sensitivity", "0.5", "--invert-x", "on", "--bind", "jump=K"});
    ControlsConfig fromFile;
    fromFile.look.invertY = true;
    fromFile.bindings.find("punch")->keys = {KeyCode::P};
    const ControlsConfig c = app::runningControls(fromFile, o);
    EXPECT_EQ(c.bindings.find("jump")->keys, (std::vector{KeyCode::K})) << "the last --bind of an action wins";
    EXPECT_EQ(c.bindings.find("moveForward")->keys, (std::vector{KeyCode::I, KeyCode::UpArrow}));
    EXPECT_TRUE(c.bindings.find("aim")->keys.empty());
    EXPECT_EQ(c.bindings.find("fly")->buttons, (std::vector{GamepadButton::LeftTrigger}));
    EXPECT_EQ(c.bindings.moveStick, GamepadStick::Right);
    // The three values come from two places: 0.5 and invert X from the flags, invert Y from the
    // file.
    EXPECT_EQ(c.look, (LookOptions{0.5f, true, true})) << "what the flags leave alone comes from the file";
    EXPECT_EQ(c.bindings.find("punch")->keys, (std::vector{KeyCode::P}));
}

TEST(ControlFlags, RejectBadValuesNamingTheFlag) {
    // Flags that lack a part, name an unknown action, key or button, or hold a value outside the
    // range. Only a piece of each message is compared, enough to show which rule refused the flag.
    const std::pair<std::vector<std::string>, const char*> cases[] = {
        {{"--bind", "jump"}, "--bind needs ACTION=KEYS"},
        {{"--bind", "=J"}, "--bind needs ACTION=KEYS"},
        {{"--bind", "leap=J"}, "--bind leap=J: unknown action"},
        {{"--bind", "jump=Spcae"}, "--bind jump=Spcae: unknown key \"Spcae\""},
        {{"--bind-pad", "jump=Cross"}, "unknown pad button \"Cross\""},
        {{"--bind-pad", "moveStick=Up"}, "expected \"Left\" or \"Right\""},
        {{"--camera-sensitivity", "fast"}, "--camera-sensitivity needs a number"},
        {{"--camera-sensitivity", "0"}, "a number from 0.1 to 10"},
        {{"--invert-y", "yes"}, "--invert-y needs on or off"},
        {{"--invert-x"}, "--invert-x needs a value"},
    };
    for (const auto& [args, message] : cases) {
        std::ostringstream out, err;
        const app::ParseResult r = app::parseArguments(args, out, err);
        EXPECT_FALSE(r.options) << args[0];
        EXPECT_EQ(r.status, app::exitUsage);
        EXPECT_NE(err.str().find(message), std::string::npos) << err.str();
    }
}

// The engine's input as the window feeds it, with the menu over a configuration file.
struct MenuRig {
    GameEngine e;
    ConfigFolder folder;
    std::ostringstream err;
    // Declared after the engine, the folder and the error stream, so it is destroyed before them;
    // the menu is handed the stream and a callback that uses the engine.
    std::unique_ptr<app::ControlsMenu> menu;
    TouchInput* input;
    KeyboardMouseSource* keyboard;
    GamepadSource* pad;

    // The flags are those of a command line. With none given, the menu starts from the standard
    // controls, because the new folder has no file yet.
    explicit MenuRig(const std::vector<std::string>& flags = {}) {
        // The systems are added first, because the input system and its keyboard and pad sources
        // are looked up in the engine right after.
        e.addRunSystems();
        input = e.system<TouchInput>();
        keyboard = input->source<KeyboardMouseSource>();
        pad = input->source<GamepadSource>();
        const DesktopConfig saved = folder.load();
        const ControlsConfig running = app::runningControls(saved.controls, parsed(flags));
        app::applyControls(e, running);
        // The menu gets the saved and the running controls separately, so that it can save a
        // change without writing the flags of this run into the file. The callback captures this
        // rig by address, so a rig has to stay where it was built.
        menu = std::make_unique<app::ControlsMenu>(saved, running, folder.file,
                                                   [this](const ControlsConfig& c) { app::applyControls(e, c); }, err);
        menu->setOpen(true);
    }
    void keys(std::initializer_list<KeyCode> keys) {
        for (KeyCode k : keys) menu->keyPressed(k);
    }
    // Down to the action's row from the top.
    void toAction(const std::string& action) {
        // Four rows come before the actions: sensitivity, invert X, invert Y and the move stick.
        // The actions follow in the order of the standard bindings, so the first one takes four
        // steps down and the third takes six. The count holds only while the cursor is on the top
        // row, as it is after the menu opens.
        const auto& actions = defaultInputBindings().actions;
        const auto row = std::find_if(actions.begin(), actions.end(), [&](auto& a) { return a.action == action; });
        for (long i = 0; i < 4 + (row - actions.begin()); ++i) menu->keyPressed(KeyCode::DownArrow);
    }
    // Tells whether pressing a physical key reaches the game as another one. The game asks for an
    // action by its standard key, so Space stands for jump whatever key it is bound to. A frame is
    // run after the press so that the input takes it up, and another after the release so that the
    // next call starts with nothing held.
    bool held(KeyCode physical, KeyCode virtualKey) {
        keyboard->press(physical);
        e.frames(1);
        const bool result = input->getKey(virtualKey);
        keyboard->release(physical);
        e.frames(1);
        return result;
    }
};

TEST(ControlsMenu, RebindsAKeyTakingItFromOtherActionsAppliesAndSaves) {
    MenuRig rig;
    rig.toAction("jump");
    // Return on an action's row starts waiting for a new input; the next key or button pressed
    // becomes the binding.
    rig.keys({KeyCode::Return});
    EXPECT_NE(rig.menu->text().find("Press a key, a mouse button or a pad button for Jump"), std::string::npos);
    rig.keys({KeyCode::F});  // F flew: now it jumps and nothing flies
    EXPECT_TRUE(rig.held(KeyCode::F, KeyCode::Space));
    EXPECT_FALSE(rig.held(KeyCode::F, KeyCode::F));
    // Read from the file and not from the menu, which shows that the change was saved at once,
    // without closing the menu. The key taken from fly has to be gone there too, or both actions
    // would share it at the next start.
    const DesktopConfig saved = rig.folder.load();
    EXPECT_EQ(saved.controls.bindings.find("jump")->keys, (std::vector{KeyCode::F}));
    EXPECT_TRUE(saved.controls.bindings.find("fly")->keys.empty());
    EXPECT_NE(rig.menu->text().find("> Jump: F  |  pad: South"), std::string::npos) << rig.menu->text();
    EXPECT_NE(rig.menu->text().find("   Fly: -  |  pad: East"), std::string::npos);

    rig.keys({KeyCode::Return});
    rig.menu->buttonPressed(GamepadButton::North);  // a pad button rebinds the pad side only
    rig.keys({KeyCode::Return, KeyCode::Escape});    // Escape cancels a rebinding
    EXPECT_EQ(rig.menu->running().bindings.find("jump")->buttons, (std::vector{GamepadButton::North}));
    // North was the beam's button, and taking it for jump leaves the beam with none, just as
    // happens with keys.
    EXPECT_TRUE(rig.menu->running().bindings.find("beam")->buttons.empty());
    EXPECT_EQ(rig.menu->running().bindings.find("jump")->keys, (std::vector{KeyCode::F}));
    EXPECT_TRUE(rig.menu->isOpen());
    // With no rebinding under way, the same key that cancelled one above now closes the menu.
    rig.keys({KeyCode::Escape});
    EXPECT_FALSE(rig.menu->isOpen());
}

TEST(ControlsMenu, ChangesTheLookOptionsAndResetsToTheStandardControls) {
    MenuRig rig;
    // Each press to the right adds 0.1, so three of them take the standard 1.0 to 1.3.
    rig.keys({KeyCode::RightArrow, KeyCode::RightArrow, KeyCode::RightArrow});  // sensitivity 1.3
    rig.keys({KeyCode::DownArrow, KeyCode::Return});                          // invert X on
    rig.keys({KeyCode::DownArrow, KeyCode::DownArrow, KeyCode::RightArrow});  // the right stick moves
    EXPECT_EQ(rig.input->look(), (LookOptions{1.3f, true, false}));
    EXPECT_EQ(rig.folder.load().controls.bindings.moveStick, GamepadStick::Right);
    // The cursor is on the stick's row, the fourth, so three steps up bring it back to
    // sensitivity.
    rig.keys({KeyCode::UpArrow, KeyCode::UpArrow, KeyCode::UpArrow});
    // Twelve steps of 0.1 take 1.3 down to the lowest value, 0.1; the other presses must change
    // nothing.
    for (int i = 0; i < 40; ++i) rig.keys({KeyCode::LeftArrow});
    EXPECT_FLOAT_EQ(rig.input->look().sensitivity, app::minSensitivity) << "held at the bottom of its range";

    rig.keys({KeyCode::UpArrow, KeyCode::Return});  // up from the top wraps to the reset row
    // A reset has to reach all three places: the menu's running controls, the file and the
    // engine's input.
    EXPECT_EQ(rig.menu->running(), ControlsConfig());
    EXPECT_EQ(rig.folder.load().controls, ControlsConfig());
    EXPECT_EQ(rig.input->look(), LookOptions());
    EXPECT_NE(rig.menu->text().find("Saved to " + rig.folder.file.string()), std::string::npos);
}

TEST(ControlsMenu, TheCommandLinesSettingsStayUnsavedUnlessChangedThere) {
    // These flags make the running controls differ from the saved ones before the menu is touched.
    MenuRig rig({"--invert-y", "on", "--bind", "punch=P"});
    EXPECT_TRUE(rig.input->look().invertY);
    EXPECT_TRUE(rig.held(KeyCode::P, KeyCode::Home));
    rig.keys({KeyCode::DownArrow, KeyCode::Return});  // invert X on: a change of its own
    // Changing invert X writes the whole configuration, which is when the flags' invert Y and
    // punch key could slip into the file. Punch must still be saved with its standard Home.
    const DesktopConfig saved = rig.folder.load();
    EXPECT_TRUE(saved.controls.look.invertX);
    EXPECT_FALSE(saved.controls.look.invertY) << "the flag was for this run";
    EXPECT_EQ(saved.controls.bindings.find("punch")->keys, (std::vector{KeyCode::Home}));
    EXPECT_TRUE(rig.input->look().invertY) << "and still holds for it";
    // The flag had turned invert Y on for this run, so Return on its row turns it off.
    rig.keys({KeyCode::DownArrow, KeyCode::Return});  // invert Y off, now saved as the player chose
    EXPECT_FALSE(rig.folder.load().controls.look.invertY);
    EXPECT_FALSE(rig.input->look().invertY);
}

TEST(ControlsMenu, WorksFromThePadAndSaysWhenItCannotSave) {
    std::ostringstream err;
    ControlsConfig applied;
    // The empty path leaves the menu nowhere to save. The change must still be applied through the
    // callback, and the text must tell the player that it will not last.
    app::ControlsMenu menu(DesktopConfig(), ControlsConfig(), {}, [&](const ControlsConfig& c) { applied = c; }, err);
    menu.setOpen(true);
    // On the pad, down, South and East do what the down arrow, Return and Escape do on the
    // keyboard.
    menu.buttonPressed(GamepadButton::DPadDown);
    menu.buttonPressed(GamepadButton::South);
    EXPECT_TRUE(applied.look.invertX);
    EXPECT_NE(menu.text().find("Not saved"), std::string::npos);
    menu.buttonPressed(GamepadButton::East);
    EXPECT_FALSE(menu.isOpen());
}

TEST(Controls, ActionLabelsReadAsWords) {
    // A capital inside the name starts a new word and becomes small, and only the first letter of
    // the label is a capital.
    EXPECT_EQ(app::actionLabel("moveForward"), "Move forward");
    EXPECT_EQ(app::actionLabel("jump"), "Jump");
}

}  // namespace
