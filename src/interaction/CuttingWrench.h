#pragma once
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"
#include "platform/ui/PointerEvents.h"

namespace engine {
class Canvas;
class CanvasGroup;
class RectTransform;
template <class T> class TypeBuilder;
}  // namespace engine

namespace game {

// The bomb screen's cutting tool. It follows the pointer that drags it exactly, at any screen size, and lets
// the pointer through while dragged so that the drop reaches the wire under it. Letting go springs it back to
// where it started; a drop on a wire then places it there.
class CuttingWrench : public engine::Component,
                      public engine::PointerDownHandler,
                      public engine::PointerUpHandler,
                      public engine::BeginDragHandler,
                      public engine::DragHandler,
                      public engine::EndDragHandler {
public:
    engine::Vec3 startingPos{0, 0, 0};
    engine::Ref<engine::RectTransform> t;
    engine::Ref<engine::Canvas> canvas;
    engine::Ref<engine::CanvasGroup> canvasGroup;

    void awake() override;
    void onPointerDown(const engine::PointerEvent& e) override;
    void onPointerUp(const engine::PointerEvent& e) override;
    void onBeginDrag(const engine::PointerEvent& e) override;
    void onDrag(const engine::PointerEvent& e) override;
    void onEndDrag(const engine::PointerEvent& e) override;
    void Reset();

    // Puts the tool at an anchored position of its parent's layout.
    void placeAt(engine::Vec2 anchoredPosition);

    static void describe(engine::TypeBuilder<CuttingWrench>& t);

private:
    void blockPointer(bool blocks);
};

}  // namespace game
