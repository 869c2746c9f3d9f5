/*
 * Smears the drawn scene along the camera's movement and writes it to the window. The fragment
 * shader rebuilds each pixel's world position from depth, projects it with the previous frame's
 * camera and averages colours between the two places. Only the cameras enter into it, so an
 * object's own movement adds no blur.
 */
#include "platform/render/MotionBlur.h"

namespace engine {

namespace {

// The smear is capped at 0.06 of the texture range: a motion of length 0.12 is halved. Dividing by
// `samples - 1` makes the eight reads include both ends of the path. At intensity 0 they all fall
// on the pixel itself, leaving the colour unblurred.
const char* blurFragment = R"(#version 330 core
uniform sampler2D uColor;
uniform sampler2D uDepth;
uniform mat4 uInverseViewProjection;
uniform mat4 uPreviousViewProjection;
uniform float uIntensity;
in vec2 vUv;
out vec4 fragColor;
const int samples = 8;
void main() {
    float depth = texture(uDepth, vUv).r;
    vec4 world = uInverseViewProjection * vec4(vUv * 2.0 - 1.0, depth * 2.0 - 1.0, 1.0);
    world /= world.w;
    vec4 before = uPreviousViewProjection * world;
    vec2 previousUv = before.xy / before.w * 0.5 + 0.5;
    vec2 motion = (vUv - previousUv) * uIntensity;
    float length = length(motion);
    if (length > 0.06) motion *= 0.06 / length;
    vec3 sum = vec3(0.0);
    for (int i = 0; i < samples; ++i) sum += texture(uColor, vUv - motion * (float(i) / float(samples - 1))).rgb;
    fragColor = vec4(sum / float(samples), 1.0);
}
)";

}  // namespace

MotionBlurPass::MotionBlurPass() : shader_("motion blur", fullWindowVertex, blurFragment), emptyArray_(gl::makeVertexArray()) {}

void MotionBlurPass::draw(const SceneTarget& scene, glm::ivec2 window, const Mat4& viewProjection,
                          const Mat4& previousViewProjection, float intensity) {
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, window.x, window.y);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    shader_.use();
    glUniform1i(shader_.uniform("uColor"), 0);
    glUniform1i(shader_.uniform("uDepth"), 1);
    const Mat4 inverse = glm::inverse(viewProjection);
    glUniformMatrix4fv(shader_.uniform("uInverseViewProjection"), 1, GL_FALSE, &inverse[0][0]);
    glUniformMatrix4fv(shader_.uniform("uPreviousViewProjection"), 1, GL_FALSE, &previousViewProjection[0][0]);
    glUniform1f(shader_.uniform("uIntensity"), intensity);
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, scene.depth());
    // Unit 0 is selected last, so it stays the active one after the pass.
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, scene.color());
    // The core profile refuses to draw without a vertex array bound, even one with no attributes.
    glBindVertexArray(emptyArray_.get());
    glDrawArrays(GL_TRIANGLES, 0, 3);
}

}  // namespace engine
