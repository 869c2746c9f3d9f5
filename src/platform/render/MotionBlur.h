#pragma once
// Camera motion blur: the scene is drawn into an offscreen target, then each pixel is smeared along the
// path its point took on screen since the last frame (worked out from depth and the two cameras).
#include "platform/core/Math.h"
#include "platform/render/Gl.h"

namespace engine {

class MotionBlurPass {
public:
    MotionBlurPass();
    // Sends the following drawing to the offscreen target, sized to the screen.
    void begin(glm::ivec2 size);
    // Draws the target onto the window's framebuffer with `intensity` (0 to 1) of blur.
    void finish(const Mat4& viewProjection, const Mat4& previousViewProjection, float intensity);

private:
    gl::ShaderProgram shader_;
    gl::VertexArray emptyArray_;
    gl::Framebuffer target_;
    gl::Texture color_, depth_;
    glm::ivec2 size_{0, 0};
};

}  // namespace engine
