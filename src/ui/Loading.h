#pragma once
#include <memory>
#include <string>

#include "platform/core/Ref.h"
#include "platform/core/Routine.h"
#include "platform/core/SceneObject.h"

namespace engine {
class AsyncLoad;
class Text;
}  // namespace engine

namespace game {

// A loading screen: its second child carries a slider, its third a text label. Shows it with the slider at 0;
// false when the screen or its slider is missing.
bool showLoadingScreen(const engine::Ref<engine::SceneObject>& screen);

// Follows a background load on a loading screen, once a frame from now until it is done: the slider shows the
// progress ÷ 0.9 and the label the percentage. A load that fails takes the screen down and puts its reason on
// `error` (when set), so the player is never left in front of a screen that will not move.
engine::Routine followLoad(engine::Ref<engine::SceneObject> screen, std::shared_ptr<engine::AsyncLoad> load,
                           std::string scene, engine::Ref<engine::Text> error);

// What the player reads when a scene does not load: the scene and the first problem found.
std::string loadFailureText(const engine::AsyncLoad& load, const std::string& scene);

}  // namespace game
