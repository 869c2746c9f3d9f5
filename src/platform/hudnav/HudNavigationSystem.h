#pragma once
#include <array>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Transform.h"
#include "platform/ui/Ui.h"

namespace engine {

class Camera;
class HudNavigationElement;
template <class T> class TypeBuilder;

// The centre of the HUD markers: which transform stands for the player and which camera looks at it.
// The front end draws every enabled marker relative to these two.
class HudNavigationSystem : public Component {
public:
    Ref<Transform> playerTransform;
    Ref<Camera> playerCamera;

    void awake() override;
    const std::vector<HudNavigationElement*>& elements() const { return elements_; }
    static HudNavigationSystem* current() { return current_.get(); }

    static void describe(TypeBuilder<HudNavigationSystem>& t);

private:
    friend class HudNavigationElement;
    inline static Ref<HudNavigationSystem> current_;
    std::vector<HudNavigationElement*> elements_;
};

// A marker on the HUD for its object: on screen above it, or at the screen's edge pointing at it.
class HudNavigationElement : public Component {
public:
    bool showIndicator = true;
    bool showOffscreenIndicator = true;
    float hideWithinDistance = 0;  // the marker hides when the player is closer than this
    std::string label;
    Color color{1, 0.8f, 0.2f, 1};

    void onEnable() override;
    void onDisable() override;
    // Distance from the system's player, or -1 without one.
    float distanceToPlayer() const;

    static void describe(TypeBuilder<HudNavigationElement>& t);
};

// Draws the markers as UI on its own rect (which should fill its canvas): for every enabled element a dot in
// the element's colour with its label and distance, over the element where the player's camera (else the main
// camera) sees it, or at the rect's edge in its direction when it is off screen or behind. The label is
// outlined in dark copies of itself, so it reads on bright sky as on a dark road; it is kept whole on screen near
// the edges, and a marker that would cover one placed before it this frame (places in a row, several held at the
// same edge) moves a row toward the middle of the screen. A marker held at an edge keeps clear of the panels in
// `keepClearOf` (those shown: active, their image on): it moves away from that edge past any it would cover. The
// markers are made as they are first needed and kept for reuse, so nothing is created per frame.
class HudMarkerDisplay : public Component {
public:
    AssetRef<Sprite> sprite;
    float height = 1.5f;  // metres above the element's object at which its marker points
    float edgeMargin = 0.04f;  // the part of the rect kept clear at its edges by markers off screen
    std::vector<Ref<RectTransform>> keepClearOf;  // panels of the same canvas, such as a health bar

    void lateUpdate() override;

    static void describe(TypeBuilder<HudMarkerDisplay>& t);

private:
    struct Marker {
        Ref<SceneObject> object;
        Ref<RectTransform> rect;
        Ref<Image> dot;
        Ref<Text> text;
        std::array<Ref<Text>, 4> outline;
    };
    Marker& marker(std::size_t i);
    void show(Marker& m, const HudNavigationElement& element, float distance);
    // How far (canvas units, up) a marker at `at` moves to clear the markers placed before it this frame.
    float clearOfPlaced(Vec2 at, Vec2 canvasSize) const;
    // Where a marker at `at` (canvas units) held at an edge stands clear of the shown panels, moving `inward`.
    Vec2 clearOfPanels(Vec2 at, Vec2 inward, Vec2 screen, Vec2 canvasSize) const;
    std::vector<Marker> markers_;
    std::vector<Vec2> placed_;  // this frame's markers, canvas units from the rect's bottom-left
    std::string caption_;  // reused, so writing a label allocates nothing
};

void registerHudNavigationTypes();

}  // namespace engine
