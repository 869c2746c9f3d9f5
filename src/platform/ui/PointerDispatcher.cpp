/*
 * Keeps one record per pressed pointer and turns raw presses, moves and releases into handler
 * calls. A press fixes both the element that takes it and the one a drag would move; later events
 * go to those two, whatever lies under the pointer by then, and only a drop looks for a new
 * target. Handlers may change the scene or call back into the dispatcher, so each event is built,
 * and the record updated or removed, before they run.
 */
#include "platform/ui/PointerDispatcher.h"

#include <algorithm>
#include <exception>
#include <string>

#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/graphics/UiDrawList.h"

namespace engine {

namespace {

template <class... Handlers>
bool handles(const SceneObject& object) {
    for (const auto& c : object.components())
        if (c->isActiveAndEnabled() && ((dynamic_cast<const Handlers*>(c.get()) != nullptr) || ...)) return true;
    return false;
}

// The element itself or its nearest ancestor with an active, enabled handler of one of the kinds.
template <class... Handlers>
SceneObject* nearestHandling(SceneObject* element) {
    // A null element gives null, so what elementAt returns needs no test first.
    for (Transform* t = element ? &element->transform() : nullptr; t; t = t->parent())
        if (handles<Handlers...>(t->object())) return &t->object();
    return nullptr;
}

// Calls `call` on every active, enabled handler of the kind on `target`; a handler's exception is logged. A
// handler may load a scene at once, which frees the target: the loop stops then.
template <class Handler, class Call>
void deliver(Engine& engine, SceneObject* target, const char* event, Call call) {
    const Ref<SceneObject> alive(target);
    // The component count is read again on each pass, since a handler may add or remove
    // components. A null target makes no call at all.
    for (std::size_t i = 0; alive && i < target->components().size(); ++i) {
        Component& c = *target->components()[i];
        auto* handler = dynamic_cast<Handler*>(&c);
        if (!handler || !c.isActiveAndEnabled()) continue;
        try {
            call(*handler);
        } catch (const std::exception& ex) {
            engine.log().error(std::string(event) + " on " + target->path() + ": " + ex.what());
        }
    }
}

}  // namespace

PointerDispatcher::Pointer* PointerDispatcher::find(PointerId pointer) {
    auto it = std::find_if(pointers_.begin(), pointers_.end(), [&](const Pointer& p) { return p.id == pointer; });
    return it == pointers_.end() ? nullptr : &*it;
}

bool PointerDispatcher::isDown(PointerId pointer) const {
    return std::any_of(pointers_.begin(), pointers_.end(), [&](const Pointer& p) { return p.id == pointer; });
}

// The delta is measured from p.last, so the event must be built before last moves on: from (10,
// 10) to (13, 10) it is (3, 0).
PointerEvent PointerDispatcher::eventOf(const Pointer& p, Vec2 position) const {
    return {p.id, position, position - p.last, p.pressPosition, p.screen, p.dragging ? p.dragged.get() : nullptr};
}

void PointerDispatcher::press(PointerId pointer, Vec2 position, Vec2 screen) {
    if (isDown(pointer)) return;
    SceneObject* under = elementAt(engine_, screen, position);
    Pointer& p = pointers_.emplace_back();
    p.id = pointer;
    // The two targets are sought separately and may differ: with a button inside a draggable
    // panel, the button takes the press and the panel is what drags.
    p.pressed.reset(nearestHandling<PointerDownHandler, PointerUpHandler, PointerClickHandler>(under));
    p.dragged.reset(nearestHandling<BeginDragHandler, DragHandler, EndDragHandler>(under));
    p.pressPosition = p.last = position;
    p.screen = screen;
    const PointerEvent e = eventOf(p, position);
    deliver<PointerDownHandler>(engine_, p.pressed.get(), "pointer-down", [&](auto& h) { h.onPointerDown(e); });
}

void PointerDispatcher::move(PointerId pointer, Vec2 position, Vec2 screen) {
    Pointer* p = find(pointer);
    // A repeated position neither begins a drag nor sends a zero delta. There is no distance
    // threshold: the first change of position begins the drag.
    if (!p || position == p->last) return;
    p->screen = screen;
    // True once per press. The dragging flag must be set before eventOf, which names the dragged
    // element only while it is set.
    const bool beginning = p->dragged && !p->dragging;
    p->dragging = p->dragging || beginning;
    const PointerEvent e = eventOf(*p, position);
    p->last = position;
    // Held apart from the record, because a begin-drag handler that presses or releases a pointer
    // can change pointers_ and leave p dangling.
    const Ref<SceneObject> dragged = p->dragging ? p->dragged : nullptr;
    if (beginning) deliver<BeginDragHandler>(engine_, dragged.get(), "begin-drag", [&](auto& h) { h.onBeginDrag(e); });
    deliver<DragHandler>(engine_, dragged.get(), "drag", [&](auto& h) { h.onDrag(e); });
}

void PointerDispatcher::release(PointerId pointer, Vec2 position, Vec2 screen) {
    Pointer* found = find(pointer);
    if (!found) return;
    found->screen = screen;
    // Copied and erased before the handlers run, so isDown is already false for them, and one that
    // releases or cancels this pointer again sends nothing twice.
    const Pointer p = *found;
    pointers_.erase(pointers_.begin() + (found - pointers_.data()));
    letGo(p, eventOf(p, position), elementAt(engine_, screen, position));
}

void PointerDispatcher::cancelAll() {
    // The list is emptied first, so a handler that calls back in cannot disturb this loop or let
    // go of the same pointers again.
    const std::vector<Pointer> pointers = std::move(pointers_);
    pointers_.clear();
    for (const Pointer& p : pointers) {
        const PointerEvent e = eventOf(p, p.last);
        deliver<PointerUpHandler>(engine_, p.pressed.get(), "pointer-up", [&](auto& h) { h.onPointerUp(e); });
        if (p.dragging)
            deliver<EndDragHandler>(engine_, p.dragged.get(), "end-drag", [&](auto& h) { h.onEndDrag(e); });
    }
}

// Sliding off a button before letting go loses the click. Dragging alone does not: a drag that
// ends over the pressed element gives it a click as well.
void PointerDispatcher::letGo(const Pointer& p, const PointerEvent& e, SceneObject* under) {
    const bool overPressed =
        p.pressed && nearestHandling<PointerDownHandler, PointerUpHandler, PointerClickHandler>(under) == p.pressed.get();
    // Kept as a Ref because the pointer-up or click handlers may destroy the drop target before
    // its turn.
    const Ref<SceneObject> dropTarget = p.dragging ? nearestHandling<DropHandler>(under) : nullptr;
    deliver<PointerUpHandler>(engine_, p.pressed.get(), "pointer-up", [&](auto& h) { h.onPointerUp(e); });
    if (overPressed) deliver<PointerClickHandler>(engine_, p.pressed.get(), "click", [&](auto& h) { h.onPointerClick(e); });
    if (!p.dragging) return;
    deliver<DropHandler>(engine_, dropTarget.get(), "drop", [&](auto& h) { h.onDrop(e); });
    deliver<EndDragHandler>(engine_, p.dragged.get(), "end-drag", [&](auto& h) { h.onEndDrag(e); });
}

}  // namespace engine
