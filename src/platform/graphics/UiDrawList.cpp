/*
 * Turns the canvases of the live scenes into a flat list of quads, and answers which element lies
 * under a point. Drawing and hit testing share the canvas collection, layoutRect and elementFrame,
 * so a change to one walk must be matched in the other or clicks will miss what is drawn. Each
 * walk carries a rect in canvas units and a frame that maps those units to screen pixels. Drawing
 * goes through canvases and siblings forwards and puts parents first; hit testing goes the
 * opposite way and stops at the first hit. build clears the list, so overlay text and shapes have
 * to be added after it.
 */
#include "platform/graphics/UiDrawList.h"

#include <algorithm>

#include "platform/core/Engine.h"
#include "platform/graphics/GraphicsWorld.h"

namespace engine {

namespace {

constexpr float cornerRadiusUnits = 12;  // canvas units, before the canvas scale

Color operator*(const Color& a, const Color& b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }

// The third component of 1 makes the matrix's translation count.
Vec2 apply(const glm::mat3& m, Vec2 p) { return Vec2(m * Vec3(p, 1)); }

// The order matches UiQuad::corners: bottom-left, bottom-right, top-right, top-left before the
// frame is applied.
std::array<Vec2, 4> cornersOf(const glm::mat3& frame, Vec2 min, Vec2 max) {
    return {apply(frame, min), apply(frame, {max.x, min.y}), apply(frame, max), apply(frame, {min.x, max.y})};
}

// The frame of an element: its parent's, turned and scaled by its transform about its pivot. A rotation out
// of the screen's plane shows as its projection, so a turn about Y narrows the element.
glm::mat3 elementFrame(const glm::mat3& parent, const Transform& t, Vec2 pivot) {
    const Quat q = t.localRotation();
    const Vec3 s = t.localScale();
    // Dropping z gives the projection: a turn of 60 degrees about Y leaves the x axis half its
    // length.
    const Vec2 x = Vec2(q * Vec3(s.x, 0, 0)), y = Vec2(q * Vec3(0, s.y, 0));
    glm::mat3 local(Vec3(x, 0), Vec3(y, 0), Vec3(0, 0, 1));
    // Chosen so that the pivot maps to itself: a point p lands at pivot + x * (p.x - pivot.x) + y
    // * (p.y - pivot.y).
    local[2] = Vec3(pivot - x * pivot.x - y * pivot.y, 1);
    return parent * local;
}

using CanvasList = std::vector<std::pair<int, Canvas*>>;

void collectCanvases(SceneObject& object, CanvasList& out) {
    if (!object.activeInHierarchy()) return;
    if (Canvas* c = object.getComponent<Canvas>(); c && c->enabled()) {
        out.emplace_back(c->sortingOrder, c);
        // The search ends here because canvases further down are drawn with this one.
        return;
    }
    const Transform& t = object.transform();
    for (int i = 0; i < t.childCount(); ++i) collectCanvases(t.child(i)->object(), out);
}

// A canvas under another one is drawn as part of that one's tree.
bool insideAnotherCanvas(const Canvas& canvas) {
    for (const Transform* t = canvas.transform().parent(); t; t = t->parent())
        if (const Canvas* c = t->object().getComponent<Canvas>(); c && c->enabled()) return true;
    return false;
}

int depthOf(const Transform* t) {
    int depth = 0;
    for (; t->parent(); t = t->parent()) ++depth;
    return depth;
}

// Whether `a` comes before `b` in the live scenes' hierarchy order: the active scene first, parents before
// their children, siblings in their order.
bool precedes(Engine& engine, const Transform* a, const Transform* b) {
    // Transforms in different scenes share no ancestor, so the climb below would find no common
    // parent.
    if (&a->object().scene() != &b->object().scene())
        return &a->object().scene() == &engine.activeScene();
    int depthA = depthOf(a), depthB = depthOf(b);
    const int originalA = depthA, originalB = depthB;
    // Lifts the deeper one until both are at the same depth; from depths 3 and 1, a climbs two
    // levels.
    for (; depthA > depthB; --depthA) a = a->parent();
    for (; depthB > depthA; --depthB) b = b->parent();
    // They meet here only if one is an ancestor of the other or both are the same. The shallower
    // one goes first, and equal depths give false, as std::sort requires.
    if (a == b) return originalA < originalB;
    while (a->parent() != b->parent()) a = a->parent(), b = b->parent();
    // Both now share a parent, or are both roots, so sibling order decides.
    return a->siblingIndex() < b->siblingIndex();
}

// Every active, enabled canvas of the live scenes, lowest sorting order first, hierarchy order among equals. The
// graphics world lists them; an engine without one (a bare engine of tools and tests) has its scenes walked.
void collectCanvases(Engine& engine, CanvasList& out) {
    if (const GraphicsWorld* world = engine.system<GraphicsWorld>()) {
        // The world's list is flat, so nested canvases are filtered out here; the scene walk
        // leaves them out by not descending past a canvas.
        for (Canvas* c : world->canvases())
            if (!insideAnotherCanvas(*c)) out.emplace_back(c->sortingOrder, c);
    } else {
        for (Scene* scene : {&engine.activeScene(), &engine.persistentScene()})
            for (const auto& root : scene->roots()) collectCanvases(*root, out);
    }
    std::sort(out.begin(), out.end(), [&](const auto& a, const auto& b) {
        if (a.first != b.first) return a.first < b.first;
        return precedes(engine, &a.second->transform(), &b.second->transform());
    });
}

glm::mat3 canvasFrame(float scale) { return glm::mat3(Vec3(scale, 0, 0), Vec3(0, scale, 0), Vec3(0, 0, 1)); }

bool takesPointer(const SceneObject& object) {
    // An image that is not a raycast target does not rule the object out; its text or control can
    // still take the pointer.
    if (const Image* image = object.getComponent<Image>(); image && image->enabled() && image->raycastTarget) return true;
    if (const Text* text = object.getComponent<Text>(); text && text->enabled()) return true;
    const Selectable* control = object.getComponent<Selectable>();
    return control && control->enabled();
}

bool contains(const glm::mat3& frame, const UiRect& rect, Vec2 point) {
    // An element turned edge-on or scaled to zero has no inverse and covers no area, so nothing
    // can touch it.
    if (glm::determinant(frame) == 0) return false;
    // Testing in the element's own space keeps the check a plain rect comparison however the
    // element is turned. Points on the edges count as inside.
    const Vec2 local = apply(glm::inverse(frame), point);
    return local.x >= rect.min.x && local.x <= rect.max.x && local.y >= rect.min.y && local.y <= rect.max.y;
}

// The topmost element under `point` in this object's subtree: children (last first) cover their parent.
SceneObject* topmostAt(SceneObject& object, const UiRect& rect, const glm::mat3& frame, Vec2 point) {
    if (const CanvasGroup* g = object.getComponent<CanvasGroup>(); g && g->enabled() && !g->blocksRaycasts) return nullptr;
    const Transform& t = object.transform();
    // Children are searched before any test against this object's rect, so a child that sticks out
    // of its parent can still be hit.
    for (int i = t.childCount() - 1; i >= 0; --i) {
        SceneObject& child = t.child(i)->object();
        if (!child.activeInHierarchy()) continue;
        SceneObject* hit = nullptr;
        if (const RectTransform* r = child.getComponent<RectTransform>()) {
            Vec2 pivot;
            const UiRect childRect = layoutRect(*r, rect, &pivot);
            hit = topmostAt(child, childRect, elementFrame(frame, child.transform(), pivot), point);
        } else {
            // Without a RectTransform the child takes over the parent's rect and frame unchanged,
            // as it does in drawChildren.
            hit = topmostAt(child, rect, frame, point);
        }
        if (hit) return hit;
    }
    return takesPointer(object) && contains(frame, rect, point) ? &object : nullptr;
}

}  // namespace

SceneObject* elementAt(Engine& engine, Vec2 screen, Vec2 point) {
    CanvasList canvases;
    collectCanvases(engine, canvases);
    // The list runs from bottom to top, so going backwards finds the canvas drawn last first.
    for (auto it = canvases.rbegin(); it != canvases.rend(); ++it) {
        Canvas& canvas = *it->second;
        const float scale = canvasScale(canvas, screen);
        if (SceneObject* hit = topmostAt(canvas.object(), {{0, 0}, screen / scale}, canvasFrame(scale), point)) return hit;
    }
    return nullptr;
}

std::optional<Vec2> elementPoint(const SceneObject& element, Vec2 screen, Vec2 point) {
    // The chain from the element up to its canvas, then laid out downwards as the draw list does.
    std::vector<const SceneObject*> chain;
    const Canvas* canvas = nullptr;
    for (const Transform* t = &element.transform(); t && !canvas; t = t->parent()) {
        chain.push_back(&t->object());
        if (const Canvas* c = t->object().getComponent<Canvas>(); c && c->enabled()) canvas = c;
    }
    if (!canvas) return std::nullopt;
    const float scale = canvasScale(*canvas, screen);
    UiRect rect{{0, 0}, screen / scale};
    glm::mat3 frame = canvasFrame(scale);
    // The chain ends with the canvas, whose rect and frame are set above, so the walk starts one
    // below it. For the canvas itself the loop does not run.
    for (auto it = chain.rbegin() + 1; it != chain.rend(); ++it) {
        const RectTransform* r = (*it)->getComponent<RectTransform>();
        if (!r) continue;
        Vec2 pivot;
        rect = layoutRect(*r, rect, &pivot);
        frame = elementFrame(frame, (*it)->transform(), pivot);
    }
    const Vec2 size = rect.size();
    if (glm::determinant(frame) == 0 || size.x == 0 || size.y == 0) return std::nullopt;
    // With a rect from (10, 0) to (50, 20), the local point (30, 10) gives (0.5, 0.5).
    return (apply(glm::inverse(frame), point) - rect.min) / size;
}

UiShape shapeOf(const Sprite& sprite) {
    if (sprite.shape == "rounded") return UiShape::Rounded;
    if (sprite.shape == "circle") return UiShape::Circle;
    if (sprite.shape == "icon:crosshair") return UiShape::Crosshair;
    if (sprite.shape == "icon:vignette") return UiShape::Vignette;
    return UiShape::Rect;
}

float canvasScale(const Canvas& canvas, Vec2 screen) {
    // A screen 1080 high with a reference height of 720 gives 1.5, so a 1920 by 1080 screen is
    // 1280 by 720 canvas units. A reference height of zero or less leaves units equal to pixels.
    return canvas.referenceResolution.y > 0 ? screen.y / canvas.referenceResolution.y : 1.0f;
}

UiRect layoutRect(const RectTransform& r, const UiRect& parent, Vec2* pivotPoint) {
    const Vec2 anchorMin = parent.min + parent.size() * r.anchorMin;
    const Vec2 anchorMax = parent.min + parent.size() * r.anchorMax;
    // sizeDelta is added to the span between the anchors, so it is the whole size when the anchors
    // coincide. In a parent 100 wide with anchors 0 and 1, a delta of -20, a pivot of 0.5 and no
    // offset, the width is 80, the pivot lies at 50 and the rect runs from 10 to 90.
    const Vec2 size = anchorMax - anchorMin + r.sizeDelta;
    const Vec2 pivot = anchorMin + (anchorMax - anchorMin) * r.pivot + r.anchoredPosition;
    if (pivotPoint) *pivotPoint = pivot;
    const Vec2 min = pivot - size * r.pivot;
    return {min, min + size};
}

FrameRateLine frameRateLine(Vec2 screen) {
    // The floor of 14 applies to screens less than 560 pixels high; at 1080 the size is 27 and the
    // box is 324 wide.
    const float px = std::max(14.0f, screen.y / 40.0f);
    const float halfWidth = 6 * px;
    const float top = screen.y - 0.3f * px;
    return {{{screen.x / 2 - halfWidth, top - 1.3f * px}, {screen.x / 2 + halfWidth, top}}, px};
}

void UiDrawList::build(Engine& engine, Vec2 screen, const FontAtlas* font) {
    quads_.clear();
    canvases_.clear();
    font_ = font;
    collectCanvases(engine, canvases_);
    for (auto& [order, canvas] : canvases_) {
        const float scale = canvasScale(*canvas, screen);
        // Stored before the canvas is drawn, and refreshed on every build because it depends on
        // the screen size.
        canvas->scaleFactor = scale;
        drawObject(canvas->object(), {{0, 0}, screen / scale}, canvasFrame(scale), 1, scale);
    }
}

void UiDrawList::drawObject(SceneObject& object, const UiRect& rect, const glm::mat3& frame, float alpha, float scale) {
    if (const CanvasGroup* g = object.getComponent<CanvasGroup>(); g && g->enabled()) alpha *= std::clamp(g->alpha, 0.0f, 1.0f);
    // Group alphas multiply on the way down, so at zero nothing in the subtree could show and all
    // of it is skipped.
    if (alpha <= 0) return;
    // The image goes in before the text and the text before the children, since later quads cover
    // earlier ones.
    if (const Image* image = object.getComponent<Image>(); image && image->enabled()) {
        UiQuad q;
        q.corners = cornersOf(frame, rect.min, rect.max);
        q.color = image->color;
        if (const Sprite* sprite = image->sprite.get()) {
            q.color = q.color * sprite->color;
            q.shape = shapeOf(*sprite);
        }
        q.color.a *= alpha;
        if (image->filled) {
            q.fillMethod = image->fillMethod;
            q.fillAmount = std::clamp(image->fillAmount, 0.0f, 1.0f);
        }
        // Measured between transformed corners, so the size includes the canvas scale and the
        // element's own scale and turn.
        q.size = {glm::length(q.corners[1] - q.corners[0]), glm::length(q.corners[3] - q.corners[0])};
        // Capped at half the shorter side so that opposite corners cannot overlap: at scale 1.5
        // the radius is 18, but a quad 20 pixels high gets 10.
        q.cornerRadius = std::min(cornerRadiusUnits * scale, 0.5f * std::min(q.size.x, q.size.y));
        // An invisible image adds no quad, but the object's text and children are still drawn.
        if (q.color.a > 0 && q.fillAmount > 0) quads_.push_back(q);
    }
    if (const Text* text = object.getComponent<Text>(); text && text->enabled() && font_) addText(*text, rect, frame, alpha);
    drawChildren(object, rect, frame, alpha, scale);
}

void UiDrawList::drawChildren(SceneObject& object, const UiRect& rect, const glm::mat3& frame, float alpha,
                              float scale) {
    const Transform& t = object.transform();
    for (int i = 0; i < t.childCount(); ++i) {
        SceneObject& child = t.child(i)->object();
        if (!child.activeInHierarchy()) continue;
        if (const RectTransform* r = child.getComponent<RectTransform>()) {
            Vec2 pivot;
            const UiRect childRect = layoutRect(*r, rect, &pivot);
            drawObject(child, childRect, elementFrame(frame, child.transform(), pivot), alpha, scale);
        } else {
            drawObject(child, rect, frame, alpha, scale);
        }
    }
}

void UiDrawList::addText(const Text& text, const UiRect& rect, const glm::mat3& frame, float alpha) {
    Color color = text.color;
    color.a *= alpha;
    if (color.a <= 0 || text.text.empty()) return;
    // Font size and box are in canvas units; the frame scales the glyphs to pixels afterwards.
    // font_ must not be null, which drawObject checks before calling.
    layout_.layout(*font_, text.text, static_cast<float>(text.fontSize), text.alignment, rect.size(), glyphs_);
    appendGlyphs(frame, rect.min, color);
}

void UiDrawList::addText(const FontAtlas& font, std::string_view text, float fontSize, TextAlignment alignment,
                         const UiRect& box, Color color) {
    layout_.layout(font, text, fontSize, alignment, box.size(), glyphs_);
    // The identity frame leaves the box in screen pixels, untouched by any canvas scale.
    appendGlyphs(glm::mat3(1.0f), box.min, color);
}

void UiDrawList::addRect(const UiRect& box, Color color, UiShape shape, float cornerRadius) {
    UiQuad q;
    q.corners = cornersOf(glm::mat3(1.0f), box.min, box.max);
    q.color = color;
    q.shape = shape;
    q.size = box.size();
    q.cornerRadius = std::min(cornerRadius, 0.5f * std::min(q.size.x, q.size.y));
    quads_.push_back(q);
}

void UiDrawList::appendGlyphs(const glm::mat3& frame, Vec2 origin, Color color) {
    for (const GlyphQuad& g : glyphs_) {
        UiQuad q;
        // Glyph positions are relative to the box's minimum corner, so the origin is added before
        // the frame turns and scales them.
        q.corners = cornersOf(frame, origin + g.min, origin + g.max);
        q.uvMin = g.uvMin;
        q.uvMax = g.uvMax;
        q.color = color;
        q.shape = UiShape::Glyph;
        quads_.push_back(q);
    }
}

}  // namespace engine
