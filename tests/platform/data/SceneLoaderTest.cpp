/*
 * Turns scene documents written as JSON into live objects and checks the result field by field,
 * then feeds in broken documents and checks the errors. Most tests hand a parsed document to
 * activateTestScene, which builds it and makes it the active scene, and then look objects up by
 * path. The base scene test calls the loader and activates the scene in two separate steps.
 * Failures arrive as a LoadError whose issues name the file, object, field and message. The Gadget
 * and SubGadget components carry the fields and operations that the documents set.
 */
#include <gtest/gtest.h>

#include "platform/data/SceneLoader.h"
#include "support/Probe.h"

using namespace test;

namespace {

// Builds a scene document into a fresh scene and brings it to life.
TEST(SceneLoader, SetsFieldsOfEveryKind) {
    TestEngine e;
    // The Gadget names Pivot and its own object by path. Names are resolved against the whole
    // document, so an object may also refer to itself, as partner does with "G".
    activateTestScene(e, json::parse(R"({"objects": [
      {"name": "Pivot", "transform": {"position": [1, 2, 3], "rotation": [0, 90, 0], "scale": [2, 2, 2]}},
      {"name": "G", "layer": "Target", "tag": "Enemy", "components": [{"type": "Gadget",
        "flag": true, "count": -7, "speed": 2.5, "label": "hi", "offset": [1, 2, 3], "tint": "#ff000080",
        "mode": "Fast", "other": "Pivot", "pivot": "Pivot", "partner": "G", "items": ["Pivot", null, "G"],
        "range": [0.5, 1.5], "tuning": {"gain": 3, "steps": [1, 2]}, "mask": ["Target", 0]}]}
    ]})"));
    SceneObject& g = *e.find("G");
    auto& c = *g.getComponent<Gadget>();
    EXPECT_TRUE(c.flag);
    EXPECT_EQ(c.count, -7);
    EXPECT_FLOAT_EQ(c.speed, 2.5f);
    EXPECT_EQ(c.label, "hi");
    EXPECT_EQ(c.offset, Vec3(1, 2, 3));
    // The last two hex digits are the alpha: 0x80 is 128, so the value is 128/255, about 0.502.
    EXPECT_NEAR(c.tint.a, 128 / 255.0f, 1e-6);
    EXPECT_EQ(c.mode, Gadget::Mode::Fast);
    // The same kind of path text gives different things depending on the field: the object itself
    // for other, its transform for pivot and its Gadget component for partner.
    EXPECT_EQ(c.other.get(), e.find("Pivot"));
    EXPECT_EQ(c.pivot.get(), &e.find("Pivot")->transform());
    EXPECT_EQ(c.partner.get(), &c);
    ASSERT_EQ(c.items.size(), 3u);
    // A null in a list keeps its place as an empty reference, so the entries after it do not
    // shift.
    EXPECT_FALSE(c.items[1]);
    EXPECT_EQ(c.items[2].get(), &g);
    EXPECT_FLOAT_EQ(c.range[1], 1.5f);
    EXPECT_FLOAT_EQ(c.tuning.gain, 3);
    EXPECT_EQ(c.tuning.steps, (std::vector<int>{1, 2}));
    // A mask entry may be a layer name or a number. Target is layer 8 and gives bit 8, the plain 0
    // gives bit 0, and together they make 257.
    EXPECT_EQ(c.mask.value, (1u << 8) | 1u);
    EXPECT_EQ(g.layer(), 8);
    EXPECT_EQ(g.tag(), "Enemy");
    // The document gives rotation as Euler angles in degrees; reading them back goes through a
    // quaternion, hence the tolerance.
    EXPECT_NEAR(e.find("Pivot")->transform().eulerAngles().y, 90, 1e-3);
}

TEST(SceneLoader, BindsHooksByNameWithEachArgumentKind) {
    TestEngine e;
    // The target carries only a SubGadget, yet most bindings ask for a Gadget: a component of a
    // derived type satisfies a binding to its base type.
    activateTestScene(e, json::parse(R"({"objects": [
      {"name": "Target", "components": [{"type": "SubGadget"}]},
      {"name": "Source", "components": [{"type": "Gadget", "onFire": [
        {"target": "Target", "component": "Gadget", "operation": "Ping"},
        {"target": "Target", "component": "SubGadget", "operation": "SetFlag", "argument": true},
        {"target": "Target", "component": "Gadget", "operation": "SetCount", "argument": 3},
        {"target": "Target", "component": "Gadget", "operation": "SetSpeed", "argument": 1.5},
        {"target": "Target", "component": "Gadget", "operation": "Say", "argument": "hello"},
        {"target": "Target", "component": "Gadget", "operation": "Aim", "argument": "Source"},
        {"target": "Target", "component": "Gadget", "operation": "SetCount"}
      ]}]}
    ]})"));
    auto& source = *e.find("Source")->getComponent<Gadget>();
    auto& target = *e.find("Target")->getComponent<SubGadget>();
    int listened = 0;
    // A listener added in code runs beside the bindings from the document, on the same Fire.
    source.onFire.addListener([&] { ++listened; });
    source.Fire();
    // The calls come in the order the document lists them. The last binding has no argument, so
    // the int operation receives 0.
    EXPECT_EQ(target.calls, (std::vector<std::string>{"Ping", "SetFlag 1", "SetCount 3", "SetSpeed 1.500000",
                                                      "Say hello", "Aim Source", "SetCount 0"}));
    EXPECT_EQ(listened, 1);
    source.onFire.removeAllListeners();
    // The frame in between lets the destruction take effect before Fire is called again. The
    // listener was removed as well, so the count must stay at 1.
    e.destroy(target.object());
    e.frames(1);
    source.Fire();  // a destroyed target is skipped
    EXPECT_EQ(listened, 1);
}

TEST(SceneLoader, TemplatesCopyWithOverridesAndResolveInsideThemselves) {
    TestEngine e;
    activateTestScene(e, json::parse(R"({"objects": [
      {"name": "Anchor"},
      {"template": "Turret", "name": "Left", "transform": {"position": [-5, 0, 0]},
       "overrides": [{"object": "Barrel", "type": "Gadget", "count": 9, "other": "Anchor"}]}
    ]})"));
    // The copy goes by the name given in the scene, not by the template's, and paths to its inner
    // objects start from that name.
    SceneObject& left = *e.find("Left");
    auto* barrel = e.find("Left/Barrel")->getComponent<Gadget>();
    EXPECT_EQ(barrel->count, 9);
    EXPECT_EQ(barrel->label, "barrel");                       // kept from the template
    EXPECT_EQ(barrel->other.get(), e.find("Anchor"));          // the override resolves in the scene
    EXPECT_EQ(barrel->pivot.get(), &left.transform());         // "." is the template root
    EXPECT_EQ(left.transform().position(), Vec3(-5, 0, 0));

    // At run time, each copy is its own.
    auto templ = e.assets().get<Template>("Turret");
    // This overload places the copy in the world: ten units along Z with the identity rotation.
    SceneObject& copy = e.instantiate(*templ, Vec3(0, 0, 10), Quat(1, 0, 0, 0));
    auto* copyBarrel = copy.transform().find("Barrel")->object().getComponent<Gadget>();
    EXPECT_EQ(copyBarrel->pivot.get(), &copy.transform());
    // The count of 9 set for Left went into that copy alone; the template still yields its own
    // value of 1.
    EXPECT_EQ(copyBarrel->count, 1);
    EXPECT_TRUE(copy.activeInHierarchy());
    EXPECT_EQ(copy.transform().position(), Vec3(0, 0, 10));
}

TEST(SceneLoader, TemplateOverridesHangNewChildrenFromInnerObjects) {
    TestEngine e;
    activateTestScene(e, json::parse(R"({"objects": [
      {"template": "Turret", "name": "T",
       "overrides": [{"object": "Barrel", "children": [{"name": "Scope", "components": [{"type": "Gadget", "other": "T"}]}]}]}
    ]})"));
    SceneObject* scope = e.find("T/Barrel/Scope");
    ASSERT_NE(scope, nullptr);
    // "T" is resolved from the scene, as the added child belongs to the scene's document and not
    // to the template's.
    EXPECT_EQ(scope->getComponent<Gadget>()->other.get(), e.find("T"));
}

// A scene built on another: the base's objects less those left out, its own objects, and overrides of both.
TEST(SceneLoader, BuildsASceneOnABaseScene) {
    TestEngine e;
    auto scene = std::make_unique<Scene>(e, "Variant");
    const json doc = json::parse(R"({"base": "Hub", "without": ["Scenery"], "objects": [{"name": "Arena"}],
      "overrides": [{"object": "Hud", "type": "Gadget", "count": 5, "other": "Arena"}]})");
    // The document is handed over already parsed, and the path goes with it as the name of its
    // file.
    SceneLoader(e).buildScene(doc, (dataDir() / "scenes" / "Variant.json").string(), *scene);
    // Building does not make a scene active. Activation takes ownership of it, and from here on
    // e.find looks in this scene.
    e.activateScene(std::move(scene));
    const Gadget& hud = *e.find("Hud")->getComponent<Gadget>();
    EXPECT_EQ(hud.count, 5);
    EXPECT_EQ(hud.other.get(), e.find("Arena"));
    EXPECT_NE(e.find("Level"), nullptr);
    EXPECT_EQ(e.find("Scenery"), nullptr);
    EXPECT_TRUE(Probe::journal().empty()) << "what is left out is never created";

    // A misspelt name in "without" must be an error: if it were ignored, the object meant to be
    // left out would appear in the scene with no hint why.
    auto typo = std::make_unique<Scene>(e, "Typo");
    try {
        SceneLoader(e).buildScene(json::parse(R"({"base": "Hub", "without": ["Scenry"], "objects": []})"),
                                  (dataDir() / "scenes" / "Typo.json").string(), *typo);
        FAIL() << "loaded";
    } catch (const LoadError& err) {
        EXPECT_EQ(err.issues().front().field, "without");
        EXPECT_NE(err.issues().front().message.find("no top-level object 'Scenry'"), std::string::npos);
    }
}

// A persistent singleton's later copies destroy themselves; what a new scene binds by path must reach the
// object that lived on, or it would go dead with the copy.
TEST(SceneLoader, AnObjectThatSurvivedTheLoadStandsForTheScenesCopyAtItsPath) {
    TestEngine e;
    activateTestScene(e, json::parse(R"({"objects": [{"name": "Keeper", "components": [{"type": "SubGadget"}],
      "children": [{"name": "Slot"}]}]})"));
    SceneObject& survivor = *e.find("Keeper");
    // Keeper now outlives the next scene change, so the second document brings a second Keeper
    // with the same path.
    survivor.dontDestroyOnLoad();
    activateTestScene(e, json::parse(R"({"objects": [
      {"name": "Keeper", "components": [{"type": "SubGadget"}], "children": [{"name": "Slot"}]},
      {"name": "Other", "components": [{"type": "SubGadget"}]},
      {"name": "Source", "components": [{"type": "Gadget", "other": "/Keeper/Slot", "partner": "Other",
        "onFire": [{"target": "/Keeper", "component": "Gadget", "operation": "Ping"}]}]}
    ]})"));
    auto& source = *e.find("Source")->getComponent<Gadget>();
    // The path starts at a root that lived on, so it leads to the survivor's Slot and not to the
    // new copy's.
    EXPECT_EQ(source.other.get(), &survivor.transform().find("Slot")->object());
    EXPECT_EQ(&source.partner->object(), e.activeScene().find("Other")) << "what no survivor holds stays the scene's own";
    source.Fire();
    // The list of calls belongs to one component. Finding Ping here shows that the hook was bound
    // to the survivor as well, not only the plain reference.
    EXPECT_EQ(survivor.getComponent<SubGadget>()->calls, std::vector<std::string>{"Ping"});
}

struct BadCase {
    const char* name;
    const char* document;
    // The path of the object at fault, empty when the problem lies in the scene itself, and "?"
    // for an object that has no name to report.
    const char* object;
    // For component fields this is the type and the field, with nested names and zero-based list
    // positions, as in "Gadget.tuning.steps[1]". Keys of the object or scene stand alone.
    const char* field;
    const char* message;
};

// Keeps failure output to the case name rather than the bytes of five pointers.
void PrintTo(const BadCase& c, std::ostream* os) { *os << c.name; }

class BadSceneFiles : public ::testing::TestWithParam<BadCase> {};

TEST_P(BadSceneFiles, AreLoadErrorsNamingFileObjectAndField) {
    const BadCase& c = GetParam();
    TestEngine e;
    // Stands for the running scene: after the failed load the same object must still be found at
    // the same address.
    SceneObject& before = e.instantiateEmpty("Before");
    try {
        activateTestScene(e, json::parse(c.document));
        FAIL() << "loaded";
    } catch (const LoadError& err) {
        ASSERT_FALSE(err.issues().empty());
        // Only the first issue is compared; a document may lead to more.
        const LoadIssue& i = err.issues().front();
        EXPECT_EQ(i.file, "test.json");
        EXPECT_EQ(i.object, c.object);
        EXPECT_EQ(i.field, c.field);
        EXPECT_NE(i.message.find(c.message), std::string::npos) << i.message;
        // The message must also be in what(), so code that only prints the exception still shows
        // the cause.
        EXPECT_NE(std::string(err.what()).find(c.message), std::string::npos);
    }
    // Nothing of the failed build came to life and the running scene is untouched.
    EXPECT_EQ(e.find("Before"), &before);
    // The UnknownType case has a Probe next to the unknown component. If the rest of the object
    // were brought to life despite the error, the Probe's calls would show here.
    EXPECT_TRUE(Probe::journal().empty());
}

// Each document holds a single mistake, so the first issue is sure to be about it. Some cases
// differ only in how far the loader gets: UnresolvedPath finds no object, while MissingComponent
// finds B but no Gadget on it. HookArgumentKind fails on the type of the argument, and
// HookReferenceArgument on a well-typed path that leads nowhere. TemplateEscapes must be refused
// for its name, not reported as a missing file like UnknownTemplate.
const BadCase badCases[] = {
    {"UnknownType", R"({"objects": [{"name": "A", "components": [{"type": "Nope"}, {"type": "Probe"}]}]})", "A", "Nope",
     "unknown component type 'Nope'"},
    {"UnknownField", R"({"objects": [{"name": "A", "components": [{"type": "Gadget", "speeed": 1}]}]})", "A",
     "Gadget.speeed", "unknown field"},
    {"WrongValueType", R"({"objects": [{"name": "A", "components": [{"type": "Gadget", "count": "three"}]}]})", "A",
     "Gadget.count", "expected int, got string"},
    {"FloatForInt", R"({"objects": [{"name": "A", "components": [{"type": "Gadget", "count": 1.5}]}]})", "A",
     "Gadget.count", "expected int"},
    {"BadElement", R"({"objects": [{"name": "A", "components": [{"type": "Gadget", "tuning": {"steps": [1, "x"]}}]}]})",
     "A", "Gadget.tuning.steps[1]", "expected int"},
    {"UnknownLayerInMask", R"({"objects": [{"name": "A", "components": [{"type": "Gadget", "mask": ["Target", "Lava"]}]}]})",
     "A", "Gadget.mask", "unknown layer \"Lava\""},
    {"MissingBaseScene", R"({"base": "Nowhere", "objects": []})", "", "base", "Nowhere.json"},
    {"LeaveOutWithoutBase", R"({"without": ["A"], "objects": []})", "", "without", "only a scene with a \"base\""},
    {"SceneOverrideOfNoObject", R"({"objects": [], "overrides": [{"object": "Ghost", "type": "Gadget"}]})", "", "overrides",
     "no object \"Ghost\" in this scene"},
    {"OverrideBothChildrenAndFields", R"({"objects": [{"name": "A"}], "overrides": [{"object": "A", "type": "Gadget", "children": []}]})",
     "", "overrides", "names a component \"type\" or adds \"children\""},
    {"OverrideChildrenNotAList", R"({"objects": [{"name": "A"}], "overrides": [{"object": "A", "children": {"name": "B"}}]})",
     "A", "children", "expected a list of objects"},
    {"BadEnum", R"({"objects": [{"name": "A", "components": [{"type": "Gadget", "mode": "Warp"}]}]})", "A",
     "Gadget.mode", "GadgetMode"},
    {"UnresolvedPath", R"({"objects": [{"name": "A", "children": [{"name": "B", "components": [{"type": "Gadget", "other": "Nowhere/X"}]}]}]})",
     "A/B", "Gadget.other", "no object at path 'Nowhere/X'"},
    {"MissingComponent", R"({"objects": [{"name": "A", "components": [{"type": "Gadget", "partner": "B"}]}, {"name": "B"}]})", "A", "Gadget.partner", "object 'B' has no Gadget"},
    {"UnknownOperation", R"({"objects": [{"name": "A", "components": [{"type": "Gadget", "onFire": [{"target": "A", "component": "Gadget", "operation": "Explode"}]}]}]})",
     "A", "Gadget.onFire[0]", "no bindable operation 'Explode'"},
    {"HookTargetLacksComponent", R"({"objects": [{"name": "A", "components": [{"type": "Gadget", "onFire": [{"target": "B", "component": "Gadget", "operation": "Ping"}]}]}, {"name": "B"}]})",
     "A", "Gadget.onFire[0]", "object 'B' has no Gadget"},
    {"HookArgumentKind", R"({"objects": [{"name": "A", "components": [{"type": "Gadget", "onFire": [{"target": "A", "component": "Gadget", "operation": "SetCount", "argument": "x"}]}]}]})",
     "A", "Gadget.onFire[0]", "takes an int"},
    {"HookReferenceArgument", R"({"objects": [{"name": "A", "components": [{"type": "Gadget", "onFire": [{"target": "A", "component": "Gadget", "operation": "Aim", "argument": "Ghost"}]}]}]})",
     "A", "Gadget.onFire[0]", "no object at path 'Ghost'"},
    {"UnknownObjectKey", R"({"objects": [{"name": "A", "colour": 1}]})", "A", "colour", "unknown object key"},
    {"MissingName", R"({"objects": [{"components": []}]})", "?", "name", "needs a name"},
    {"UnknownTag", R"({"objects": [{"name": "A", "tag": "Monster"}]})", "A", "tag", "unknown tag"},
    {"BadLayer", R"({"objects": [{"name": "A", "layer": 40}]})", "A", "layer", "layer number"},
    {"BadTransform", R"({"objects": [{"name": "A", "transform": {"position": [1, 2]}}]})", "A", "Transform.position",
     "list of 3 numbers"},
    {"UnknownTemplate", R"({"objects": [{"template": "Ghost", "name": "A"}]})", "A", "template", "templates/Ghost.json"},
    {"TemplateEscapes", R"({"objects": [{"template": "../scenes/First", "name": "A"}]})", "A", "template",
     "not a valid asset name"},
    {"NotAScene", R"([1, 2])", "", "objects", "\"objects\" list"},
};

// The case name becomes the last part of the test name, so a single row can be picked out with a
// filter.
INSTANTIATE_TEST_SUITE_P(Table, BadSceneFiles, ::testing::ValuesIn(badCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(SceneLoader, InvalidJsonNamesTheFile) {
    const auto file = dataDir() / "bad" / "invalid.json";
    try {
        SceneLoader::readFile(file);
        FAIL();
    } catch (const LoadError& e) {
        // A parse failure arrives as the same LoadError as a building problem, so callers need
        // only one handler for both.
        EXPECT_EQ(e.issues().front().file, file.string());
        EXPECT_NE(std::string(e.what()).find("invalid JSON"), std::string::npos);
    }
}

}  // namespace
