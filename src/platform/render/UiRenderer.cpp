/*
 * Draws a list of UI quads into whatever framebuffer and viewport are bound. Each frame the quads
 * become four vertices apiece in one buffer, and neighbours that need the same shader are drawn
 * together, so later quads still cover earlier ones. The shape, fill and size travel in the
 * vertices, which lets unlike quads share a draw. Index data and shader programs outlive the frame
 * and are made only when a longer list or a new variant calls for them.
 */
#include "platform/render/UiRenderer.h"

#include <string>

#include "platform/graphics/Font.h"
#include "platform/graphics/UiDrawList.h"

namespace engine {

namespace {

// Maps pixels to clip space: on a screen 800 wide, x = 0 goes to -1, 200 to -0.5 and 800 to 1.
// Shape and size are the same at all four corners, so they are passed flat.
const char* uiVertex = R"(#version 330 core
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aLocal;
layout(location = 2) in vec2 aAtlas;
layout(location = 3) in vec4 aColor;
layout(location = 4) in vec4 aShape;
layout(location = 5) in vec2 aSize;
uniform vec2 uScreen;
out vec2 vLocal;
out vec2 vAtlas;
out vec4 vColor;
flat out vec4 vShape;
flat out vec2 vSize;
void main() {
    vLocal = aLocal;
    vAtlas = aAtlas;
    vColor = aColor;
    vShape = aShape;
    vSize = aSize;
    gl_Position = vec4(aPosition / uScreen * 2.0 - 1.0, 0.0, 1.0);
}
)";

// Shapes are drawn from distances in pixels, so their edges stay one pixel soft at every size. Each shape, with
// or without a radial fill, is its own program: the software renderer would otherwise run every branch for
// every pixel.
const char* uiFragment = R"(
uniform sampler2D uAtlas;
in vec2 vLocal;
in vec2 vAtlas;
in vec4 vColor;
flat in vec4 vShape;
flat in vec2 vSize;
out vec4 fragColor;

float coverage(float distance) { return clamp(0.5 - distance, 0.0, 1.0); }

void main() {
    float amount = vShape.z;
#if RADIAL
    vec2 d = vLocal - 0.5;
    float turn = atan(d.x, d.y);
    if (turn < 0.0) turn += 6.2831853;
    if (turn > amount * 6.2831853) discard;
#else
    // Horizontal (0) fills from the left, vertical (1) from the bottom; unfilled quads have amount 1.
    if ((vShape.y < 0.5 ? vLocal.x : vLocal.y) > amount) discard;
#endif
    vec2 p = (vLocal - 0.5) * vSize;
    float m = min(vSize.x, vSize.y);
#if SHAPE == 0
    float alpha = 1.0;
#elif SHAPE == 1
    vec2 q = abs(p) - vSize * 0.5 + vShape.w;
    float alpha = coverage(length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - vShape.w);
#elif SHAPE == 2
    float alpha = coverage((length((vLocal - 0.5) * 2.0) - 1.0) * m * 0.5);
#elif SHAPE == 3
    float stroke = max(2.0, m * 0.06);
    float ring = abs(length(p) - m * 0.32) - stroke * 0.5;
    float arm = min(abs(p.x), abs(p.y)) - stroke * 0.5;
    float along = max(abs(p.x), abs(p.y));
    float alpha = coverage(min(ring, max(arm, max(m * 0.18 - along, along - m * 0.48))));
#elif SHAPE == 4
    float alpha = smoothstep(0.35, 0.75, length(vLocal - 0.5) * 1.2);
#else
    float sdf = texture(uAtlas, vAtlas).r;
    float w = max(fwidth(sdf) * 0.7, 0.001);
    float alpha = smoothstep(0.5 - w, 0.5 + w, sdf);
#endif
    if (alpha <= 0.0) discard;
    fragColor = vec4(vColor.rgb, vColor.a * alpha);
}
)";

// Packs shape and fill into one index, which program() takes apart again: shape 1 with a radial
// fill is 3. Other fill methods share the even variant, where the shader tells them apart by
// vShape.y.
int variantOf(const UiQuad& q) { return static_cast<int>(q.shape) * 2 + (q.fillMethod == FillMethod::Radial360 ? 1 : 0); }

}  // namespace

UiRenderer::UiRenderer(const FontAtlas& font)
    : atlas_(gl::makeTexture()),
      array_(gl::makeVertexArray()),
      vertices_(gl::makeBuffer()),
      indices_(gl::makeBuffer()) {
    glBindTexture(GL_TEXTURE_2D, atlas_.get());
    // The atlas has one byte per pixel and no padding between rows. With the default alignment of
    // 4, a width of 510 would be read as rows of 512 and the glyphs would shear. The default is
    // put back after the upload.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, font.width(), font.height(), 0, GL_RED, GL_UNSIGNED_BYTE, font.pixels().data());
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    // No mipmaps are made, and GL's default minifying filter would need them, so this has to be
    // set for the texture to be usable.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);

    glBindVertexArray(array_.get());
    // Each attribute remembers the buffer bound at the time it is set, so this binding has to come
    // first. The attribute numbers match the locations in uiVertex.
    glBindBuffer(GL_ARRAY_BUFFER, vertices_.get());
    gl::floatAttribute(0, 2, sizeof(UiVertex), offsetof(UiVertex, position));
    gl::floatAttribute(1, 2, sizeof(UiVertex), offsetof(UiVertex, local));
    gl::floatAttribute(2, 2, sizeof(UiVertex), offsetof(UiVertex, atlas));
    gl::floatAttribute(3, 4, sizeof(UiVertex), offsetof(UiVertex, color));
    gl::floatAttribute(4, 4, sizeof(UiVertex), offsetof(UiVertex, shape));
    gl::floatAttribute(5, 2, sizeof(UiVertex), offsetof(UiVertex, size));
    // The index buffer's binding is part of the vertex array's state. That is why it is bound
    // while the array is, and why draw() can refill it after binding the array alone.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indices_.get());
    glBindVertexArray(0);
}

void UiRenderer::draw(const std::vector<UiQuad>& quads, glm::ivec2 screen) {
    if (quads.empty()) return;
    staging_.clear();
    // The corners run bottom-left, bottom-right, top-right, top-left, and each quad's `corners`
    // must follow the same order.
    static constexpr Vec2 locals[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    for (const UiQuad& q : quads) {
        // The shader reads these as vShape. A horizontal fill amount of 0.25, for instance,
        // discards the pixels whose local x is above 0.25.
        const Vec4 shape{static_cast<float>(q.shape), static_cast<float>(q.fillMethod), q.fillAmount, q.cornerRadius};
        // The atlas's v runs down, the quad's local y up.
        const Vec2 atlas[4] = {{q.uvMin.x, q.uvMax.y}, {q.uvMax.x, q.uvMax.y}, {q.uvMax.x, q.uvMin.y}, {q.uvMin.x, q.uvMin.y}};
        for (int i = 0; i < 4; ++i) staging_.push_back({q.corners[i], locals[i], atlas[i], q.color, shape, q.size});
    }
    glBindVertexArray(array_.get());
    glBindBuffer(GL_ARRAY_BUFFER, vertices_.get());
    gl::uploadGrowing(GL_ARRAY_BUFFER, vertexCapacity_, staging_.data(), staging_.size() * sizeof(UiVertex));
    // The indices depend only on the number of quads, so they are rebuilt just when a list is
    // longer than any before. Growth at least doubles: after 100 quads, a list of 101 makes room
    // for 200. Quad 1 gets 4, 5, 6 and 4, 6, 7.
    if (quads.size() > indexedQuads_) {
        indexedQuads_ = std::max(quads.size(), indexedQuads_ * 2);
        std::vector<std::uint32_t> indices;
        indices.reserve(indexedQuads_ * 6);
        for (std::uint32_t i = 0; i < indexedQuads_; ++i)
            indices.insert(indices.end(), {4 * i, 4 * i + 1, 4 * i + 2, 4 * i, 4 * i + 2, 4 * i + 3});
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(std::uint32_t)), indices.data(),
                     GL_STATIC_DRAW);
    }
    // List order alone decides what covers what, and a quad may wind either way, so depth and
    // culling are off. They stay off when draw() returns; only blending is switched back off.
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    // Alpha has its own factors so that an opaque target stays opaque: drawing at alpha 0.5 over 1
    // gives 0.5 + 0.5 = 1, where the colour factors would give 0.75.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, atlas_.get());
    // One draw per run of quads drawn by the same program, keeping the list's order.
    for (std::size_t first = 0; first < quads.size();) {
        // Quads of variants A, A, B, A take three draws; joining the last A to the first two would
        // put it under B.
        const int variant = variantOf(quads[first]);
        std::size_t end = first + 1;
        while (end < quads.size() && variantOf(quads[end]) == variant) ++end;
        const gl::ShaderProgram& p = program(variant);
        p.use();
        // Uniform values belong to a program, so they are set again for each run.
        glUniform2f(p.uniform("uScreen"), static_cast<float>(screen.x), static_cast<float>(screen.y));
        glUniform1i(p.uniform("uAtlas"), 0);
        // The offset is in bytes: a run starting at quad 10 begins 10 * 6 * 4 = 240 bytes into the
        // indices.
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>((end - first) * 6), GL_UNSIGNED_INT,
                       reinterpret_cast<const void*>(first * 6 * sizeof(std::uint32_t)));
        first = end;
    }
    glDisable(GL_BLEND);
    glBindVertexArray(0);
}

const gl::ShaderProgram& UiRenderer::program(int variant) {
    // The array is sized from UiShape::Glyph, so a shape numbered after it would index past the
    // end.
    gl::ShaderProgram& p = programs_[static_cast<std::size_t>(variant)];
    if (!p.id()) {
        // #version must come before everything else in a shader, so uiFragment has none and gets
        // it here along with the two defines. Variant 3 gives SHAPE 1 and RADIAL 1.
        const std::string fragment = "#version 330 core\n#define SHAPE " + std::to_string(variant / 2) +
                                     "\n#define RADIAL " + std::to_string(variant % 2) + "\n" + uiFragment;
        p = gl::ShaderProgram("ui", uiVertex, fragment.c_str());
    }
    return p;
}

}  // namespace engine
