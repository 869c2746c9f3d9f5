/*
 * Renders the scene into an offscreen colour texture with depth and stencil, then stretches that
 * texture over the window. A frame calls begin, draws the scene, then calls drawToWindow. The two
 * take separate sizes, so the scene's resolution can differ from the window's.
 */
#include "platform/render/SceneTarget.h"

#include <stdexcept>

namespace engine {

// Vertex ids 0, 1, 2 give p = (0,0), (2,0), (0,2), so corners (-1,-1), (3,-1), (-1,3): one
// triangle covers the window without a vertex buffer, and vUv runs 0 to 1 across the visible part.
const char* const fullWindowVertex = R"(#version 330 core
out vec2 vUv;
void main() {
    vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));
    vUv = p;
    gl_Position = vec4(p * 2.0 - 1.0, 0.0, 1.0);
}
)";

namespace {

const char* upscaleFragment = R"(#version 330 core
uniform sampler2D uColor;
in vec2 vUv;
out vec4 fragColor;
void main() { fragColor = vec4(texture(uColor, vUv).rgb, 1.0); }
)";

void allocate(GLuint texture, GLint format, GLenum layout, GLenum type, glm::ivec2 size) {
    glBindTexture(GL_TEXTURE_2D, texture);
    glTexImage2D(GL_TEXTURE_2D, 0, format, size.x, size.y, 0, layout, type, nullptr);
    // Only level 0 exists; the default minifying filter expects mipmaps and would leave the
    // texture incomplete.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
}

}  // namespace

SceneTarget::SceneTarget()
    : upscale_("upscale", fullWindowVertex, upscaleFragment),
      emptyArray_(gl::makeVertexArray()),
      framebuffer_(gl::makeFramebuffer()),
      color_(gl::makeTexture()),
      depth_(gl::makeTexture()) {}

void SceneTarget::begin(glm::ivec2 size) {
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_.get());
    // Storage is reallocated only when the size changes; nothing here clears the old pixels.
    if (size != size_) {
        size_ = size;
        allocate(color_.get(), GL_RGBA8, GL_RGBA, GL_UNSIGNED_BYTE, size);
        // With stencil: the ground shadows mark the pixels they darkened.
        allocate(depth_.get(), GL_DEPTH24_STENCIL8, GL_DEPTH_STENCIL, GL_UNSIGNED_INT_24_8, size);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, color_.get(), 0);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_TEXTURE_2D, depth_.get(), 0);
        if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
            throw std::runtime_error("the offscreen scene target is not usable on this OpenGL");
    }
    // Needed on each call, since drawToWindow leaves the window's viewport set.
    glViewport(0, 0, size.x, size.y);
}

void SceneTarget::drawToWindow(glm::ivec2 window) const {
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, window.x, window.y);  // what follows (the UI) covers the whole window too
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    upscale_.use();
    glUniform1i(upscale_.uniform("uColor"), 0);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, color_.get());
    // The core profile needs a bound vertex array even when the shader reads no attributes.
    glBindVertexArray(emptyArray_.get());
    glDrawArrays(GL_TRIANGLES, 0, 3);
}

}  // namespace engine
