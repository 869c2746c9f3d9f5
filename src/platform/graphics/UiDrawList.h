#pragma once
// What the UI model looks like on a screen of a given size, as a list of quads in drawing order. The front
// end uploads the list and draws it; everything about layout is decided here, headless.
#include <array>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/core/Math.h"
#include "platform/graphics/Font.h"
#include "platform/ui/Ui.h"

namespace engine {

class Engine;
class SceneObject;

enum class UiShape { Rect, Rounded, Circle, Crosshair, Vignette, Glyph };

// The shape a sprite names ("rect", "rounded", "circle", "icon:crosshair", "icon:vignette"); others are rects.
UiShape shapeOf(const Sprite& sprite);

struct UiQuad {
    std::array<Vec2, 4> corners;  // screen pixels from the bottom-left, at the quad's (0,0), (1,0), (1,1), (0,1)
    Vec2 uvMin{0, 0}, uvMax{1, 1};  // atlas area of a glyph, v down: the quad's top edge samples uvMin.y
    Color color;
    UiShape shape = UiShape::Rect;
    // Fill: the part of the shape shown, from the left (horizontal), the bottom (vertical), or clockwise
    // from the top (radial). 1 shows it all.
    FillMethod fillMethod = FillMethod::Horizontal;
    float fillAmount = 1;
    Vec2 size{0, 0};         // on screen, pixels
    float cornerRadius = 0;  // pixels, rounded shapes only
};

struct UiRect {
    Vec2 min{0, 0}, max{0, 0};
    Vec2 size() const { return max - min; }
};

// Canvases scale with the screen, matching its height to the reference resolution's.
float canvasScale(const Canvas& canvas, Vec2 screen);
// The element's rect in its parent's rect, and where its pivot lies (both in the parent's space).
UiRect layoutRect(const RectTransform& rect, const UiRect& parent, Vec2* pivotPoint = nullptr);

// The element a pointer at `point` (screen pixels from the bottom-left) touches on a screen of size `screen`:
// the topmost one under it that takes the pointer (an enabled image that is a raycast target, a text, or a
// control), or null. Canvases are searched highest sorting order first, later siblings and children before
// what they cover; a canvas group that does not block raycasts lets the pointer through its whole subtree.
SceneObject* elementAt(Engine& engine, Vec2 screen, Vec2 point);
// Where `point` lies in the element's rect as laid out on a screen of size `screen`: (0, 0) at its
// bottom-left corner, (1, 1) at its top-right (beyond them outside it). Nothing when the element is under no
// canvas or is drawn squashed flat.
std::optional<Vec2> elementPoint(const SceneObject& element, Vec2 screen, Vec2 point);

// The front end's frame-rate counter: one short line at the top centre of the screen, between the corners and
// above the top band, where a game's HUD keeps its bars and titles. `box` is wide enough for the longest line
// ("1000 fps  999.9 ms"), drawn centred at its top.
struct FrameRateLine {
    UiRect box;
    float fontSize = 14;
};
FrameRateLine frameRateLine(Vec2 screen);

class UiDrawList {
public:
    // Rebuilds the list from every active, enabled canvas of the live scenes, lowest sorting order first
    // (hierarchy order among equals), each drawn parents before children in sibling order. Sets each
    // canvas's scaleFactor. Text is skipped when there is no font.
    void build(Engine& engine, Vec2 screen, const FontAtlas* font);
    // Adds text in screen pixels, over whatever the list already holds.
    void addText(const FontAtlas& font, std::string_view text, float fontSize, TextAlignment alignment, const UiRect& box,
                 Color color);
    // Adds a shape in screen pixels, over whatever the list already holds.
    void addRect(const UiRect& box, Color color, UiShape shape, float cornerRadius = 0);
    const std::vector<UiQuad>& quads() const { return quads_; }

private:
    void drawObject(SceneObject& object, const UiRect& rect, const glm::mat3& frame, float alpha, float scale);
    void drawChildren(SceneObject& object, const UiRect& rect, const glm::mat3& frame, float alpha, float scale);
    void addText(const Text& text, const UiRect& rect, const glm::mat3& frame, float alpha);
    void appendGlyphs(const glm::mat3& frame, Vec2 origin, Color color);

    std::vector<UiQuad> quads_;
    std::vector<std::pair<int, Canvas*>> canvases_;
    std::vector<GlyphQuad> glyphs_;
    TextLayout layout_;
    const FontAtlas* font_ = nullptr;
};

}  // namespace engine
