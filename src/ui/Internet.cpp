/*
 * Keeps a single object alive across scenes that asks the device every frame whether the internet
 * is reachable and switches the panel and the notice to match. On the splash scene, being online
 * or having chosen offline play also starts the delayed load of the menu, with `load` as the latch
 * against a second one.
 */
#include "ui/Internet.h"

#include "core/GameManager.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneManager.h"
#include "platform/data/TypeRegistry.h"
#include "platform/device/Device.h"

namespace game {

using namespace engine;

void Internet::awake() { device_ = engine().system<Device>(); }

void Internet::start() {
    // A second copy, such as one from a reloaded scene, removes itself here and leaves the first
    // in charge.
    if (instance && instance.get() != this) {
        engine().destroy(object());
        return;
    }
    instance = this;
    object().dontDestroyOnLoad();
}

void Internet::show(SceneObject* o, bool shown) {
    // Called every frame, so it touches the object only when its state has to change.
    if (o && o->activeSelf() != shown) o->setActive(shown);
}

void Internet::update() {
    if (!device_ || instance.get() != this) return;
    SceneObject* panel = transform().childCount() > 0 ? &transform().child(0)->object() : nullptr;
    const bool online = device_->internetReachable();
    const std::string& scene = engine().activeScene().name();
    if (scene == "splash" && (online || offline_)) {
        show(panel, false);
        show(notice.get(), !online);
        if (!load) startRoutine(loadRoutine("MainMenu"));
        return;
    }
    // A level is being played wherever the gameplay hub is: "Gameplay" and the arenas built on it.
    const bool quiet = offline_ || GameManager::instance;
    show(panel, !online && !quiet);
    show(notice.get(), !online && quiet);
}

Routine Internet::loadRoutine(std::string scene) {
    // Set before the wait, so the updates during those two seconds find it true and start no
    // second load.
    load = true;
    co_await WaitForSeconds{2};
    operation = engine().scenes().loadSceneAsync(scene);
    while (!operation->isDone()) co_await NextFrame{};
}

void Internet::Quit() {
    if (device_) device_->quit();
}

// The way on without a connection: the menus and levels work offline, without ad offers.
void Internet::PlayOffline() { offline_ = true; }

void Internet::describe(TypeBuilder<Internet>& t) {
    t.field("load", &Internet::load).field("notice", &Internet::notice);
    t.op("Quit", &Internet::Quit).op("PlayOffline", &Internet::PlayOffline);
}

}  // namespace game
