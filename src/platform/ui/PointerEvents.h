#pragma once
// What the UI's pointers (the mouse, each finger) tell the elements they touch. A component takes an event by
// deriving from its handler; the dispatcher (PointerDispatcher) decides who gets what.
#include <cstdint>
#include <limits>

#include "platform/core/Math.h"

namespace engine {

class SceneObject;

using PointerId = std::int64_t;
inline constexpr PointerId mousePointer = std::numeric_limits<PointerId>::min();

struct PointerEvent {
    PointerId pointer = mousePointer;
    Vec2 position{0, 0};       // screen pixels from the bottom-left
    Vec2 delta{0, 0};          // moved since this pointer's previous event
    Vec2 pressPosition{0, 0};  // where the pointer went down
    Vec2 screen{0, 0};         // the screen's size in pixels
    SceneObject* dragged = nullptr;  // while dragging and on the drop: the element being dragged
};

class PointerDownHandler {
public:
    virtual ~PointerDownHandler() = default;
    virtual void onPointerDown(const PointerEvent& e) = 0;
};

// Sent to the element that took the press when its pointer lets go, wherever that is.
class PointerUpHandler {
public:
    virtual ~PointerUpHandler() = default;
    virtual void onPointerUp(const PointerEvent& e) = 0;
};

// Sent to the element that took the press when its pointer lets go over that same element.
class PointerClickHandler {
public:
    virtual ~PointerClickHandler() = default;
    virtual void onPointerClick(const PointerEvent& e) = 0;
};

class BeginDragHandler {
public:
    virtual ~BeginDragHandler() = default;
    virtual void onBeginDrag(const PointerEvent& e) = 0;
};

class DragHandler {
public:
    virtual ~DragHandler() = default;
    virtual void onDrag(const PointerEvent& e) = 0;
};

class EndDragHandler {
public:
    virtual ~EndDragHandler() = default;
    virtual void onEndDrag(const PointerEvent& e) = 0;
};

// Sent to the element under the pointer when a drag ends over it; `dragged` names what was dropped.
class DropHandler {
public:
    virtual ~DropHandler() = default;
    virtual void onDrop(const PointerEvent& e) = 0;
};

}  // namespace engine
