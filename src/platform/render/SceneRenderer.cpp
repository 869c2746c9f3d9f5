#include "platform/render/SceneRenderer.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <string>

#include "platform/core/Log.h"
#include "platform/core/Transform.h"
#include "platform/graphics/GraphicsWorld.h"
#include "platform/graphics/LineRenderer.h"
#include "platform/graphics/MeshFilter.h"
#include "platform/graphics/MeshRenderer.h"
#include "platform/graphics/ParticleSystem.h"
#include "platform/render/Textures.h"
#include "platform/render/ViewGeometry.h"

namespace engine {

namespace {

// Shadows darken what is drawn already, each pixel once: the stencil counts the shadows laid on it, so
// overlapping ones do not darken twice, and they write no depth.
void beginShadowPass() {
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_FALSE);
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ZERO, GL_ONE);
    glEnable(GL_STENCIL_TEST);
    glStencilFunc(GL_EQUAL, 0, 0xff);
    glStencilOp(GL_KEEP, GL_KEEP, GL_INCR);
}

void endShadowPass() {
    glDisable(GL_STENCIL_TEST);
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
    glDepthFunc(GL_LESS);
}

// Mesa's software renderer pays for every instruction of a fragment shader once per pixel, so the 3D shaders
// light and colour per vertex and leave the fragment shaders a texture fetch and the fog.

// Linear fog over the distance along the view: 0 at the fog's start, 1 at its end (uFog holds the scale and
// offset; both 0 without fog). The vertex shaders pass on the amount before clamping, which is linear in the
// depth and so interpolated exactly; the fragment shaders only clamp it.
const std::string fogVertexGlsl = R"(
uniform vec2 uFog;
out float vFog;
float fogAmount(float depth) { return depth * uFog.x + uFog.y; }
)";

const std::string fogGlsl = R"(
uniform vec3 uFogColor;
in float vFog;
vec3 applyFog(vec3 color) { return mix(color, uFogColor, clamp(vFog, 0.0, 1.0)); }
)";

// The sky in one triangle over the whole screen, on the far plane so only pixels no mesh covers draw it. Every
// pixel the sky's draw covers costs the software renderer about as much as a pixel it shades, most of them behind
// the city, and a grid of small triangles costs more at every edge: so one triangle, with the colour worked out
// per pixel from the view direction, which is linear across the screen.
const char* skyVertex = R"(#version 330 core
uniform mat4 uInverseViewProjection;
uniform vec3 uCameraPosition;
out vec3 vDirection;
void main() {
    vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2)) * 2.0 - 1.0;
    vec4 far = uInverseViewProjection * vec4(p, 1.0, 1.0);
    vDirection = far.xyz / far.w - uCameraPosition;
    gl_Position = vec4(p, 1.0, 1.0);
}
)";

const char* skyFragment = R"(#version 330 core
uniform vec3 uSky, uHorizon, uTowardsSun, uSun;
in vec3 vDirection;
out vec4 fragColor;
void main() {
    vec3 dir = normalize(vDirection);
    float up = clamp(dir.y, 0.0, 1.0);
    vec3 color = mix(uHorizon, uSky, up * (2.0 - up));
    color = mix(color, uHorizon * 0.85, clamp(-dir.y * 3.0, 0.0, 1.0));
    float glow = pow(max(dot(dir, uTowardsSun), 0.0), 16.0);
    fragColor = vec4(color + uSun * glow * 0.15, 1.0);
}
)";

// Per-instance inputs of the mesh and shadow shaders, fed by the layout bindMeshLayout sets up.
const std::string instanceGlsl = R"(
layout(location = 4) in vec4 iModel0;
layout(location = 5) in vec4 iModel1;
layout(location = 6) in vec4 iModel2;
layout(location = 7) in vec4 iModel3;
layout(location = 8) in vec4 iColor;
layout(location = 9) in vec4 iUvTransform;
)";

const std::string meshVertex = std::string(R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aColor;
)") + instanceGlsl + R"(
uniform mat4 uViewProjection;
uniform bool uEmissive;
uniform vec3 uTowardsSun, uSun, uAmbient;
out vec2 vUv;
out vec3 vColor;
)" + fogVertexGlsl + R"(
void main() {
    mat4 model = mat4(iModel0, iModel1, iModel2, iModel3);
    vec4 world = model * vec4(aPosition, 1.0);
    vec3 color = aColor.rgb * iColor.rgb;
    if (!uEmissive) {
        // The inverse transpose of rotation * scale is the matrix itself divided by the squared scales.
        mat3 linear = mat3(model);
        vec3 n = normalize(linear * (aNormal / vec3(dot(linear[0], linear[0]), dot(linear[1], linear[1]),
                                                    dot(linear[2], linear[2]))));
        // More ambient light from the sky above than from the ground below.
        color *= uAmbient * (0.8 + 0.2 * n.y) + uSun * max(dot(n, uTowardsSun), 0.0);
    }
    vColor = color;
    vUv = aUv * iUvTransform.xy + iUvTransform.zw;
    gl_Position = uViewProjection * world;
    vFog = fogAmount(gl_Position.w);
}
)";

// Compiled twice, with TEXTURED 0 and 1, so untextured batches skip the texture fetch altogether.
const std::string meshFragment = std::string(R"(
uniform sampler2D uTexture;
in vec2 vUv;
in vec3 vColor;
out vec4 fragColor;
)") + fogGlsl + R"(
void main() {
#if TEXTURED
    vec3 color = vColor * texture(uTexture, vUv).rgb;
#else
    vec3 color = vColor;
#endif
    fragColor = vec4(applyFog(color), 1.0);
}
)";

// A caster's mesh flattened onto its ground (the instance's matrix does the flattening), darkening what it
// covers by the instance's alpha, less with distance into the fog.
const std::string shadowVertex = std::string(R"(#version 330 core
layout(location = 0) in vec3 aPosition;
)") + instanceGlsl + R"(
uniform mat4 uViewProjection;
out float vAlpha;
)" + fogVertexGlsl + R"(
void main() {
    gl_Position = uViewProjection * (mat4(iModel0, iModel1, iModel2, iModel3) * vec4(aPosition, 1.0));
    vFog = fogAmount(gl_Position.w);
    vAlpha = iColor.a;
}
)";

const char* shadowFragment = R"(#version 330 core
in float vAlpha;
in float vFog;
out vec4 fragColor;
void main() { fragColor = vec4(0.02, 0.03, 0.08, vAlpha * (1.0 - clamp(vFog, 0.0, 1.0))); }
)";

// A soft round blob lying on the ground, fading from its middle to its rim.
const std::string blobVertex = std::string(R"(#version 330 core
layout(location = 0) in vec4 iPositionRadius;
layout(location = 1) in vec4 iNormalOpacity;
uniform mat4 uViewProjection;
out vec2 vCorner;
out float vAlpha;
)") + fogVertexGlsl + R"(
void main() {
    vCorner = vec2(float(gl_VertexID & 1), float(gl_VertexID >> 1)) * 2.0 - 1.0;
    vec3 n = iNormalOpacity.xyz;
    vec3 t = normalize(cross(n, abs(n.x) < 0.9 ? vec3(1.0, 0.0, 0.0) : vec3(0.0, 0.0, 1.0)));
    vec3 b = cross(n, t);
    vec3 world = iPositionRadius.xyz + (t * vCorner.x + b * vCorner.y) * iPositionRadius.w;
    vAlpha = iNormalOpacity.w;
    gl_Position = uViewProjection * vec4(world, 1.0);
    vFog = fogAmount(gl_Position.w);
}
)";

const char* blobFragment = R"(#version 330 core
in vec2 vCorner;
in float vAlpha;
in float vFog;
out vec4 fragColor;
void main() {
    float a = vAlpha * (1.0 - smoothstep(0.35, 1.0, length(vCorner))) * (1.0 - clamp(vFog, 0.0, 1.0));
    if (a < 0.01) discard;
    fragColor = vec4(0.02, 0.03, 0.08, a);
}
)";

const std::string particleVertex = std::string(R"(#version 330 core
layout(location = 0) in vec4 iPositionSize;
layout(location = 1) in vec4 iColor;
uniform mat4 uViewProjection;
uniform vec3 uRight, uUp;
out vec2 vCorner;
out vec4 vColor;
)") + fogVertexGlsl + R"(
void main() {
    vCorner = vec2(float(gl_VertexID & 1), float(gl_VertexID >> 1)) - 0.5;
    vec3 world = iPositionSize.xyz + (uRight * vCorner.x + uUp * vCorner.y) * iPositionSize.w;
    vColor = iColor;
    gl_Position = uViewProjection * vec4(world, 1.0);
    vFog = fogAmount(gl_Position.w);
}
)";

const std::string particleFragment = std::string(R"(#version 330 core
in vec2 vCorner;
in vec4 vColor;
out vec4 fragColor;
)") + fogGlsl + R"(
void main() {
    float edge = 1.0 - smoothstep(0.2, 0.5, length(vCorner));
    if (edge <= 0.0) discard;
    fragColor = vec4(applyFog(vColor.rgb), vColor.a * edge);
}
)";

const std::string lineVertex = std::string(R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform mat4 uViewProjection;
out vec2 vUv;
out vec4 vColor;
)") + fogVertexGlsl + R"(
void main() {
    vUv = aUv;
    vColor = aColor;
    gl_Position = uViewProjection * vec4(aPosition, 1.0);
    vFog = fogAmount(gl_Position.w);
}
)";

const std::string lineFragment = std::string(R"(#version 330 core
uniform sampler2D uTexture;
in vec2 vUv;
in vec4 vColor;
out vec4 fragColor;
)") + fogGlsl + R"(
void main() {
    vec4 c = vColor * texture(uTexture, vUv);
    fragColor = vec4(applyFog(c.rgb), c.a);
}
)";

// True when the model matrix neither turns nor shears: its boxes' world boxes are the boxes themselves.
bool axisAligned(const Mat4& model) {
    return model[0][1] == 0 && model[0][2] == 0 && model[1][0] == 0 && model[1][2] == 0 && model[2][0] == 0 &&
           model[2][1] == 0;
}

// Axis-aligned boxes with the same footprint standing one on (or reaching into) the next: together one box.
struct StackedColumn {
    // Within this (in metres) boxes count as stacked: well above the rounding of their corners.
    static constexpr float tolerance = 1e-3f;

    Mat4 lowest{1.0f};  // the first box's model matrix, its centre and half extent in the world
    Vec3 lowestCentre{}, lowestExtent{};
    Vec3 min{}, max{};  // the column's world box
    int boxes = 0;

    // Starts a column with the box, unless it is turned in the world (then the column stays empty).
    bool start(const Mat4& model, const Vec3& centre, const Vec3& extent) {
        boxes = axisAligned(model) ? 1 : 0;
        lowest = model, lowestCentre = centre, lowestExtent = extent;
        min = centre - extent, max = centre + extent;
        return boxes == 1;
    }
    // Adds the box when it is axis-aligned, its footprint matches and it meets or overlaps the column.
    bool stack(const Mat4& model, const Vec3& centre, const Vec3& extent) {
        const Vec3 low = centre - extent, high = centre + extent;
        const auto near = [](float a, float b) { return std::abs(a - b) <= tolerance; };
        if (boxes == 0 || low.y > max.y + tolerance || high.y < min.y - tolerance || !near(low.x, min.x) ||
            !near(low.z, min.z) || !near(high.x, max.x) || !near(high.z, max.z) || !axisAligned(model))
            return false;
        // Where the footprints differ by a rounding, the column keeps within both.
        min = {std::max(min.x, low.x), std::min(min.y, low.y), std::max(min.z, low.z)};
        max = {std::min(max.x, high.x), std::max(max.y, high.y), std::min(max.z, high.z)};
        ++boxes;
        return true;
    }
};

// The planes bounding what a view-projection shows, each as (normal, offset) with the inside positive.
std::array<Vec4, 6> frustumPlanes(const Mat4& m) {
    const Vec4 row0{m[0][0], m[1][0], m[2][0], m[3][0]}, row1{m[0][1], m[1][1], m[2][1], m[3][1]},
        row2{m[0][2], m[1][2], m[2][2], m[3][2]}, row3{m[0][3], m[1][3], m[2][3], m[3][3]};
    std::array<Vec4, 6> planes{row3 + row0, row3 - row0, row3 + row1, row3 - row1, row3 + row2, row3 - row2};
    for (Vec4& p : planes) p /= glm::length(Vec3(p));
    return planes;
}

bool sphereVisible(const std::array<Vec4, 6>& planes, Vec3 centre, float radius) {
    for (const Vec4& p : planes)
        if (glm::dot(Vec3(p), centre) + p.w < -radius) return false;
    return true;
}

// Projects points along `towardsSun` onto the plane through `point` with normal `normal`. A sun grazing the
// plane is raised towards its normal, so the shadow stays a few body lengths long.
Mat4 flattening(Vec3 towardsSun, Vec3 point, Vec3 normal) {
    constexpr float lowest = 0.35f;
    Vec3 l = glm::normalize(towardsSun);
    if (glm::dot(l, normal) < lowest) l = glm::normalize(l + normal * (lowest - glm::dot(l, normal)));
    const float d = glm::dot(normal, l), offset = glm::dot(normal, point);
    Mat4 m(1.0f);
    for (int column = 0; column < 3; ++column)
        for (int row = 0; row < 3; ++row) m[column][row] -= l[row] * normal[column] / d;
    for (int row = 0; row < 3; ++row) m[3][row] = l[row] * offset / d;
    return m;
}

// Shadows lie this far above the ground their ray found, so they are not lost under thin things drawn on it
// without a collider (road surfaces, markings) and never fight the ground for depth.
constexpr float shadowLift = 0.1f;

// A round mesh whose bounding sphere covers fewer pixels of radius than this is drawn with its coarse version:
// with half the segments its outline strays from the true one by under a pixel.
constexpr float coarseBelowPixels = 24;
// A round mesh whose own radius (round its axis) covers fewer pixels than this is drawn with the fewest facets:
// six sides stray from the true outline by 0.13 of the radius, under a pixel here as the coarse ones do above.
// A character's limbs and head are this small well before the whole character is.
constexpr float tinyPartBelowPixels = 6;

void setMatrix(GLint location, const Mat4& m) { glUniformMatrix4fv(location, 1, GL_FALSE, &m[0][0]); }
void setVec3(GLint location, const Vec3& v) { glUniform3f(location, v.x, v.y, v.z); }

}  // namespace

struct SceneRenderer::GpuMesh {
    std::shared_ptr<const Mesh> mesh;
    gl::Buffer vertices = gl::makeBuffer();
    gl::Buffer indices = gl::makeBuffer();
    GLsizei indexCount = 0;
};

// Instances of one mesh drawn with one call, from a buffer rewritten only when they changed.
struct SceneRenderer::InstanceList {
    std::vector<Instance> instances, uploaded;
    gl::Buffer buffer = gl::makeBuffer();
    std::size_t capacity = 0;
    gl::VertexArray array = gl::makeVertexArray();

    void draw(const GpuMesh& mesh) {
        const std::size_t bytes = instances.size() * sizeof(Instance);
        if (uploaded.size() != instances.size() || std::memcmp(uploaded.data(), instances.data(), bytes) != 0) {
            glBindBuffer(GL_ARRAY_BUFFER, buffer.get());
            gl::uploadGrowing(GL_ARRAY_BUFFER, capacity, instances.data(), bytes);
            uploaded = instances;
        }
        glBindVertexArray(array.get());
        glDrawElementsInstanced(GL_TRIANGLES, mesh.indexCount, GL_UNSIGNED_INT, nullptr, static_cast<GLsizei>(instances.size()));
    }
};

struct SceneRenderer::Batch {
    GpuMesh* mesh = nullptr;
    std::string texture;
    bool emissive = false;
    GLuint textureId = 0;
    std::vector<MeshRenderer*> members;
    // Per member, looked up once when the batches are built so the fill does not chase them each frame: its
    // transform, and its character in the renderer's detail (or none).
    std::vector<const Transform*> transforms;
    std::vector<std::uint32_t> characters;
    GpuMesh* coarse = nullptr;  // the mesh's coarse version, or null
    GpuMesh* tiny = nullptr;    // the coarse version's own coarse one, with the fewest facets, or null
    bool solid = false;         // the mesh fills its bounds (a box), so its members can hide what lies behind them
    // The visible members in view: things standing up nearest first (those small on screen in `small`, drawn
    // with the coarse mesh, and those tinier still in `distant`, drawn with the tiny one), then
    // flat slabs lying on the ground (streets, pavements, the ground itself) highest first, after every batch's
    // standing things.
    // The flattened shadows of characters near enough to have them, those of parts tiny on screen in `tinyShadows`.
    InstanceList standing, small, distant, floor, shadows, tinyShadows;
    float nearest = 0;      // view depth of the nearest standing instance
    float floorBottom = 0;  // height of the lowest slab's top
    std::vector<Instance> unsorted;
    std::vector<std::pair<float, std::uint32_t>> standingOrder, smallOrder, distantOrder, floorOrder;  // sort key, index into unsorted
};

SceneRenderer::SceneRenderer(TextureLibrary& textures)
    : textures_(textures),
      skyShader_("sky", skyVertex, skyFragment),
      meshShaders_{gl::ShaderProgram("mesh", meshVertex.c_str(), ("#version 330 core\n#define TEXTURED 0\n" + meshFragment).c_str()),
                   gl::ShaderProgram("textured mesh", meshVertex.c_str(),
                                     ("#version 330 core\n#define TEXTURED 1\n" + meshFragment).c_str())},
      shadowShader_("shadow", shadowVertex.c_str(), shadowFragment),
      blobShader_("shadow blob", blobVertex.c_str(), blobFragment),
      particleShader_("particle", particleVertex.c_str(), particleFragment.c_str()),
      lineShader_("line", lineVertex.c_str(), lineFragment.c_str()),
      emptyArray_(gl::makeVertexArray()),
      blobArray_(gl::makeVertexArray()),
      blobBuffer_(gl::makeBuffer()),
      particleArray_(gl::makeVertexArray()),
      particleBuffer_(gl::makeBuffer()),
      lineArray_(gl::makeVertexArray()),
      lineBuffer_(gl::makeBuffer()) {
    glBindVertexArray(particleArray_.get());
    glBindBuffer(GL_ARRAY_BUFFER, particleBuffer_.get());
    gl::floatAttribute(0, 4, sizeof(ParticleInstance), offsetof(ParticleInstance, position), 1);
    gl::floatAttribute(1, 4, sizeof(ParticleInstance), offsetof(ParticleInstance, color), 1);
    glBindVertexArray(blobArray_.get());
    glBindBuffer(GL_ARRAY_BUFFER, blobBuffer_.get());
    gl::floatAttribute(0, 4, sizeof(BlobInstance), offsetof(BlobInstance, position), 1);
    gl::floatAttribute(1, 4, sizeof(BlobInstance), offsetof(BlobInstance, normal), 1);
    glBindVertexArray(lineArray_.get());
    glBindBuffer(GL_ARRAY_BUFFER, lineBuffer_.get());
    gl::floatAttribute(0, 3, sizeof(LineVertex), offsetof(LineVertex, position));
    gl::floatAttribute(1, 2, sizeof(LineVertex), offsetof(LineVertex, uv));
    gl::floatAttribute(2, 4, sizeof(LineVertex), offsetof(LineVertex, color));
    glBindVertexArray(0);
}

SceneRenderer::~SceneRenderer() = default;

void SceneRenderer::draw(const GraphicsWorld& world, const FrameView& view, const Lighting& light, Log& log) {
    drawMeshes(world, view, light, log);
    if (shadowQuality_ == ShadowQuality::High) drawShadows(view, light);
    if (shadowQuality_ != ShadowQuality::Off) drawBlobs(world, view, light);
    drawSky(view, light);
    drawParticles(world, view, light);
    drawLines(world, view, light, log);
}

void SceneRenderer::setCommonUniforms(const gl::ShaderProgram& p, const FrameView& view, const Lighting& light) const {
    p.use();
    setMatrix(p.uniform("uViewProjection"), view.viewProjection);
    const float span = std::max(light.fogEnd - light.fogStart, 1e-3f);
    glUniform2f(p.uniform("uFog"), light.fog ? 1 / span : 0, light.fog ? -light.fogStart / span : 0);
    setVec3(p.uniform("uFogColor"), light.fogColor);
}

void SceneRenderer::drawSky(const FrameView& view, const Lighting& light) {
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_FALSE);
    glDisable(GL_BLEND);
    skyShader_.use();
    setMatrix(skyShader_.uniform("uInverseViewProjection"), glm::inverse(view.viewProjection));
    setVec3(skyShader_.uniform("uCameraPosition"), view.position);
    setVec3(skyShader_.uniform("uSky"), light.sky);
    setVec3(skyShader_.uniform("uHorizon"), light.fog ? light.fogColor : light.horizon);
    setVec3(skyShader_.uniform("uTowardsSun"), light.towardsSun);
    setVec3(skyShader_.uniform("uSun"), light.sun);
    glBindVertexArray(emptyArray_.get());
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glDepthFunc(GL_LESS);
}

void SceneRenderer::bindMeshLayout(GLuint array, const GpuMesh& mesh, GLuint instances) {
    glBindVertexArray(array);
    glBindBuffer(GL_ARRAY_BUFFER, mesh.vertices.get());
    gl::floatAttribute(0, 3, sizeof(Vertex), offsetof(Vertex, position));
    gl::floatAttribute(1, 3, sizeof(Vertex), offsetof(Vertex, normal));
    gl::floatAttribute(2, 2, sizeof(Vertex), offsetof(Vertex, uv));
    gl::floatAttribute(3, 4, sizeof(Vertex), offsetof(Vertex, color));
    glBindBuffer(GL_ARRAY_BUFFER, instances);
    for (GLuint column = 0; column < 4; ++column)
        gl::floatAttribute(4 + column, 4, sizeof(Instance), offsetof(Instance, model) + column * sizeof(Vec4), 1);
    gl::floatAttribute(8, 4, sizeof(Instance), offsetof(Instance, color), 1);
    gl::floatAttribute(9, 4, sizeof(Instance), offsetof(Instance, uvTransform), 1);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, mesh.indices.get());
    glBindVertexArray(0);
}

SceneRenderer::GpuMesh& SceneRenderer::gpuMeshOf(const std::shared_ptr<const Mesh>& mesh) {
    auto& gpu = meshes_[mesh.get()];
    if (!gpu) {
        gpu = std::make_unique<GpuMesh>();
        gpu->mesh = mesh;
        gpu->indexCount = static_cast<GLsizei>(mesh->indices.size());
        glBindVertexArray(0);
        glBindBuffer(GL_ARRAY_BUFFER, gpu->vertices.get());
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh->vertices.size() * sizeof(Vertex)), mesh->vertices.data(),
                     GL_STATIC_DRAW);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, gpu->indices.get());
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh->indices.size() * sizeof(std::uint32_t)),
                     mesh->indices.data(), GL_STATIC_DRAW);
    }
    return *gpu;
}

SceneRenderer::Batch& SceneRenderer::batchFor(const std::shared_ptr<const Mesh>& mesh, MeshRenderer& r, Log& log) {
    for (auto& b : batches_)
        if (b->mesh->mesh == mesh && b->emissive == r.material.emissive && b->texture == r.material.texture) return *b;
    auto batch = std::make_unique<Batch>();
    batch->mesh = &gpuMeshOf(mesh);
    if (mesh->coarse && !mesh->coarse->indices.empty()) {
        batch->coarse = &gpuMeshOf(mesh->coarse);
        if (const auto& tiny = mesh->coarse->coarse; tiny && !tiny->indices.empty()) batch->tiny = &gpuMeshOf(tiny);
    }
    batch->texture = r.material.texture;
    batch->emissive = r.material.emissive;
    batch->textureId = textures_.get(r.material.texture, log);
    const MeshFilter* filter = r.filter();
    batch->solid = filter && filter->primitive == PrimitiveType::Box && mesh == sharedPrimitive({PrimitiveType::Box, filter->size});
    // Shadows are dark outlines on the ground, where the coarse mesh's few facets cannot be told apart.
    for (InstanceList* list : {&batch->standing, &batch->floor})
        bindMeshLayout(list->array.get(), *batch->mesh, list->buffer.get());
    for (InstanceList* list : {&batch->small, &batch->shadows})
        bindMeshLayout(list->array.get(), batch->coarse ? *batch->coarse : *batch->mesh, list->buffer.get());
    if (batch->tiny)
        for (InstanceList* list : {&batch->distant, &batch->tinyShadows})
            bindMeshLayout(list->array.get(), *batch->tiny, list->buffer.get());
    batches_.push_back(std::move(batch));
    return *batches_.back();
}

void SceneRenderer::rebuildBatches(const GraphicsWorld& world, Log& log) {
    for (auto& b : batches_) b->members.clear(), b->transforms.clear(), b->characters.clear();
    meshless_.clear();
    detail_.clear();
    std::unordered_map<const Transform*, const GroundShadow*> shadowOf;
    for (const GroundShadow* s : world.groundShadows()) shadowOf.emplace(&s->transform(), s);
    auto casterOf = [&](const MeshRenderer& r) -> const GroundShadow* {
        if (shadowOf.empty()) return nullptr;
        for (const Transform* t = &r.transform(); t; t = t->parent())
            if (auto it = shadowOf.find(t); it != shadowOf.end()) return it->second;
        return nullptr;
    };
    for (MeshRenderer* r : world.meshRenderers()) {
        const MeshFilter* f = r->filter();
        const std::shared_ptr<const Mesh>* mesh = f ? &f->mesh() : nullptr;
        if (!mesh || !*mesh || (*mesh)->indices.empty()) {
            meshless_.push_back(r);
        } else {
            Batch& b = batchFor(*mesh, *r, log);
            b.members.push_back(r);
            b.transforms.push_back(&r->transform());
            const GroundShadow* caster = casterOf(*r);
            b.characters.push_back(caster ? detail_.add(*caster, *r, **mesh) : CharacterDetail::none);
        }
    }
    if (releaseUnused_) {
        releaseUnused_ = false;
        std::erase_if(batches_, [](const auto& b) { return b->members.empty(); });
        std::erase_if(meshes_, [&](const auto& entry) {
            return std::none_of(batches_.begin(), batches_.end(),
                                [&](const auto& b) {
                                    const GpuMesh* m = entry.second.get();
                                    return b->mesh == m || b->coarse == m || b->tiny == m;
                                });
        });
    }
    batchedVersion_ = world.meshRendererVersion();
}

bool SceneRenderer::fillInstances(Batch& b, const FrameView& view, const std::array<Vec4, 6>& frustum, const Lighting& light,
                                  bool checkMeshes) {
    b.unsorted.clear();
    b.standingOrder.clear();
    b.smallOrder.clear();
    b.distantOrder.clear();
    b.floorOrder.clear();
    b.shadows.instances.clear();
    b.tinyShadows.instances.clear();
    const bool shadows = shadowQuality_ == ShadowQuality::High && light.towardsSun.y > 0;
    const Bounds& bounds = b.mesh->mesh->bounds;
    const Vec3 centre = bounds.center(), half = bounds.size() * 0.5f;
    // Round meshes are turned about their Y axis, so their half width is their own radius.
    const float radius = glm::length(half), roundRadius = half.x;
    const Vec4 depthRow = viewDepthRow(view.viewProjection);
    for (std::size_t i = 0; i < b.members.size(); ++i) {
        const Material& m = b.members[i]->material;
        if (m.emissive != b.emissive || m.texture != b.texture) return false;
        if (checkMeshes) {
            const MeshFilter* f = b.members[i]->filter();
            if (!f || f->mesh() != b.mesh->mesh) return false;
        }
        const Mat4& model = b.transforms[i]->localToWorldMatrix();
        const float scale = largestScale(model);
        const CharacterDetail::Character* character = b.characters[i] == CharacterDetail::none ? nullptr : &detail_[b.characters[i]];
        const GroundShadow* caster = character ? character->shadow : nullptr;
        if (shadows && caster && !b.emissive && character->level == DetailLevel::Near && character->shadowShown &&
            caster->hasGround()) {
            const Vec3 normal = caster->groundNormal();
            const Mat4 flat = flattening(light.towardsSun, caster->groundPoint() + normal * shadowLift, normal) * model;
            const Vec4 flatCentre = flat * Vec4(centre, 1);
            if (sphereVisible(frustum, Vec3(flatCentre), radius * scale * 2) && !occlusion_.hides(flat, bounds)) {
                const float flatDepth = glm::dot(depthRow, flatCentre);
                const bool tiny = b.tiny && flatDepth > 0 &&
                                  roundRadius * largestScale(flat) * view.focalPixels < tinyPartBelowPixels * flatDepth;
                (tiny ? b.tinyShadows : b.shadows).instances.push_back({flat, {0, 0, 0, caster->opacity()}, {}});
            }
        }
        const Vec4 worldCentre = model * Vec4(centre, 1);
        if (!sphereVisible(frustum, Vec3(worldCentre), radius * scale) || occlusion_.hides(model, bounds)) continue;
        const auto index = static_cast<std::uint32_t>(b.unsorted.size());
        const Vec3 extent = worldHalfExtent(model, half);
        const float depth = glm::dot(depthRow, worldCentre);
        if (liesFlat(extent))
            b.floorOrder.emplace_back(-(worldCentre.y + extent.y), index);
        else if (b.tiny && depth > 0 && roundRadius * scale * view.focalPixels < tinyPartBelowPixels * depth)
            b.distantOrder.emplace_back(depth, index);
        else if (b.coarse && depth > 0 && radius * scale * view.focalPixels < coarseBelowPixels * depth)
            b.smallOrder.emplace_back(depth, index);
        else
            b.standingOrder.emplace_back(depth, index);
        b.unsorted.push_back({model, m.color, {m.textureScale.x, m.textureScale.y, m.textureOffset.x, m.textureOffset.y}});
    }
    // The software renderer skips shading a block of pixels whose depth test fails, so what lies behind or
    // under something already drawn costs little: standing things nearest first, and the floor's layers after
    // them from the top down, so a pavement hides the ground below it before the ground is drawn.
    auto sortInto = [&](std::vector<std::pair<float, std::uint32_t>>& order, InstanceList& list) {
        std::sort(order.begin(), order.end());
        list.instances.clear();
        for (const auto& entry : order) list.instances.push_back(b.unsorted[entry.second]);
        return order.empty() ? std::numeric_limits<float>::max() : order.front().first;
    };
    b.nearest = std::min({sortInto(b.standingOrder, b.standing), sortInto(b.smallOrder, b.small),
                          sortInto(b.distantOrder, b.distant)});
    sortInto(b.floorOrder, b.floor);
    b.floorBottom = b.floorOrder.empty() ? 0 : -b.floorOrder.back().first;
    return true;
}

bool SceneRenderer::drawInstances(InstanceList& list, const GpuMesh* mesh) {
    if (list.instances.empty()) return false;
    list.draw(*mesh);
    trianglesSent_ += static_cast<std::size_t>(mesh->indexCount / 3) * list.instances.size();
    return true;
}

void SceneRenderer::offerOccluders(const FrameView& view, const std::array<Vec4, 6>& frustum) {
    if (!occlusion_.enabled()) return;
    const Vec4 depthRow = viewDepthRow(view.viewProjection);
    const auto offer = [&](const Mat4& model, const Bounds& bounds, const Vec3& worldCentre, const Vec3& extent) {
        // A slab on the ground has nothing under it to hide, yet would cover half the screen.
        if (liesFlat(extent)) return;
        const float radius = glm::length(extent), depth = glm::dot(depthRow, Vec4(worldCentre, 1));
        if (depth <= 0 || !sphereVisible(frustum, worldCentre, radius)) return;
        occlusion_.offer(model, bounds, radius * view.focalPixels / depth);
    };
    // A tall facade is drawn as boxes stacked one on the next, which follow each other in their batch. Each alone
    // wholly covers none of the buffer's cells along the seams, so a run of them is offered as the box they make.
    static const Bounds unitBox{Vec3(-0.5f), Vec3(0.5f)};
    for (const auto& b : batches_) {
        if (!b->solid) continue;
        const Bounds& bounds = b->mesh->mesh->bounds;
        const Vec3 centre = bounds.center(), half = bounds.size() * 0.5f;
        StackedColumn column;
        const auto offerColumn = [&] {
            if (column.boxes == 1) {
                offer(column.lowest, bounds, column.lowestCentre, column.lowestExtent);
            } else if (column.boxes > 1) {
                const Vec3 middle = (column.min + column.max) * 0.5f, size = column.max - column.min;
                offer(glm::scale(glm::translate(Mat4(1.0f), middle), size), unitBox, middle, size * 0.5f);
            }
        };
        // A member whose mesh changed since the batches were built makes the fill rebuild them and start again.
        for (const Transform* t : b->transforms) {
            const Mat4& model = t->localToWorldMatrix();
            const Vec3 extent = worldHalfExtent(model, half), worldCentre = Vec3(model * Vec4(centre, 1));
            if (column.stack(model, worldCentre, extent)) continue;
            offerColumn();
            if (!column.start(model, worldCentre, extent)) offer(model, bounds, worldCentre, extent);
        }
        offerColumn();
    }
}

void SceneRenderer::drawMeshes(const GraphicsWorld& world, const FrameView& view, const Lighting& light, Log& log) {
    if (world.meshRendererVersion() != batchedVersion_) rebuildBatches(world, log);
    const std::array<Vec4, 6> frustum = frustumPlanes(view.viewProjection);
    // While no filter's mesh was set or a filter destroyed, every member still draws the mesh it was batched with.
    const bool checkMeshes = MeshFilter::meshChanges() != checkedMeshChanges_;
    auto fillAll = [&] {
        occlusion_.begin(view.viewProjection);
        offerOccluders(view, frustum);
        occlusion_.layOccluders();
        detail_.update(view.viewProjection, view.focalPixels, light.fog ? light.fogEnd : std::numeric_limits<float>::max());
        bool fits = true;
        for (auto& b : batches_) fits = fillInstances(*b, view, frustum, light, checkMeshes) && fits;
        for (MeshRenderer* r : meshless_)
            if (const MeshFilter* f = r->filter(); f && f->mesh() && !f->mesh()->indices.empty()) fits = false;
        return fits;
    };
    if (!fillAll()) {
        rebuildBatches(world, log);
        fillAll();
    }
    checkedMeshChanges_ = MeshFilter::meshChanges();

    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    glDepthMask(GL_TRUE);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glFrontFace(GL_CCW);
    for (const gl::ShaderProgram& program : meshShaders_) {
        setCommonUniforms(program, view, light);
        setVec3(program.uniform("uTowardsSun"), light.towardsSun);
        setVec3(program.uniform("uSun"), light.sun);
        setVec3(program.uniform("uAmbient"), light.ambient);
        glUniform1i(program.uniform("uTexture"), 0);
    }
    glActiveTexture(GL_TEXTURE0);
    meshDrawCalls_ = 0;
    trianglesSent_ = 0;
    auto drawAll = [&](std::vector<Batch*>& order, InstanceList Batch::*list, auto drawnBefore) {
        const bool standing = list == &Batch::standing;
        order.clear();
        for (auto& b : batches_)
            if (!((*b).*list).instances.empty() || (standing && (!b->small.instances.empty() || !b->distant.instances.empty())))
                order.push_back(b.get());
        std::sort(order.begin(), order.end(), drawnBefore);
        for (Batch* b : order) {
            const gl::ShaderProgram& program = meshShaders_[b->texture.empty() ? 0 : 1];
            program.use();
            glUniform1i(program.uniform("uEmissive"), b->emissive ? 1 : 0);
            glBindTexture(GL_TEXTURE_2D, b->textureId);
            meshDrawCalls_ += drawInstances(b->*list, b->mesh);
            if (standing) meshDrawCalls_ += drawInstances(b->small, b->coarse) + drawInstances(b->distant, b->tiny);
        }
    };
    drawAll(drawOrder_, &Batch::standing, [](const Batch* x, const Batch* y) { return x->nearest < y->nearest; });
    // Batches of slabs go by their lowest slab, highest first: the batch holding the ground comes after the
    // pavements and streets lying on it, whatever roofs it holds too, so the ground is shaded only where it shows.
    drawAll(drawOrder_, &Batch::floor, [](const Batch* x, const Batch* y) { return x->floorBottom > y->floorBottom; });
    glDisable(GL_CULL_FACE);
}

void SceneRenderer::drawShadows(const FrameView& view, const Lighting& light) {
    beginShadowPass();
    // Flattened along the sun, a closed mesh covers its shadow twice: the faces towards the sun keep their winding
    // seen from the sun's side of the ground, the others turn round. Culling the back faces leaves one cover, and
    // half the triangles to set up and rasterise.
    glEnable(GL_CULL_FACE);
    setCommonUniforms(shadowShader_, view, light);
    for (auto& b : batches_) {
        drawInstances(b->shadows, b->coarse ? b->coarse : b->mesh);
        drawInstances(b->tinyShadows, b->tiny);
    }
    glDisable(GL_CULL_FACE);
    endShadowPass();
}

void SceneRenderer::drawBlobs(const GraphicsWorld& world, const FrameView& view, const Lighting& light) {
    // Beside a flattened shape the blob only darkens the ground where the feet or wheels touch it.
    const bool contactOnly = shadowQuality_ == ShadowQuality::High && light.towardsSun.y > 0;
    blobs_.clear();
    for (const GroundShadow* s : world.groundShadows()) {
        if (!s->hasGround()) continue;
        const CharacterDetail::Character* character = detail_.find(*s);
        if (character && !character->shadowShown) continue;
        // A character far off has no flattened shadow, so its blob is the whole shadow.
        const bool contact = contactOnly && (!character || character->level == DetailLevel::Near);
        const float size = contact ? 0.75f : 1.0f, opacity = contact ? 0.6f : 1.0f;
        blobs_.push_back({s->groundPoint() + s->groundNormal() * shadowLift, s->radius * size, s->groundNormal(),
                          s->opacity() * opacity});
    }
    if (blobs_.empty()) return;
    glBindBuffer(GL_ARRAY_BUFFER, blobBuffer_.get());
    gl::uploadGrowing(GL_ARRAY_BUFFER, blobCapacity_, blobs_.data(), blobs_.size() * sizeof(BlobInstance));
    beginShadowPass();
    setCommonUniforms(blobShader_, view, light);
    glBindVertexArray(blobArray_.get());
    glDrawArraysInstanced(GL_TRIANGLE_STRIP, 0, 4, static_cast<GLsizei>(blobs_.size()));
    endShadowPass();
}

void SceneRenderer::drawParticles(const GraphicsWorld& world, const FrameView& view, const Lighting& light) {
    particles_.clear();
    for (const ParticleSystem* ps : world.particleSystems())
        for (const Particle& p : ps->particles()) {
            Color c = p.color;
            c.a *= std::clamp(1.0f - p.age / std::max(p.lifetime, 1e-6f), 0.0f, 1.0f);
            particles_.push_back({p.position, p.size, c});
        }
    if (particles_.empty()) return;
    glBindBuffer(GL_ARRAY_BUFFER, particleBuffer_.get());
    gl::uploadGrowing(GL_ARRAY_BUFFER, particleCapacity_, particles_.data(), particles_.size() * sizeof(ParticleInstance));
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_FALSE);
    setCommonUniforms(particleShader_, view, light);
    setVec3(particleShader_.uniform("uRight"), view.right);
    setVec3(particleShader_.uniform("uUp"), view.up);
    glBindVertexArray(particleArray_.get());
    glDrawArraysInstanced(GL_TRIANGLE_STRIP, 0, 4, static_cast<GLsizei>(particles_.size()));
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
}

void SceneRenderer::drawLines(const GraphicsWorld& world, const FrameView& view, const Lighting& light, Log& log) {
    lineVertices_.clear();
    lineDraws_.clear();
    for (const LineRenderer* line : world.lineRenderers()) {
        const int n = line->positionCount();
        if (n < 2) continue;
        float total = 0;
        for (int i = 1; i < n; ++i) total += glm::distance(line->worldPosition(i - 1), line->worldPosition(i));
        const Material& m = line->material;
        const auto first = static_cast<GLint>(lineVertices_.size());
        float along = 0;
        Vec3 previousLeft{}, previousRight{};
        float previousU = 0;
        for (int i = 0; i < n; ++i) {
            const Vec3 p = line->worldPosition(i);
            if (i > 0) along += glm::distance(line->worldPosition(i - 1), p);
            const Vec3 tangent = line->worldPosition(std::min(i + 1, n - 1)) - line->worldPosition(std::max(i - 1, 0));
            Vec3 side = glm::cross(tangent, view.position - p);
            side = glm::length(side) > 1e-6f ? glm::normalize(side) : view.right;
            side *= line->width * 0.5f;
            const Vec3 left = p - side, right = p + side;
            const float u = (total > 0 ? along / total : 0) * m.textureScale.x + m.textureOffset.x;
            if (i > 0) {
                const float v0 = m.textureOffset.y, v1 = m.textureScale.y + m.textureOffset.y;
                const LineVertex quad[6] = {{previousLeft, {previousU, v0}, m.color}, {previousRight, {previousU, v1}, m.color},
                                            {right, {u, v1}, m.color},              {previousLeft, {previousU, v0}, m.color},
                                            {right, {u, v1}, m.color},              {left, {u, v0}, m.color}};
                lineVertices_.insert(lineVertices_.end(), std::begin(quad), std::end(quad));
            }
            previousLeft = left, previousRight = right, previousU = u;
        }
        lineDraws_.push_back({first, static_cast<GLsizei>(lineVertices_.size()) - first, textures_.get(m.texture, log)});
    }
    if (lineDraws_.empty()) return;
    glBindBuffer(GL_ARRAY_BUFFER, lineBuffer_.get());
    gl::uploadGrowing(GL_ARRAY_BUFFER, lineCapacity_, lineVertices_.data(), lineVertices_.size() * sizeof(LineVertex));
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_FALSE);
    setCommonUniforms(lineShader_, view, light);
    glUniform1i(lineShader_.uniform("uTexture"), 0);
    glActiveTexture(GL_TEXTURE0);
    glBindVertexArray(lineArray_.get());
    for (const LineDraw& d : lineDraws_) {
        glBindTexture(GL_TEXTURE_2D, d.texture);
        glDrawArrays(GL_TRIANGLES, d.first, d.count);
    }
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
}

}  // namespace engine
