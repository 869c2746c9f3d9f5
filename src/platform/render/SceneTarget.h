#pragma once
// The offscreen colour and depth target the 3D scene is drawn into when it is not drawn straight into the
// window: below the full render scale, and for camera motion blur, which reads the target's depth.
#include <glm/vec2.hpp>

#include "platform/render/Gl.h"

namespace engine {

// A vertex shader drawing one triangle over the whole window from three vertices without attributes, with the
// window's corners at `vUv` (0,0) and (1,1): the passes that read the target share it.
extern const char* const fullWindowVertex;

class SceneTarget {
public:
    SceneTarget();
    // Sends the following drawing to the target, sized `size` (its storage is remade only when that changes).
    void begin(glm::ivec2 size);
    // Scales the target up onto the whole window's framebuffer of `window` pixels, filtered bilinearly, and
    // leaves the window's framebuffer bound with its whole viewport. A drawn triangle, not glBlitFramebuffer:
    // the software renderer's scaled blit takes about a third longer than this pass.
    void drawToWindow(glm::ivec2 window) const;
    GLuint color() const { return color_.get(); }
    GLuint depth() const { return depth_.get(); }

private:
    gl::ShaderProgram upscale_;
    gl::VertexArray emptyArray_;
    gl::Framebuffer framebuffer_;
    gl::Texture color_, depth_;
    glm::ivec2 size_{0, 0};
};

}  // namespace engine
