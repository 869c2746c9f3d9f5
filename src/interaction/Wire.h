#pragma once
#include "interaction/WireType.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/ui/PointerEvents.h"

namespace engine {
class Text;
template <class T> class TypeBuilder;
}  // namespace engine

namespace game {

class BombUI;
class CuttingWrench;

// One wire of the bomb screen. Dropping the bomb's cutting tool on it cuts it (the tool comes to rest on the
// wire and the bomb decides); anything else dropped on it does nothing. `mark` is the wire's letter label,
// which the bomb's timer repeats beside its colour for players who cannot tell the colours apart.
class Wire : public engine::Component, public engine::DropHandler {
public:
    engine::Ref<BombUI> bomb;
    WireType wireColor = WireType::Red;
    engine::Ref<engine::Text> mark;

    void onDrop(const engine::PointerEvent& e) override;
    // Puts the tool on this wire and cuts it, if the bomb still takes a cut.
    void cutWith(CuttingWrench& tool);

    static void describe(engine::TypeBuilder<Wire>& t);
};

}  // namespace game
