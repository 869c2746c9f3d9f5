/*
 * Moves the tool with the pointer and returns it to startingPos, which awake takes from the
 * layout. During a drag canvasGroup stops blocking raycasts; onEndDrag and Reset both turn that
 * back on.
 */
#include "interaction/CuttingWrench.h"

#include "platform/data/TypeRegistry.h"
#include "platform/graphics/UiDrawList.h"
#include "platform/ui/Ui.h"

namespace game {

using namespace engine;

void CuttingWrench::awake() {
    if (t) startingPos = {t->anchoredPosition.x, t->anchoredPosition.y, 0};
}

void CuttingWrench::onPointerDown(const PointerEvent&) {}

void CuttingWrench::onPointerUp(const PointerEvent&) { placeAt(Vec2(startingPos)); }

void CuttingWrench::onBeginDrag(const PointerEvent&) { blockPointer(false); }

void CuttingWrench::onDrag(const PointerEvent& e) {
    if (!t) return;
    // The scale for the screen the pointer is on, which the canvas's own factor follows only once drawn.
    const float scale = canvas ? canvasScale(*canvas, e.screen) : 1.0f;
    // Dividing by the scale turns screen pixels into canvas units: at scale 2, a 30-pixel move
    // shifts the tool by 15. A zero scale is skipped.
    if (scale > 0) t->anchoredPosition += e.delta / scale;
}

void CuttingWrench::onEndDrag(const PointerEvent&) { blockPointer(true); }

void CuttingWrench::Reset() {
    // Covers a drag still under way when a new attempt starts, which would otherwise leave
    // raycasts passing through.
    blockPointer(true);
    placeAt(Vec2(startingPos));
}

void CuttingWrench::placeAt(Vec2 anchoredPosition) {
    if (t) t->anchoredPosition = anchoredPosition;
}

void CuttingWrench::blockPointer(bool blocks) {
    if (canvasGroup) canvasGroup->blocksRaycasts = blocks;
}

void CuttingWrench::describe(TypeBuilder<CuttingWrench>& b) {
    b.field("startingPos", &CuttingWrench::startingPos).field("t", &CuttingWrench::t)
        .field("canvas", &CuttingWrench::canvas).field("canvasGroup", &CuttingWrench::canvasGroup);
    b.op("Reset", &CuttingWrench::Reset);
}

}  // namespace game
