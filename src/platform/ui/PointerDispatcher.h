#pragma once
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/Ref.h"
#include "platform/ui/PointerEvents.h"

namespace engine {

// Delivers the pointers (the mouse's left button, each finger) to the UI of the live scenes. What a pointer
// touches is the topmost element under it that takes the pointer (see elementAt: raycast-target images, texts
// and controls; canvas groups that do not block raycasts let it through).
//   press:   the nearest element at or above it with a pointer-down, pointer-up or click handler takes the
//            press and gets pointer-down; the nearest with a drag handler is what the pointer would drag.
//   move:    the first move of a pressed pointer begins the drag (begin-drag), every move drags (drag).
//   release: pointer-up to the element that took the press; a click to it when the pointer is still over it;
//            if dragging, drop to the nearest drop handler under the pointer, then end-drag to the dragged element.
// Only active, enabled components get events, and an element destroyed meanwhile gets nothing. What lies under
// the pointer on release is decided before any handler runs. An exception from a handler is logged and the
// other events still go out. An engine system, so that presses outlive the window's event loop; the program
// adds it, and the window feeds it.
class PointerDispatcher : public EngineSystem {
public:
    explicit PointerDispatcher(Engine& engine) : engine_(engine) {}

    // Positions in screen pixels from the bottom-left of a screen of size `screen`.
    void press(PointerId pointer, Vec2 position, Vec2 screen);
    void move(PointerId pointer, Vec2 position, Vec2 screen);
    void release(PointerId pointer, Vec2 position, Vec2 screen);
    // Lets go of every pointer where it last was, with pointer-up and end-drag but no click or drop: for when
    // the window loses the pointer (focus lost, the options menu opened).
    void cancelAll();
    bool isDown(PointerId pointer) const;

private:
    struct Pointer {
        PointerId id;
        Ref<SceneObject> pressed;
        Ref<SceneObject> dragged;
        bool dragging = false;
        Vec2 pressPosition, last, screen;
    };
    Pointer* find(PointerId pointer);
    PointerEvent eventOf(const Pointer& p, Vec2 position) const;
    void letGo(const Pointer& p, const PointerEvent& e, SceneObject* under);

    Engine& engine_;
    std::vector<Pointer> pointers_;
};

}  // namespace engine
