/*
 * Builds the set of engine systems a run needs, in one fixed sequence. Input comes first with its
 * sources attached, then the UI's input systems, physics, cameras, animation, navigation,
 * graphics, sound, ads and the device. The order of the calls is the frame order, so moving one
 * changes what it sees of the others within a frame. The caller's choices reach just the ads and
 * the device.
 */
#include "app/Systems.h"

#include "platform/ads/AdSystem.h"
#include "platform/ads/InGameAdService.h"
#include "platform/animation/AnimatorSystem.h"
#include "platform/audio/AudioSystem.h"
#include "platform/camera/CameraSystem.h"
#include "platform/core/Engine.h"
#include "platform/device/Device.h"
#include "platform/graphics/GraphicsWorld.h"
#include "platform/input/EngineKeyboard.h"
#include "platform/input/GamepadSource.h"
#include "platform/input/InputSources.h"
#include "platform/input/MenuInput.h"
#include "platform/input/TouchInput.h"
#include "platform/navigation/NavMesh.h"
#include "platform/ui/SubtitleSettings.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/ui/PointerDispatcher.h"

namespace app {

engine::Device& addSystems(engine::Engine& engine, const SystemChoices& choices) {
    auto& input = engine.addSystem<engine::TouchInput>();
    // The three sources belong to the one input system and are not engine systems themselves.
    input.addSource<engine::KeyboardMouseSource>();
    input.addSource<engine::VirtualControls>();
    input.addSource<engine::GamepadSource>();
    engine.addSystem<engine::EngineKeyboard>();
    engine.addSystem<engine::MenuInput>();
    engine.addSystem<engine::PointerDispatcher>(engine);
    engine.addSystem<engine::SubtitleSettings>();
    engine.addSystem<engine::PhysicsWorld>();
    engine::addCameraSystem(engine);
    engine.addSystem<engine::AnimatorSystem>(engine);
    engine.addSystem<engine::NavMesh>(engine);
    engine::addGraphicsWorld(engine);
    engine.addSystem<engine::AudioSystem>(std::make_unique<engine::NullAudioDevice>());
    engine.addSystem<engine::AdSystem>(
        std::make_unique<engine::InGameAdService>(choices.adMode, choices.adAppKey, engine.log()));
    auto& device = engine.addSystem<engine::Device>(engine.log());
    // Passed on even when unset: an empty optional means no override.
    device.setReachabilityOverride(choices.online);
    return device;
}

}  // namespace app
