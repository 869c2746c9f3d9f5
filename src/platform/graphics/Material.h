#pragma once
#include <string>

#include "platform/core/Math.h"

namespace engine {

template <class T>
class TypeBuilder;

// How a renderer's surface looks: a colour, an optional texture by name (scaled and offset, so it can tile
// and scroll), and whether it glows on its own instead of being lit. Each renderer has its own copy.
struct Material {
    Color color;
    std::string texture;
    Vec2 textureScale{1, 1};
    Vec2 textureOffset{0, 0};
    bool emissive = false;
    static void describe(TypeBuilder<Material>& t);
};

}  // namespace engine
