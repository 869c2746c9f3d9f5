#pragma once
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace engine {
template <class T> class TypeBuilder;
}

namespace game {

class FillerButton;

// Names a hold button in scene data; it has no behaviour of its own.
class TapButtonEvents : public engine::Component {
public:
    engine::Ref<FillerButton> Button;

    static void describe(engine::TypeBuilder<TapButtonEvents>& t);
};

}  // namespace game
