/*
 * Enabled elements list themselves with the current system, and each late update the display
 * projects them through the player's camera and gives every one to be shown a marker from a reused
 * pool. A position starts as a viewport fraction, is clamped to the screen, is moved off panels if
 * held at an edge, and is then lifted off markers placed earlier that frame. A system must have
 * awoken before an element is enabled, or that element stays unlisted until it is enabled again.
 */
#include "platform/hudnav/HudNavigationSystem.h"

#include <algorithm>
#include <charconv>
#include <optional>

#include "platform/camera/Camera.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/data/TypeRegistry.h"
#include "platform/graphics/UiDrawList.h"

namespace engine {

// The system that awoke last is the one elements join and displays read.
void HudNavigationSystem::awake() { current_ = this; }

void HudNavigationSystem::describe(TypeBuilder<HudNavigationSystem>& t) {
    t.field("playerTransform", &HudNavigationSystem::playerTransform)
        .field("playerCamera", &HudNavigationSystem::playerCamera);
}

void HudNavigationElement::onEnable() {
    if (HudNavigationSystem* s = HudNavigationSystem::current()) s->elements_.push_back(this);
}

void HudNavigationElement::onDisable() {
    // The list holds raw pointers, so an element has to leave it before it is destroyed. Erasing
    // by value does nothing if the element was never listed.
    if (HudNavigationSystem* s = HudNavigationSystem::current()) std::erase(s->elements_, this);
}

float HudNavigationElement::distanceToPlayer() const {
    HudNavigationSystem* s = HudNavigationSystem::current();
    // No real distance is negative, so callers test for `distance >= 0`: without a player the
    // caption leaves out the metres and hiding by distance is skipped.
    if (!s || !s->playerTransform) return -1;
    return glm::length(s->playerTransform->position() - transform().position());
}

void HudNavigationElement::describe(TypeBuilder<HudNavigationElement>& t) {
    t.field("showIndicator", &HudNavigationElement::showIndicator)
        .field("showOffscreenIndicator", &HudNavigationElement::showOffscreenIndicator)
        .field("hideWithinDistance", &HudNavigationElement::hideWithinDistance)
        .field("label", &HudNavigationElement::label).field("color", &HudNavigationElement::color);
}

namespace {

constexpr Vec2 captionPosition{0, 30};
constexpr Vec2 captionSize{260, 36};
constexpr int captionFontSize = 26;
// The dark copies behind a label, one toward each corner, canvas units (1.3 pixels at 720 lines).
constexpr std::array<Vec2, 4> outlineOffsets{Vec2{-2, -2}, Vec2{2, -2}, Vec2{-2, 2}, Vec2{2, 2}};
constexpr Color outlineColor{0.02f, 0.03f, 0.06f, 0.85f};
// Two markers closer than this (canvas units) would overlap: a label's width and its row's height.
constexpr Vec2 overlap{200, 40};
// What a marker covers round its anchor, canvas units: the dot below and the label's box above it.
constexpr Vec2 markerLow{-captionSize.x / 2, -13};
// The label's centre at 30 plus half its height of 18 puts the top 48 above the anchor;
// `markerLow` goes down 13, half the 26-unit dot.
constexpr Vec2 markerHigh{captionSize.x / 2, captionPosition.y + captionSize.y / 2};

// The panel's rect as drawn on `screen` (pixels from the bottom-left), if it is shown and laid out.
std::optional<UiRect> shownRect(const RectTransform& panel, Vec2 screen) {
    const SceneObject& o = panel.object();
    if (!o.activeInHierarchy()) return std::nullopt;
    // A panel without an Image counts as shown; only an Image that is switched off hides it.
    if (const Image* image = o.getComponent<Image>(); image && !image->enabled()) return std::nullopt;
    const auto atOrigin = elementPoint(o, screen, {0, 0});
    const auto atOne = elementPoint(o, screen, {1, 1});
    if (!atOrigin || !atOne) return std::nullopt;
    // The two points are pixels 0 and 1 as fractions of the panel. For a panel starting at pixel
    // 100 and 200 wide they are -0.5 and -0.495, so the size is 1 / 0.005 = 200 and the start 0.5
    // * 200 = 100.
    const Vec2 size = Vec2(1) / (*atOne - *atOrigin);
    const Vec2 min = -*atOrigin * size;
    return UiRect{min, min + size};
}

// The label and its outline copies share one box and font size, so only `offset` sets them apart.
Text& addCaption(Engine& engine, SceneObject& marker, const char* name, Vec2 offset) {
    SceneObject& caption = engine.instantiateEmpty(name, &marker.transform());
    auto& rect = caption.addComponent<RectTransform>();
    rect.anchoredPosition = captionPosition + offset;
    rect.sizeDelta = captionSize;
    auto& text = caption.addComponent<Text>();
    text.fontSize = captionFontSize;
    return text;
}

}  // namespace

// Grows the pool until index `i` exists. The reference points into `markers_` and lasts only until
// a later call grows it, so `lateUpdate` finishes with one marker before asking for the next.
HudMarkerDisplay::Marker& HudMarkerDisplay::marker(std::size_t i) {
    while (markers_.size() <= i) {
        SceneObject& o = engine().instantiateEmpty("Marker", &transform());
        auto& rect = o.addComponent<RectTransform>();
        rect.sizeDelta = {26, 26};
        auto& dot = o.addComponent<Image>();
        dot.sprite = sprite;
        dot.raycastTarget = false;
        Marker m{&o, &rect, &dot, nullptr, {}};
        // Children draw in sibling order: the outline first, the label over it.
        for (std::size_t k = 0; k < outlineOffsets.size(); ++k) {
            Text& shade = addCaption(engine(), o, "Outline", outlineOffsets[k]);
            shade.color = outlineColor;
            m.outline[k] = &shade;
        }
        m.text = &addCaption(engine(), o, "Label", {0, 0});
        markers_.push_back(m);
    }
    return markers_[i];
}

void HudMarkerDisplay::show(Marker& m, const HudNavigationElement& element, float distance) {
    caption_ = element.label;
    if (distance >= 0) {
        char digits[16];
        // The cast drops the fraction, so "Car" at 12.9 reads "Car  12 m". `to_chars` writes no
        // terminator, hence the append up to `end`.
        const auto end = std::to_chars(digits, digits + sizeof digits, static_cast<int>(distance)).ptr;
        caption_ += "  ";
        caption_.append(digits, end);
        caption_ += " m";
    }
    m.dot->color = element.color;
    m.text->color = element.color;
    m.text->text = caption_;
    for (Ref<Text>& shade : m.outline) {
        shade->text = caption_;
        // The outline fades with its element: an alpha of 0.5 gives 0.85 * 0.5 = 0.425.
        shade->color.a = outlineColor.a * element.color.a;
    }
}

float HudMarkerDisplay::clearOfPlaced(Vec2 at, Vec2 canvasSize) const {
    const Vec2 p = at * canvasSize;
    // Markers in the upper half step down and the others up, so a stack grows toward the middle
    // and not off the screen.
    const float step = p.y > canvasSize.y / 2 ? -overlap.y : overlap.y;
    float lift = 0;
    // Each move clears one marker; moving further than once per placed marker is never needed.
    for (std::size_t tries = 0; tries <= placed_.size(); ++tries) {
        const auto covers = [&](Vec2 q) {
            // The comparisons are strict, so markers exactly one row apart are clear of each
            // other: three at the same point with y 100 get lifts of 0, 40 and 80.
            return std::abs(q.x - p.x) < overlap.x && std::abs(q.y - (p.y + lift)) < overlap.y;
        };
        if (std::none_of(placed_.begin(), placed_.end(), covers)) break;
        lift += step;
    }
    return lift;
}

Vec2 HudMarkerDisplay::clearOfPanels(Vec2 at, Vec2 inward, Vec2 screen, Vec2 canvasSize) const {
    // `shownRect` answers in pixels while `at` is in canvas units, so panels are converted before
    // comparing.
    const Vec2 toCanvas = canvasSize / screen;
    // Each move clears one panel; moving further than once per panel is never needed.
    for (std::size_t tries = 0; tries < keepClearOf.size(); ++tries) {
        bool moved = false;
        for (const Ref<RectTransform>& panel : keepClearOf) {
            const std::optional<UiRect> shown = panel ? shownRect(*panel, screen) : std::nullopt;
            if (!shown) continue;
            const Vec2 min = shown->min * toCanvas, max = shown->max * toCanvas;
            const bool covers = at.x + markerLow.x < max.x && at.x + markerHigh.x > min.x &&
                                at.y + markerLow.y < max.y && at.y + markerHigh.y > min.y;
            if (!covers) continue;
            // Only one part of `inward` is nonzero, so one of these four applies. At the top edge,
            // a panel whose bottom is at 600 puts the anchor at 600 - 48 = 552, where the label
            // just touches it; touching does not count as covering.
            if (inward.y < 0) at.y = min.y - markerHigh.y;
            if (inward.y > 0) at.y = max.y - markerLow.y;
            if (inward.x < 0) at.x = min.x - markerHigh.x;
            if (inward.x > 0) at.x = max.x - markerLow.x;
            // Leaving one panel can land the marker on another already passed over, so the list is
            // gone through again until a pass moves nothing.
            moved = true;
        }
        if (!moved) break;
    }
    return at;
}

void HudMarkerDisplay::lateUpdate() {
    HudNavigationSystem* system = HudNavigationSystem::current();
    Camera* camera = system && system->playerCamera ? system->playerCamera.get() : Camera::main(engine());
    std::size_t shown = 0;
    placed_.clear();
    if (system && camera) {
        // The canvas's size in its own units on a screen of the camera's shape.
        const Canvas* canvas = getComponentInParent<Canvas>();
        // Panels are measured on this same made-up screen, so their pixels and the canvas units
        // agree. An aspect of 1.6 gives 1600 by 1000, and a canvas scale of 2 makes that 800 by
        // 500 units.
        const Vec2 screen{camera->aspect * 1000.0f, 1000.0f};
        const Vec2 canvasSize = canvas ? screen / canvasScale(*canvas, screen) : screen;
        for (const HudNavigationElement* element : system->elements()) {
            const float distance = element->distanceToPlayer();
            // A `hideWithinDistance` of 0 never hides the marker.
            if (!element->showIndicator || (element->hideWithinDistance > 0 && distance >= 0 &&
                                            distance < element->hideWithinDistance))
                continue;
            Vec3 p = camera->worldToViewportPoint(element->transform().position() + Vec3{0, height, 0});
            const bool onScreen = p.z > 0 && p.x >= 0 && p.x <= 1 && p.y >= 0 && p.y <= 1;
            if (!onScreen && !element->showOffscreenIndicator) continue;
            Vec2 at{p.x, p.y};
            Vec2 inward{0, 0};  // from the edge a marker off screen is held at toward the middle
            if (!onScreen) {
                // Behind the camera the projection mirrors: turn it back, then push it out to the edge.
                Vec2 from{at.x - 0.5f, at.y - 0.5f};
                if (p.z <= 0) from = -from;
                const float reach = std::max(std::abs(from.x), std::abs(from.y));
                // Dividing by the larger part puts the point on the border: (2, 0.75) is (1.5,
                // 0.25) from the middle, which becomes (0.5, 0.083) and lands at (1, 0.583). A
                // point almost at the middle has no direction to follow and goes to the bottom
                // centre.
                at = Vec2{0.5f, 0.5f} + (reach > 1e-5f ? from / reach * 0.5f : Vec2{0, -0.5f});
                // The coordinate further from the middle names the edge; an exact corner counts as
                // top or bottom.
                const bool sideways = std::abs(at.x - 0.5f) > std::abs(at.y - 0.5f);
                inward = sideways ? Vec2{at.x > 0.5f ? -1.0f : 1.0f, 0} : Vec2{0, at.y > 0.5f ? -1.0f : 1.0f};
            }
            // Markers on screen pass through this too, so they also stop `edgeMargin` short of the
            // sides.
            at = glm::clamp(at, Vec2{edgeMargin}, Vec2{1 - edgeMargin});
            // Near an edge the label, wider than the dot and above it, would be cut off: keep it on screen.
            const Vec2 labelReach = Vec2{captionSize.x / 2, captionPosition.y + captionSize.y / 2} / canvasSize;
            // The lower limit is 0 because the label sits above the dot. On a canvas of 1600 by
            // 900, x stays within 0.081 and 0.919 and y below 0.947.
            at = glm::clamp(at, Vec2{labelReach.x, 0}, Vec2{1 - labelReach.x, 1 - labelReach.y});
            // Markers on screen stay over their element even where a panel is.
            if (!onScreen) at = clearOfPanels(at * canvasSize, inward, screen, canvasSize) / canvasSize;
            Marker& m = marker(shown++);
            // Equal anchors pin the marker to one point of the display's rect, and
            // `anchoredPosition` then adds the lift in canvas units.
            m.rect->anchorMin = m.rect->anchorMax = at;
            const float lift = clearOfPlaced(at, canvasSize);
            m.rect->anchoredPosition = {0, lift};
            // Recorded with its lift, so later markers avoid where this one really stands, and
            // only after the search, or it would avoid itself.
            placed_.push_back(at * canvasSize + Vec2{0, lift});
            show(m, *element, distance);
            m.object->setActive(true);
        }
    }
    // Markers left over from a busier frame are hidden. Without a system or camera `shown` is
    // still 0, which hides them all.
    for (std::size_t i = shown; i < markers_.size(); ++i)
        if (markers_[i].object) markers_[i].object->setActive(false);
}

void HudMarkerDisplay::describe(TypeBuilder<HudMarkerDisplay>& t) {
    t.field("sprite", &HudMarkerDisplay::sprite).field("height", &HudMarkerDisplay::height)
        .field("edgeMargin", &HudMarkerDisplay::edgeMargin).field("keepClearOf", &HudMarkerDisplay::keepClearOf);
}

void registerHudNavigationTypes() {
    TypeRegistry& r = TypeRegistry::global();
    r.add<HudNavigationSystem>("HudNavigationSystem");
    r.add<HudNavigationElement>("HudNavigationElement");
    r.add<HudMarkerDisplay>("HudMarkerDisplay");
}

}  // namespace engine
