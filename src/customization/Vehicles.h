#pragma once
#include "platform/core/Component.h"

namespace game {

// The base of the components that manage the cars of a scene.
class Vehicles : public engine::Component {};

}  // namespace game
