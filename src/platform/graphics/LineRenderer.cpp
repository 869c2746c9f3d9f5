/*
 * Holds the points of a line, checks each access by index and converts points to world space. It
 * looks up the graphics world in awake and is on that world's list only while enabled.
 */
#include "platform/graphics/LineRenderer.h"

#include <algorithm>
#include <stdexcept>
#include <string>

#include "platform/core/Transform.h"
#include "platform/data/TypeRegistry.h"
#include "platform/graphics/GraphicsWorld.h"

namespace engine {

// A negative count empties the line; without the max, the cast would turn -1 into a huge size.
void LineRenderer::setPositionCount(int count) { positions.resize(static_cast<std::size_t>(std::max(count, 0)), Vec3(0)); }

Vec3 LineRenderer::position(int index) const {
    // Tested as an int, before the cast, so that -1 is caught too. With 3 points, index 3 throws
    // "line point 3 of 3".
    if (index < 0 || index >= positionCount())
        throw std::out_of_range("line point " + std::to_string(index) + " of " + std::to_string(positionCount()));
    return positions[static_cast<std::size_t>(index)];
}

void LineRenderer::setPosition(int index, Vec3 point) {
    if (index < 0 || index >= positionCount())
        throw std::out_of_range("line point " + std::to_string(index) + " of " + std::to_string(positionCount()));
    positions[static_cast<std::size_t>(index)] = point;
}

Vec3 LineRenderer::worldPosition(int index) const {
    // Goes through position(), so a bad index throws here as well.
    const Vec3 p = position(index);
    return useWorldSpace ? p : transform().transformPoint(p);
}

void LineRenderer::awake() { world_ = engine().system<GraphicsWorld>(); }

void LineRenderer::onEnable() {
    if (world_) world_->add(*this);
}

void LineRenderer::onDisable() {
    if (world_) world_->remove(*this);
}

void LineRenderer::describe(TypeBuilder<LineRenderer>& t) {
    t.field("positions", &LineRenderer::positions).field("useWorldSpace", &LineRenderer::useWorldSpace)
        .field("width", &LineRenderer::width).field("material", &LineRenderer::material)
        .op("SetPositionCount", &LineRenderer::setPositionCount);
}

}  // namespace engine
