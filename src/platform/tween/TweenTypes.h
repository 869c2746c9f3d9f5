#pragma once

namespace engine {

// Registers the easing names and the tween runner (once).
void registerTweenTypes();

}  // namespace engine
