// The UI's pointers: which element takes a press, the order of the events, clicks, drags and drops, and what
// lets the pointer through.
#include <gtest/gtest.h>

#include <stdexcept>

#include "platform/ui/PointerDispatcher.h"
#include "platform/ui/Ui.h"
#include "support/Probe.h"

using namespace test;

namespace {

// Checks how PointerDispatcher turns presses, moves and releases into handler calls. Tool and Slot
// write the events they receive into one shared journal, and the tests compare that journal with
// the expected sequence. PointerUi builds the canvas, empties the journal and passes pointer
// positions on in pixels. The journal is static and outlives a test, so a test that checks several
// steps clears it between them.
std::vector<std::string>& pointerJournal() {
    static std::vector<std::string> j;
    return j;
}

// A draggable tool: it lets the pointer through to what lies under it while it is dragged, so that the drop
// lands there.
struct Tool : Component, PointerDownHandler, PointerUpHandler, PointerClickHandler, BeginDragHandler, DragHandler,
              EndDragHandler {
    // One delta for each onDrag, in order, so a test can check how the motion was divided up.
    std::vector<Vec2> drags;
    // The event is noted before the throw, so the journal shows "down" even when the handler
    // fails.
    bool throwOnDown = false;
    void note(const char* event) { pointerJournal().push_back(object().name() + "." + event); }
    // Needs a CanvasGroup on the same object, which PointerUi::tool adds; the result of
    // getComponent is used without a test for null.
    void blocking(bool on) { object().getComponent<CanvasGroup>()->blocksRaycasts = on; }
    void onPointerDown(const PointerEvent&) override {
        note("down");
        if (throwOnDown) throw std::runtime_error("jammed");
    }
    void onPointerUp(const PointerEvent&) override { note("up"); }
    void onPointerClick(const PointerEvent&) override { note("click"); }
    void onBeginDrag(const PointerEvent& e) override {
        note("beginDrag");
        // The event must already name the dragged object when the drag begins, not just when it is
        // dropped.
        EXPECT_EQ(e.dragged, &object());
        // From here the tool no longer stops the pointer, though it was under it at the press.
        // Without this the release would find the tool itself and never the slot beneath.
        blocking(false);
    }
    void onDrag(const PointerEvent& e) override {
        note("drag");
        drags.push_back(e.delta);
    }
    void onEndDrag(const PointerEvent&) override {
        note("endDrag");
        // Blocking again makes the tool able to take the next press.
        blocking(true);
    }
};

struct Slot : Component, DropHandler {
    void onDrop(const PointerEvent& e) override {
        // The dragged object can be null, as when the tool is destroyed during its drag; the
        // journal then says "nothing".
        pointerJournal().push_back(object().name() + ".drop " + (e.dragged ? e.dragged->name() : "nothing"));
    }
};

// A 1920 × 1080 canvas on a screen of the same size: canvas units are pixels.
struct PointerUi : TestEngine {
    PointerDispatcher pointers{*this};
    SceneObject& canvas = activeScene().createObject("Canvas");
    static constexpr Vec2 screen{1920, 1080};

    // The backdrop fills the canvas and is created first, so elements made later lie over it. A
    // pointer away from them still meets an element, but one with no handlers.
    PointerUi() {
        pointerJournal().clear();
        canvas.addComponent<Canvas>();
        element("Backdrop", {960, 540}, {1920, 1080});
    }
    // An element with a raycast-target image, centred at `at` from the canvas's bottom-left, or from the
    // parent's centre.
    SceneObject& element(const std::string& name, Vec2 at, Vec2 size, SceneObject* parent = nullptr) {
        SceneObject& o = activeScene().createObject(name, &(parent ? *parent : canvas).transform());
        auto& r = o.addComponent<RectTransform>();
        if (!parent) r.anchorMin = r.anchorMax = {0, 0};
        r.anchoredPosition = at;
        r.sizeDelta = size;
        o.addComponent<Image>();
        return o;
    }
    // The group is added before the Tool, which looks it up on its own object at the start and end
    // of a drag.
    Tool& tool(const std::string& name, Vec2 at) {
        SceneObject& o = element(name, at, {100, 100});
        o.addComponent<CanvasGroup>();
        return o.addComponent<Tool>();
    }
    void press(Vec2 p, PointerId id = mousePointer) { pointers.press(id, p, screen); }
    void move(Vec2 p, PointerId id = mousePointer) { pointers.move(id, p, screen); }
    void release(Vec2 p, PointerId id = mousePointer) { pointers.release(id, p, screen); }
};

using Events = std::vector<std::string>;

TEST(PointerEvents, ADragReleasedOverADropZoneEndsUpDropThenEndDrag) {
    PointerUi ui;
    Tool& wrench = ui.tool("Wrench", {200, 200});
    ui.element("Wire", {600, 200}, {100, 100}).addComponent<Slot>();
    ui.press({200, 200});
    // The first move after a press both begins the drag and delivers its first step, hence
    // beginDrag and drag together in the journal.
    ui.move({210, 205});
    ui.move({600, 200});
    // The pointer is over Wire now, yet "up" still goes to Wrench, which took the press. The drop
    // goes to what lies under the pointer, and endDrag comes last.
    ui.release({600, 200});
    EXPECT_EQ(pointerJournal(), (Events{"Wrench.down", "Wrench.beginDrag", "Wrench.drag", "Wrench.drag", "Wrench.up",
                                 "Wire.drop Wrench", "Wrench.endDrag"}))
        << "no click: the pointer let go over the wire, not the wrench";
    EXPECT_EQ(wrench.drags, (std::vector<Vec2>{{10, 5}, {390, -5}})) << "each drag carries the move since the last";
    EXPECT_FALSE(ui.pointers.isDown(mousePointer));
}

TEST(PointerEvents, ReleasedAwayFromAnyDropZoneTheDragJustEnds) {
    PointerUi ui;
    ui.tool("Wrench", {200, 200});
    ui.element("Wire", {600, 200}, {100, 100}).addComponent<Slot>();
    ui.press({200, 200});
    // Nothing but the backdrop is here, and it has no drop handler, so the sequence has no drop in
    // it.
    ui.move({900, 900});
    ui.release({900, 900});
    EXPECT_EQ(pointerJournal(), (Events{"Wrench.down", "Wrench.beginDrag", "Wrench.drag", "Wrench.up", "Wrench.endDrag"}));
}

TEST(PointerEvents, AClickNeedsTheReleaseOverThePressedElement) {
    PointerUi ui;
    ui.tool("Wrench", {200, 200});
    SceneObject& play = ui.element("Play", {600, 600}, {200, 100});
    auto& button = play.addComponent<Button>();
    // The label covers the whole button but is no raycast target, so it must not get in the way.
    ui.element("Label", {0, 0}, {200, 100}, &play).getComponent<Image>()->raycastTarget = false;
    // The icon is a raycast target with no handler of its own. It covers x from 625 to 675, and
    // the button to its left is bare.
    ui.element("Icon", {50, 0}, {50, 50}, &play);
    int clicks = 0;
    button.onClick.addListener([&] { ++clicks; });

    ui.press({200, 200});
    ui.release({200, 200});
    EXPECT_EQ(pointerJournal(), (Events{"Wrench.down", "Wrench.up", "Wrench.click"})) << "no move, no drag";

    ui.press({650, 600});  // on the icon: its button takes the press
    // Released on the button itself, 100 pixels left of where the press met the icon. Both points
    // lead to the same button, so it counts as a click.
    ui.release({550, 600});
    EXPECT_EQ(clicks, 1);
    // Tried both ways: from the button to the tool, then from the tool to the button.
    ui.press({600, 600});
    ui.release({200, 200});
    ui.press({200, 200});
    ui.release({600, 600});
    EXPECT_EQ(clicks, 1) << "pressed on one element and let go over another: no click";
    button.interactable = false;
    ui.press({600, 600});
    ui.release({600, 600});
    EXPECT_EQ(clicks, 1) << "a disabled button takes the click and ignores it";
}

TEST(PointerEvents, WhatBlocksThePointerAndWhatLetsItThrough) {
    PointerUi ui;
    ui.tool("Wrench", {200, 200});
    // Created after the wrench, so it lies over it, and covers 50 to 350 on both axes.
    SceneObject& glass = ui.element("Glass", {200, 200}, {300, 300});
    glass.getComponent<Image>()->raycastTarget = false;
    ui.press({200, 200});
    ui.release({200, 200});
    // The three events are down, up and click; as nothing moved, there is no drag.
    EXPECT_EQ(pointerJournal().size(), 3u) << "an image that is no raycast target lets the pointer through";

    pointerJournal().clear();
    glass.getComponent<Image>()->raycastTarget = true;
    ui.press({200, 200});
    ui.release({200, 200});
    EXPECT_TRUE(pointerJournal().empty()) << "a raycast target over the tool takes the pointer";

    // The image remains a raycast target, so it is the group alone that lets the pointer pass.
    glass.addComponent<CanvasGroup>().blocksRaycasts = false;
    ui.press({200, 200});
    ui.release({200, 200});
    EXPECT_EQ(pointerJournal().size(), 3u) << "a group that does not block lets it through again";
}

TEST(PointerEvents, PointersAreIndependentAndCancellingLetsGoWithoutClickOrDrop) {
    PointerUi ui;
    ui.tool("Left", {200, 200});
    ui.tool("Right", {600, 200});
    ui.element("Wire", {900, 200}, {100, 100}).addComponent<Slot>();
    ui.press({200, 200}, 1);
    ui.press({600, 200}, 2);
    // Without that rule, Right would note a second "down".
    ui.press({600, 200}, 2);  // a second press of a pointer already down is ignored
    ui.move({900, 200}, 2);
    // Pointer 1 lets go where it pressed and gets its click, although pointer 2 is in the middle
    // of a drag.
    ui.release({200, 200}, 1);
    EXPECT_EQ(pointerJournal(), (Events{"Left.down", "Right.down", "Right.beginDrag", "Right.drag", "Left.up", "Left.click"}));
    pointerJournal().clear();
    // Pointer 1 is already up, so this concerns pointer 2 alone. It is over Wire, yet Right gets
    // just up and endDrag: cancelling ends the drag without a drop.
    ui.pointers.cancelAll();
    EXPECT_EQ(pointerJournal(), (Events{"Right.up", "Right.endDrag"}));
    ui.release({900, 200}, 2);
    EXPECT_EQ(pointerJournal().size(), 2u) << "a cancelled pointer's release is nothing";
}

TEST(PointerEvents, HandlersThatThrowOrGoAwayDoNotStopTheOthers) {
    PointerUi ui;
    Tool& wrench = ui.tool("Wrench", {200, 200});
    wrench.throwOnDown = true;
    // The exception is logged with the event and the object's path, and the press still stands: up
    // and click follow on release.
    ui.press({200, 200});
    EXPECT_TRUE(ui.log().contains("pointer-down on Canvas/Wrench: jammed"));
    ui.release({200, 200});
    EXPECT_EQ(pointerJournal(), (Events{"Wrench.down", "Wrench.up", "Wrench.click"}));

    pointerJournal().clear();
    wrench.throwOnDown = false;
    ui.press({200, 200});
    // The handler is switched off between press and release, so both up and click must be
    // withheld.
    wrench.setEnabled(false);
    ui.release({200, 200});
    EXPECT_EQ(pointerJournal(), (Events{"Wrench.down"})) << "a disabled handler gets nothing";

    wrench.setEnabled(true);
    Tool& other = ui.tool("Other", {600, 200});
    ui.element("Wire", {900, 200}, {100, 100}).addComponent<Slot>();
    // Drops the "Wrench.down" left from the step above.
    pointerJournal().clear();
    ui.press({600, 200});
    ui.move({900, 200});
    ui.destroy(other.object());
    // A frame passes after the destroy call and before the release, so the drag has to end without
    // its object.
    ui.frames(1);
    ui.release({900, 200});
    EXPECT_EQ(pointerJournal(), (Events{"Other.down", "Other.beginDrag", "Other.drag", "Wire.drop nothing"}))
        << "the destroyed tool gets nothing; the wire still takes the drop";
}

}  // namespace
