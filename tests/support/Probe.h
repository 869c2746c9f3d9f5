/*
 * Gives engine tests components they can watch from outside: one journals its lifecycle hooks,
 * another records the operations called on it and describes its fields to the type registry.
 * Constructing the test engine registers these types in the global registry and empties the shared
 * journal, so a test doesn't read entries left by an earlier one. A test can then build a scene
 * from JSON, make it active and step it at a fixed frame time.
 */
#pragma once
// Small components and helpers shared by the engine tests.
#include <string>
#include <vector>

#include "GameTypes.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneManager.h"
#include "platform/data/SceneLoader.h"
#include "platform/data/TypeRegistry.h"

namespace test {

using namespace engine;

// Every lifecycle hook writes "<object>.<hook>" to one shared journal.
struct Probe : Component {
    // The static local is created on the first call and lasts for the whole process, so two
    // engines alive at once write to the same journal.
    static std::vector<std::string>& journal() {
        static std::vector<std::string> j;
        return j;
    }
    void note(const char* hook) { journal().push_back(object().name() + "." + hook); }
    void awake() override { note("awake"); }
    void onEnable() override { note("onEnable"); }
    void start() override { note("start"); }
    // Counted instead of journalled, so the journal holds only the one-off transitions however
    // many frames a test runs.
    void update() override { ++updates; }
    void onDisable() override { note("onDisable"); }
    void onDestroy() override { note("onDestroy"); }
    int updates = 0;
};

// Fields of every kind and operations with every argument kind, for the data tests.
struct Gadget : Component {
    enum class Mode { Off = 0, Slow = 1, Fast = 2 };
    struct Tuning {
        float gain = 0;
        std::vector<int> steps;
        static void describe(TypeBuilder<Tuning>& t) { t.field("gain", &Tuning::gain).field("steps", &Tuning::steps); }
    };

    bool flag = false;
    int count = 0;
    float speed = 0;
    std::string label;
    Vec3 offset{};
    Color tint{};
    Mode mode = Mode::Off;
    Ref<SceneObject> other;
    Ref<Transform> pivot;
    Ref<Gadget> partner;
    std::vector<Ref<SceneObject>> items;
    std::array<float, 2> range{};
    Tuning tuning;
    LayerMask mask;
    EventHook onFire;

    // Left out of describe(), so the record isn't among the described fields. Entries stay in call
    // order.
    std::vector<std::string> calls;
    void Ping() { calls.push_back("Ping"); }
    void SetFlag(bool v) { calls.push_back("SetFlag " + std::to_string(v)); }
    void SetCount(int v) { calls.push_back("SetCount " + std::to_string(v)); }
    // std::to_string prints a float with six decimals: 2.5 is recorded as "SetSpeed 2.500000". The
    // bool above becomes an int, so true is recorded as "SetFlag 1".
    void SetSpeed(float v) { calls.push_back("SetSpeed " + std::to_string(v)); }
    void Say(std::string v) { calls.push_back("Say " + v); }
    void Aim(Transform* t) { calls.push_back(std::string("Aim ") + (t ? t->object().name() : "none")); }
    // Adds nothing to `calls` itself; a test sees it through whatever onFire is wired to.
    void Fire() { onFire.invoke(); }

    static void describe(TypeBuilder<Gadget>& t) {
        t.field("flag", &Gadget::flag).field("count", &Gadget::count).field("speed", &Gadget::speed)
            .field("label", &Gadget::label).field("offset", &Gadget::offset).field("tint", &Gadget::tint)
            .field("mode", &Gadget::mode).field("other", &Gadget::other).field("pivot", &Gadget::pivot)
            .field("partner", &Gadget::partner).field("items", &Gadget::items).field("range", &Gadget::range)
            .field("tuning", &Gadget::tuning).field("mask", &Gadget::mask).field("onFire", &Gadget::onFire);
        t.op("Ping", &Gadget::Ping).op("SetFlag", &Gadget::SetFlag).op("SetCount", &Gadget::SetCount)
            .op("SetSpeed", &Gadget::SetSpeed).op("Say", &Gadget::Say).op("Aim", &Gadget::Aim).op("Fire", &Gadget::Fire);
    }
};

struct SubGadget : Gadget {
    int extra = 0;
    static void describe(TypeBuilder<SubGadget>& t) { t.base<Gadget>().field("extra", &SubGadget::extra); }
};

inline void registerTestTypes() {
    game::registerTypes();
    TypeRegistry& r = TypeRegistry::global();
    // The registry outlives a single engine, and "Probe" stands for the whole group below: once it
    // is found, the rest were added too. game::registerTypes() comes before this check and so runs
    // on every call.
    if (r.find("Probe")) return;
    r.add<Probe>("Probe");
    r.addEnum<Gadget::Mode>("GadgetMode", {{"Off", 0}, {"Slow", 1}, {"Fast", 2}});
    r.add<Gadget::Tuning>("GadgetTuning");
    r.add<Gadget>("Gadget");
    r.add<SubGadget>("SubGadget");
}

inline std::filesystem::path dataDir() { return SKYLINE_TEST_DATA; }

inline constexpr float frame = 1.0f / 60.0f;  // one frame at the display's rate
inline constexpr const char* adKey = "1a2b3c4d5";  // the ad key of a test run: one the ad service accepts

// Builds a scene from a scene document and makes it the active one.
inline void activateTestScene(Engine& e, const nlohmann::json& doc) {
    // The scene is filled while this function still owns it; ownership passes to the engine only
    // with the move, after buildScene has returned.
    auto scene = std::make_unique<Scene>(e, "test");
    SceneLoader(e).buildScene(doc, "test.json", *scene);
    e.activateScene(std::move(scene));
}

// An engine over the test data folder (tests/data) with the test types registered.
inline ProjectSettings testProject() {
    ProjectSettings p;
    p.scenes = {"First", "Second", "Big"};
    p.tags.push_back("Enemy");
    p.layers.setName(8, "Target");
    return p;
}

struct TestEngine : Engine {
    // The Engine base is built first, from the project and data folder; the test types are
    // registered only after that.
    TestEngine() : Engine(testProject(), dataDir()) {
        registerTestTypes();
        Probe::journal().clear();
        log().setEcho(false);
    }
    void frames(int n) { runFrames(n, 1.0f / 60.0f); }
};

}  // namespace test
