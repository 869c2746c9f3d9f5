#include "platform/render/MotionBlur.h"

#include <stdexcept>

namespace engine {

namespace {

const char* blurVertex = R"(#version 330 core
out vec2 vUv;
void main() {
    vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));
    vUv = p;
    gl_Position = vec4(p * 2.0 - 1.0, 0.0, 1.0);
}
)";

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

void allocate(GLuint texture, GLint format, GLenum layout, GLenum type, glm::ivec2 size) {
    glBindTexture(GL_TEXTURE_2D, texture);
    glTexImage2D(GL_TEXTURE_2D, 0, format, size.x, size.y, 0, layout, type, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
}

}  // namespace

MotionBlurPass::MotionBlurPass()
    : shader_("motion blur", blurVertex, blurFragment),
      emptyArray_(gl::makeVertexArray()),
      target_(gl::makeFramebuffer()),
      color_(gl::makeTexture()),
      depth_(gl::makeTexture()) {}

void MotionBlurPass::begin(glm::ivec2 size) {
    glBindFramebuffer(GL_FRAMEBUFFER, target_.get());
    if (size != size_) {
        size_ = size;
        allocate(color_.get(), GL_RGBA8, GL_RGBA, GL_UNSIGNED_BYTE, size);
        // With stencil: the ground shadows mark the pixels they darkened.
        allocate(depth_.get(), GL_DEPTH24_STENCIL8, GL_DEPTH_STENCIL, GL_UNSIGNED_INT_24_8, size);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, color_.get(), 0);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_TEXTURE_2D, depth_.get(), 0);
        if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
            throw std::runtime_error("the motion-blur target is not usable on this OpenGL");
    }
    glViewport(0, 0, size.x, size.y);
}

void MotionBlurPass::finish(const Mat4& viewProjection, const Mat4& previousViewProjection, float intensity) {
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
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
    glBindTexture(GL_TEXTURE_2D, depth_.get());
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, color_.get());
    glBindVertexArray(emptyArray_.get());
    glDrawArrays(GL_TRIANGLES, 0, 3);
}

}  // namespace engine
