#include "interaction/Wire.h"

#include "interaction/BombUI.h"
#include "interaction/CuttingWrench.h"
#include "platform/core/SceneObject.h"
#include "platform/data/TypeRegistry.h"
#include "platform/ui/Ui.h"

namespace game {

using namespace engine;

void Wire::onDrop(const PointerEvent& e) {
    if (!e.dragged || !bomb || !bomb->wrench) return;
    // A look-drag or any other element let go over the wire is no cut: only the tool cuts.
    if (e.dragged != &bomb->wrench->object()) return;
    cutWith(*bomb->wrench);
}

void Wire::cutWith(CuttingWrench& tool) {
    if (!bomb || !bomb->takesCut()) return;
    if (const RectTransform* rect = getComponent<RectTransform>()) tool.placeAt(rect->anchoredPosition);
    bomb->WireCut(wireColor);
}

void Wire::describe(TypeBuilder<Wire>& t) {
    t.field("bomb", &Wire::bomb).field("wireColor", &Wire::wireColor).field("mark", &Wire::mark);
}

}  // namespace game
