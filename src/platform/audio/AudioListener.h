#pragma once
#include "platform/core/Component.h"

namespace engine {

class AudioSystem;

// Where the scene is heard from: placed sounds fade with their distance from the enabled listener (the one
// enabled last, when there are several).
class AudioListener : public Component {
public:
    void onEnable() override;
    void onDisable() override;

private:
    AudioSystem* system_ = nullptr;
};

}  // namespace engine
