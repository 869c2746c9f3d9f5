#pragma once
// Draws a UI draw list over the frame: every shape and glyph in one pass, in list order.
#include <array>
#include <vector>

#include "platform/core/Math.h"
#include "platform/graphics/UiDrawList.h"
#include "platform/render/Gl.h"

namespace engine {

class FontAtlas;

class UiRenderer {
public:
    explicit UiRenderer(const FontAtlas& font);
    void draw(const std::vector<UiQuad>& quads, glm::ivec2 screen);

private:
    struct UiVertex {
        Vec2 position;  // pixels from the bottom-left
        Vec2 local;     // 0 to 1 across the quad
        Vec2 atlas;
        Color color;
        Vec4 shape;  // kind, fill method, fill amount, corner radius
        Vec2 size;
    };

    // Compiled on first use: one per shape, with and without a radial fill.
    const gl::ShaderProgram& program(int variant);

    std::array<gl::ShaderProgram, 2 * (static_cast<int>(UiShape::Glyph) + 1)> programs_;
    gl::Texture atlas_;
    gl::VertexArray array_;
    gl::Buffer vertices_, indices_;
    std::size_t vertexCapacity_ = 0;
    std::size_t indexedQuads_ = 0;
    std::vector<UiVertex> staging_;
};

}  // namespace engine
