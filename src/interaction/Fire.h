#pragma once
#include "platform/core/Component.h"
#include "platform/core/EventHook.h"

namespace engine {
template <class T> class TypeBuilder;
}

namespace game {

// A fire the hero's beam puts out. Each beam frame on it takes that frame's time off `extinguishTime`; the
// time is not given back between bursts. It goes out on the first beam frame after the time has run below
// zero, firing `onExtinguished` once; a fire that is out stays out.
class Fire : public engine::Component {
public:
    float extinguishTime = 1;
    engine::EventHook onExtinguished;

    void Extinguish();
    bool extinguished() const { return isExtinguished; }

    static void describe(engine::TypeBuilder<Fire>& t);

private:
    bool isExtinguished = false;
};

}  // namespace game
