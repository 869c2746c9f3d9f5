/*
 * Builds one ready-made scene from JSON text, adds the caller's objects and gives tests short ways
 * to look into it. The scene is loaded, activated and run for one frame in the constructor, so a
 * test starts from a settled state. Components and tests name objects by the same paths, so
 * renaming one in the JSON means changing both. The Spy object gathers what happened: its Gadget
 * notes the hook calls, its LineSpy the dialogue text.
 */
#pragma once
// A small gameplay hub for the conversation and cutscene tests: the hub, the camera brain, the HUD's
// controls and dialogue panel, the conversation and cutscene managers, and a speaker.
#include <string>

#include "core/GameManager.h"
#include "platform/input/EngineKeyboard.h"
#include "platform/input/MenuInput.h"
#include "platform/ui/Ui.h"
#include "ui/UIManager.h"
#include "support/Probe.h"

namespace test {

// Notes what the dialogue line shows at the moment its hook runs.
struct LineSpy : Component {
    Ref<Text> line;
    std::vector<std::string> seen;
    // An unset label is noted as a text of its own, so a wiring mistake shows up in the comparison
    // instead of crashing.
    void Note() { seen.push_back(line ? line->text : "<no label>"); }
    // These names are the ones the JSON uses, as the "line" key and the "Note" operation.
    static void describe(TypeBuilder<LineSpy>& t) { t.field("line", &LineSpy::line).op("Note", &LineSpy::Note); }
};

// Bare list items without the outer brackets, which the constructor adds. DialogueBox and its
// Panel both start inactive, so showing the panel means activating both. The order of
// timelineAssets matters: tests play Intro as 0, the empty entry as 1 and Unflagged as 2.
inline const char* storyHub = R"(
  {"name": "Hub", "components": [{"type": "GameManager", "uIManager": "HUD", "cameraManager": "Cameras",
    "conversationManager": "Talk", "timelineManager": "Cutscenes"}]},
  {"name": "Cameras", "components": [{"type": "CameraManager", "Brain": "Cameras/Main"}], "children": [
    {"name": "Main", "components": [{"type": "Camera"}, {"type": "CameraBrain"}]},
    {"name": "ChiefCam", "active": false, "components": [{"type": "VirtualCamera"}]},
    {"name": "RookieCam", "active": false, "components": [{"type": "VirtualCamera"}]}]},
  {"name": "HUD", "components": [{"type": "UIManager", "canvasGroup": "HUD/Controls"}], "children": [
    {"name": "Controls", "components": [{"type": "CanvasGroup"}]},
    {"name": "Skip", "active": false, "components": [{"type": "Button"}]},
    {"name": "Subtitle", "active": false, "components": [{"type": "Text"}]},
    {"name": "DialogueBox", "active": false, "children": [
      {"name": "Panel", "active": false, "children": [
        {"name": "Picture", "components": [{"type": "Image"}]},
        {"name": "Name", "components": [{"type": "Text"}]},
        {"name": "Next"},
        {"name": "Line", "components": [{"type": "Text"}]}]}]}]},
  {"name": "Talk", "components": [{"type": "CoversationManager", "DialoguePanel": "HUD/DialogueBox/Panel"}]},
  {"name": "Cutscenes", "components": [{"type": "PlayableDirector"}, {"type": "TimelineManager",
    "playableDirector": "Cutscenes", "skipButton": "HUD/Skip", "Subtitle": "HUD/Subtitle",
    "timelineAssets": ["Intro", null, "Unflagged"]}]},
  {"name": "Intro", "active": false, "components": [{"type": "TimeLineEvents", "isSkipable": true, "normalCinematic": true,
    "onDisable": [{"target": "Spy", "component": "Gadget", "operation": "Say", "argument": "intro over"}]}]},
  {"name": "Unflagged", "active": false, "components": [{"type": "TimeLineEvents"}]},
  {"name": "Spy", "components": [{"type": "Gadget"}, {"type": "LineSpy", "line": "HUD/DialogueBox/Panel/Line"}]},
  {"name": "Chief", "components": [{"type": "HumanBehaviour", "playerName": "Chief Ramos"}]}
)";

struct StoryEngine : TestEngine {
    // Both input systems are member initialisers, so they exist before the constructor's body
    // builds the scene.
    EngineKeyboard& keyboard = addSystem<EngineKeyboard>();
    MenuInput& menu = addSystem<MenuInput>();

    // Loads the hub with `objects` (more scene objects, a JSON list's items) beside it.
    explicit StoryEngine(const std::string& objects = "") {
        // Must come before buildScene, which meets the type by this name in the hub's Spy.
        TypeRegistry::global().add<LineSpy>("LineSpy");
        // The comma is added only when there are more objects, since JSON allows none after the
        // last item.
        const std::string doc = std::string("{\"objects\": [") + storyHub + (objects.empty() ? "" : ", " + objects) + "]}";
        auto scene = std::make_unique<Scene>(*this, "story");
        SceneLoader(*this).buildScene(json::parse(doc), "story.json", *scene);
        activateScene(std::move(scene));
        frames(1);
    }
    SceneObject& at(std::string_view path) {
        // Throwing makes a mistyped path fail the test with the path in the message, where a null
        // pointer would crash the run.
        SceneObject* o = activeScene().find(path);
        if (!o) throw std::runtime_error("no object " + std::string(path));
        return *o;
    }
    template <class T> T& get(std::string_view path) {
        T* c = at(path).getComponent<T>();
        if (!c) throw std::runtime_error("no such component on " + std::string(path));
        return *c;
    }
    // False also when only a parent is off, so a true for the panel covers its box as well.
    bool active(std::string_view path) { return at(path).activeInHierarchy(); }
    const std::string& line() { return get<Text>("HUD/DialogueBox/Panel/Line").text; }
    // The Gadget's own list, not a copy: it grows as further hooks run.
    std::vector<std::string>& said() { return get<Gadget>("Spy").calls; }
    bool controlsOff() { return get<game::UIManager>("HUD").fadeState; }
    // The frame after the release lets a second tap of the same key count as a new press. A tap
    // therefore costs two frames, in which typing and cutscenes move on too.
    void tap(KeyCode key) {
        keyboard.press(key);
        frames(1);
        keyboard.release(key);
        frames(1);
    }
};

}  // namespace test
