#pragma once
#include <memory>
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Routine.h"
#include "platform/core/SceneObject.h"

namespace engine {
class AsyncLoad;
class Device;
template <class T> class TypeBuilder;
}  // namespace engine

namespace game {

// The connectivity watcher. It waits on the splash scene until the internet is reachable (or the player
// chooses to play offline), then loads "MainMenu" two seconds later, once per run; it outlives every later
// scene load. Its first child is the no-internet panel, shown over the menus while the internet is away.
// During play (wherever the gameplay hub is) and once the player has chosen to play offline, the quiet `notice`, which takes
// no input, is shown instead, so nothing covers the game or its end panels.
class Internet : public engine::Component {
public:
    bool load = false;
    std::shared_ptr<engine::AsyncLoad> operation;
    inline static engine::Ref<Internet> instance;
    engine::Ref<engine::SceneObject> notice;

    void awake() override;
    void start() override;
    void update() override;
    void Quit();
    void PlayOffline();

    bool playingOffline() const { return offline_; }

    static void describe(engine::TypeBuilder<Internet>& t);

private:
    engine::Routine loadRoutine(std::string scene);
    void show(engine::SceneObject* object, bool shown);

    engine::Device* device_ = nullptr;
    bool offline_ = false;
};

}  // namespace game
