#pragma once
#include "platform/core/Component.h"

namespace engine {

// Where the scene is heard from: the device places sounds around the transform of the enabled listener.
class AudioListener : public Component {};

}  // namespace engine
