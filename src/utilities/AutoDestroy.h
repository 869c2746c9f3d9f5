#pragma once
#include "platform/core/Component.h"

namespace game {

// Removes its object one second (of game time) after its first frame: for effects that play once.
class AutoDestroy : public engine::Component {
public:
    void start() override;
};

}  // namespace game
