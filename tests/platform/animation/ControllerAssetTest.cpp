/*
 * Loads controllers, avatars and clips from disk and checks both the refusals and the shipped
 * data. The failure tests write small JSON files into a temporary asset tree, load them by name
 * through Assets or an Engine, and search the exception text for the file and the faulty part. The
 * tests on shipped data load the real asset folder and check that parameters, states and layer
 * masks are present under the names listed here. Hook or type registration comes first in each
 * test, before anything is loaded.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "platform/animation/AnimatorController.h"
#include "platform/animation/AnimationClip.h"
#include "platform/animation/Avatar.h"
#include "platform/animation/AnimationTypes.h"
#include "platform/animation/StateHook.h"
#include "support/GameEngine.h"
#include "AnimationTestSupport.h"

using namespace test;

namespace {

// The stream is a temporary, so it is flushed and closed when the statement ends and the file is
// complete before a loader opens it. Missing parent folders are created first, because opening a
// stream does not create them.
void write(const std::filesystem::path& file, const std::string& text) {
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file) << text;
}

// A controller around one layer's states, with parameters of every kind and a clip "step" to play.
std::string controllerWith(const std::string& states, const std::string& extraLayerKeys = "") {
    // Both arguments are spliced in as raw text. The states are comma-separated objects without
    // the surrounding brackets, and extraLayerKeys has to end in a comma because "states" follows
    // it directly. A state that plays "step" also needs the caller to write that clip file.
    return R"({"parameters": [{"name": "Speed", "type": "float"}, {"name": "Count", "type": "int"},
                              {"name": "Ready", "type": "bool"}, {"name": "Go", "type": "trigger"}],
               "layers": [{"name": "Base", )" + extraLayerKeys + R"("states": [)" + states + "]}]}";
}

// Each text is meant to carry one fault, so the expected phrase points at the rule that was
// broken. The condition cases pair a mode with a parameter kind it cannot test, such as "if" on a
// float or "ifNot" on a trigger.
TEST(AnimatorControllerAsset, BadAssetsNameTheFileAndTheFaultyPart) {
    // The JournalHook cases expect complaints about its fields, which can only be reached once
    // that hook type is known. NotAHook stays unregistered on purpose.
    registerAnimationTestHooks();
    struct Case {
        std::string text;
        // A fragment of the message, not the whole of it, so surrounding wording may change
        // without breaking the case.
        std::string expected;
    } cases[] = {
        {R"({"layers": []})", "needs a non-empty list \"layers\""},
        {controllerWith(R"({"name": "Idle", "clip": "nowhere"})"), "layer 'Base', state 'Idle': clip 'nowhere' does not load"},
        {controllerWith(R"({"name": "Idle", "clip": "step", "blendTree": {}})"), "state 'Idle': has both \"clip\" and \"blendTree\""},
        {controllerWith(R"({"name": "Idle"}, {"name": "Idle"})"), "state 'Idle': is declared twice"},
        {controllerWith(R"({"name": "Idle", "transitions": [{"to": "Run", "conditions": [{"parameter": "Ready", "mode": "if"}]}]})"),
         "transition from 'Idle' to 'Run': unknown state 'Run'"},
        {controllerWith(R"({"name": "Idle", "transitions": [{"to": "Idle", "conditions": [{"parameter": "Fast", "mode": "if"}]}]})"),
         "transition from 'Idle' to 'Idle': unknown parameter 'Fast'"},
        {controllerWith(R"({"name": "Idle", "transitions": [{"to": "Idle", "conditions": [{"parameter": "Speed", "mode": "if"}]}]})"),
         "condition 'if' does not apply to the float 'Speed'"},
        {controllerWith(R"({"name": "Idle", "transitions": [{"to": "Idle", "conditions": [{"parameter": "Go", "mode": "ifNot"}]}]})"),
         "condition 'ifNot' does not apply to the trigger 'Go'"},
        {controllerWith(R"({"name": "Idle", "transitions": [{"to": "Idle", "conditions": [{"parameter": "Speed", "mode": "equals", "threshold": 1}]}]})"),
         "condition 'equals' does not apply to the float 'Speed'"},
        {controllerWith(R"({"name": "Idle", "transitions": [{"to": "Idle", "conditions": [{"parameter": "Count", "mode": "greater"}]}]})"),
         "condition 'greater' on 'Count' needs a \"threshold\""},
        {controllerWith(R"({"name": "Idle", "transitions": [{"to": "Idle", "conditions": [{"parameter": "Count", "mode": "above", "threshold": 1}]}]})"),
         "condition mode 'above' is not one of"},
        {controllerWith(R"({"name": "Idle", "transitions": [{"to": "Idle"}]})"), "transition from 'Idle' to 'Idle': needs a condition or an exit time"},
        {controllerWith(R"({"name": "Idle", "transitions": [{"to": "Idle", "exitTime": 1, "duration": -1}]})"), "\"duration\" must not be negative"},
        {controllerWith(R"({"name": "Idle"})", R"("anyState": [{"to": "Idle", "exitTime": 0.5}], )"),
         "any-state transition to 'Idle': an any-state transition has no exit time"},
        {controllerWith(R"({"name": "Idle", "transitions": [{"to": "Idle", "exitTime": 1, "canTransitionToSelf": true}]})"),
         "\"canTransitionToSelf\" belongs to any-state transitions"},
        {controllerWith(R"({"name": "Idle", "hooks": [{"type": "NotAHook"}]})"), "state 'Idle': hook type 'NotAHook' is not registered"},
        {controllerWith(R"({"name": "Idle", "hooks": [{"type": "JournalHook", "label": 3}]})"),
         "state 'Idle', hook 'JournalHook': label: expected string, got int"},
        {controllerWith(R"({"name": "Idle", "hooks": [{"type": "JournalHook", "colour": "red"}]})"),
         "hook 'JournalHook': colour: unknown field of JournalHook"},
        {controllerWith(R"({"name": "Move", "blendTree": {"parameter": "Speed", "children": [{"threshold": 1, "clip": "step"}, {"threshold": 0, "clip": "step"}]}})"),
         "state 'Move', blend tree: thresholds must rise"},
        {controllerWith(R"({"name": "Move", "blendTree": {"parameter": "Count", "children": [{"threshold": 0, "clip": "step"}]}})"),
         "blend tree: parameter 'Count' must be a float"},
        {controllerWith(R"({"name": "Move", "clip": "step", "speedParameter": "Ready"})"), "speed parameter 'Ready' must be a float"},
        {controllerWith(R"({"name": "Idle"})", R"("mask": ["Tail"], )"), "layer 'Base': mask entry \"Tail\" is not a human bone"},
        {controllerWith(R"({"name": "Idle"})", R"("defaultState": "Run", )"), "layer 'Base': unknown state 'Run'"},
        {R"({"parameters": [{"name": "Speed", "type": "float"}, {"name": "Speed", "type": "bool"}], "layers": [{"name": "Base", "states": [{"name": "A"}]}]})",
         "parameter 'Speed': is declared twice"},
        {R"({"parameters": [{"name": "Speed", "type": "double"}], "layers": [{"name": "Base", "states": [{"name": "A"}]}]})",
         "parameter 'Speed': \"type\" must be float, int, bool or trigger"},
        {R"({"parameters": [{"name": "On", "type": "bool", "default": 1}], "layers": [{"name": "Base", "states": [{"name": "A"}]}]})",
         "parameter 'On': \"default\" does not fit a bool"},
    };
    TempDir dir;
    // A clip with a length and no bones is enough here. It must exist so that cases naming "step"
    // fail for their own fault and not for a missing clip.
    write(dir.path / "animation/clips/step.json", R"({"length": 1})");
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        // A separate name per case ties the path in the message to the file just written: case 3
        // loads Bad3 and must report Bad3.json.
        const std::string name = "Bad" + std::to_string(i);
        write(dir.path / "animation/controllers" / (name + ".json"), cases[i].text);
        // Built anew for each case, so nothing loaded for an earlier one can influence the next.
        Assets assets(dir.path);
        try {
            // Assets are asked for by bare name; the requested type decides the folder, here
            // animation/controllers.
            assets.get<AnimatorController>(name);
            // Reached only when the load succeeds. The failure is not fatal, so the remaining
            // cases still run.
            ADD_FAILURE() << "accepted case " << i << ": " << cases[i].text;
        } catch (const std::runtime_error& e) {
            const std::string message = e.what();
            EXPECT_NE(message.find("animation/controllers/" + name + ".json:"), std::string::npos) << message;
            EXPECT_NE(message.find(cases[i].expected), std::string::npos) << "case " << i << ": " << message;
        }
    }
}

// The two faults sit in different states and are of different kinds, a missing clip and an unknown
// target. A loader that stopped at the first would lose the second message. The transition has an
// exit time so that its target is its only fault.
TEST(AnimatorControllerAsset, EveryProblemOfAFileIsReportedAtOnce) {
    registerAnimationTestHooks();
    TempDir dir;
    write(dir.path / "animation/controllers/Many.json",
          controllerWith(R"({"name": "A", "clip": "gone"}, {"name": "B", "transitions": [{"to": "C", "exitTime": 1}]})"));
    Assets assets(dir.path);
    try {
        assets.get<AnimatorController>("Many");
        ADD_FAILURE();
    } catch (const std::runtime_error& e) {
        const std::string message = e.what();
        EXPECT_NE(message.find("state 'A': clip 'gone'"), std::string::npos) << message;
        EXPECT_NE(message.find("transition from 'B' to 'C': unknown state 'C'"), std::string::npos) << message;
    }
}

// Follows a controller error outward through the component that refers to it: the template names
// the controller, and instantiating the template has to fail with a LoadError instead of giving an
// object without animation.
TEST(AnimatorControllerAsset, AnObjectWithABadControllerDoesNotLoad) {
    registerTestTypes();
    TempDir dir;
    write(dir.path / "animation/controllers/Broken.json", controllerWith(R"({"name": "Idle", "clip": "gone"})"));
    write(dir.path / "templates/Guard.json",
          R"({"name": "Guard", "components": [{"type": "Animator", "controller": "Broken"}]})");
    Engine e({}, dir.path);
    e.log().setEcho(false);
    try {
        // Fetching the template and building the object both happen inside the try, so the test
        // accepts the LoadError from either step.
        e.instantiate(*e.assets().get<Template>("Guard"));
        ADD_FAILURE();
    } catch (const LoadError& err) {
        const std::string message = err.what();
        // The outer part of the message names the component and its field, which tells an author
        // which reference led to the broken file.
        EXPECT_NE(message.find("Animator.controller"), std::string::npos) << message;
        // The line break and two spaces are part of the expected text: the file path stands on its
        // own line with its problems indented beneath it.
        EXPECT_NE(message.find("Broken.json:\n  layer 'Base', state 'Idle': clip 'gone' does not load"), std::string::npos)
            << message;
    }
}

// Hips is a valid entry beside two faulty ones, an unknown bone and an empty path. Both faults
// must be reported by the same load.
TEST(AnimatorControllerAsset, AvatarErrorsNameTheBone) {
    registerTestTypes();
    TempDir dir;
    write(dir.path / "animation/avatars/Odd.json", R"({"bones": {"Hips": "Hips", "Tail": "Hips/Tail", "Head": ""}})");
    Assets assets(dir.path);
    try {
        assets.get<Avatar>("Odd");
        ADD_FAILURE();
    } catch (const std::runtime_error& e) {
        const std::string message = e.what();
        EXPECT_NE(message.find("Odd.json"), std::string::npos) << message;
        EXPECT_NE(message.find("bone 'Tail': is not a human bone"), std::string::npos) << message;
        EXPECT_NE(message.find("bone 'Head': needs a non-empty child path"), std::string::npos) << message;
    }
}

// ---- the shipped controllers ----

struct Name {
    const char* name;
    ParameterType type;
};

// Looks each name up by its hash, then compares the type, so a parameter that exists with another
// kind fails too. Parameters beyond the listed names are allowed.
void expectParameters(const AnimatorController& c, std::initializer_list<Name> names) {
    for (const Name& n : names) {
        const int i = c.parameterIndex(animationHash(n.name));
        // Has to be fatal, because a negative index would be used on the parameter list in the
        // next line. It leaves only this helper: the remaining names are skipped, but the calling
        // test carries on.
        ASSERT_GE(i, 0) << c.name << " lacks " << n.name;
        EXPECT_EQ(c.parameters[i].type, n.type) << c.name << " " << n.name;
    }
}

// Walks the folders instead of a fixed list, so a newly added asset is covered without touching
// the test.
TEST(AnimatorControllerAsset, EveryShippedAnimationAssetLoads) {
    registerTestTypes();
    Assets assets(shippedAssets());
    for (const char* folder : {"clips", "avatars", "controllers"})
        for (auto& f : std::filesystem::directory_iterator(shippedAssets() / "animation" / folder)) {
            // Drops folder and extension, as Assets expects the bare name: Hero.json becomes Hero.
            const std::string name = f.path().stem().string();
            // The inner catch reports the loader's own message and swallows the exception, so the
            // outer macro only sees throws not derived from std::exception. Either way the loop
            // goes on to the next file.
            EXPECT_NO_THROW({
                try {
                    // The folder is wrapped in a std::string so that the text is compared, not the
                    // pointers.
                    if (std::string(folder) == "clips") assets.get<AnimationClip>(name);
                    else if (std::string(folder) == "avatars") assets.get<Avatar>(name);
                    else assets.get<AnimatorController>(name);
                } catch (const std::exception& e) {
                    ADD_FAILURE() << e.what();
                }
            }) << f.path();
        }
}

// Guards the link by name between game code and data: renaming a listed parameter or state in the
// asset fails here.
TEST(AnimatorControllerAsset, HeroControllerHasEveryNameTheHeroUses) {
    registerTestTypes();
    Assets assets(shippedAssets());
    const AnimatorController& hero = *assets.get<AnimatorController>("Hero");
    expectParameters(hero, {{"Speed", ParameterType::Float}, {"Horizontal", ParameterType::Float},
                            {"Vertical", ParameterType::Float}, {"Grounded", ParameterType::Bool},
                            {"Jump", ParameterType::Bool}, {"Fly", ParameterType::Bool}, {"Aim", ParameterType::Bool},
                            {"Beam", ParameterType::Bool}, {"Shoot", ParameterType::Trigger},
                            {"Die", ParameterType::Trigger}, {"action", ParameterType::Bool}});
    // These states are looked up in layer 0, the base layer; a state of the same name in another
    // layer would not satisfy the check.
    for (const char* state : {"Staggered", "AttackA", "AttackB", "AttackC", "Locomotion", "Die"})
        EXPECT_GE(hero.stateIndex(0, animationHash(state)), 0) << state;
    // The aim twists spine and chest in the IK pass of the layer that carries the upper body.
    ASSERT_EQ(hero.layers.size(), 2u);
    // Layer 1 can be indexed because the layer count was asserted just before.
    EXPECT_TRUE(hero.layers[1].ikPass);
    EXPECT_TRUE(hero.layers[1].mask & maskOf(HumanBone::Spine));
    EXPECT_TRUE(hero.layers[1].mask & maskOf(HumanBone::Chest));
    // The upper leg must stay out of the mask, so that this layer does not take the legs from the
    // base layer.
    EXPECT_FALSE(hero.layers[1].mask & maskOf(HumanBone::LeftUpperLeg));
}

// Covers the citizen's controller as well, whose one required parameter is "grabbing".
TEST(AnimatorControllerAsset, MeleeEnemyControllerHasEveryNameTheEnemyUses) {
    registerTestTypes();
    Assets assets(shippedAssets());
    const AnimatorController& enemy = *assets.get<AnimatorController>("MeleeEnemy");
    expectParameters(enemy, {{"Die", ParameterType::Trigger}, {"Attack", ParameterType::Trigger},
                             {"fighting", ParameterType::Bool}});
    // Checked as a state, not a parameter: a negative index would mean that layer 0 has no state
    // of this name.
    EXPECT_GE(enemy.stateIndex(0, animationHash("Staggered")), 0);
    const AnimatorController& citizen = *assets.get<AnimatorController>("Citizen");
    expectParameters(citizen, {{"grabbing", ParameterType::Bool}});
}

}  // namespace
