#pragma once
// Camera motion blur: the scene is drawn into the offscreen scene target, then each window pixel is smeared
// along the path its point took on screen since the last frame (worked out from depth and the two cameras).
// The blur reads the target at whatever render scale it was drawn, so scaling up costs no pass of its own.
#include "platform/core/Math.h"
#include "platform/render/Gl.h"
#include "platform/render/SceneTarget.h"

namespace engine {

class MotionBlurPass {
public:
    MotionBlurPass();
    // Draws `scene` onto the whole window's framebuffer of `window` pixels with `intensity` (0 to 1) of blur.
    void draw(const SceneTarget& scene, glm::ivec2 window, const Mat4& viewProjection,
              const Mat4& previousViewProjection, float intensity);

private:
    gl::ShaderProgram shader_;
    gl::VertexArray emptyArray_;
};

}  // namespace engine
