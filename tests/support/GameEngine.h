#pragma once
// An engine over the shipped assets with a fresh stored-settings file, for game component tests.
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>

#include "app/Systems.h"
#include "platform/input/EngineKeyboard.h"
#include "platform/input/InputSources.h"
#include "platform/input/TouchInput.h"
#include "platform/settings/StoredSettings.h"
#include "support/Probe.h"
#include "support/TempDir.h"

namespace test {

// Constructed before the engine and destroyed after it, so hooks that run at tear-down still find the store.
struct SettingsHolder {
    TempDir dir;
    std::unique_ptr<StoredSettings> store = StoredSettings::open(dir.path / StoredSettings::fileName);
};

inline const std::filesystem::path& shippedAssets() {
    static const std::filesystem::path p = SKYLINE_ASSET_DIR;
    return p;
}

struct GameEngine : SettingsHolder, Engine {
    GameEngine() : Engine(ProjectSettings::load(shippedAssets() / "project.json"), shippedAssets()) {
        registerTestTypes();
        Probe::journal().clear();
        log().setEcho(false);
        setSettings(store.get());
    }
    // The systems of a real run, with ads ready and the device online.
    void addRunSystems() { app::addSystems(*this, {engine::AdMode::Ready, adKey, true}); }
    StoredSettings& prefs() { return *store; }
    // The object at `path` in the active scene, or else in the persistent one (the audio and ad singletons
    // survive loads); throws when neither has it.
    SceneObject& at(std::string_view path) {
        SceneObject* o = activeScene().find(path);
        if (!o) o = persistentScene().find(path);
        if (!o) throw std::runtime_error("no object " + std::string(path));
        return *o;
    }
    template <class T> T& get(std::string_view path) {
        T* c = at(path).getComponent<T>();
        if (!c) throw std::runtime_error("no component on " + std::string(path));
        return *c;
    }
    void frames(int n) { runFrames(n, 1.0f / 60.0f); }
    // A key as the window delivers it (of a run with its systems): to the touch input's keyboard source, which
    // the game's bindings read, and to the engine's own keyboard, which the menus and screens read.
    void pressKey(KeyCode key) {
        system<TouchInput>()->source<KeyboardMouseSource>()->press(key);
        system<EngineKeyboard>()->press(key);
    }
    void releaseKey(KeyCode key) {
        system<TouchInput>()->source<KeyboardMouseSource>()->release(key);
        system<EngineKeyboard>()->release(key);
    }
};

}  // namespace test
