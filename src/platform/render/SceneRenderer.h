#pragma once
// The 3D part of a frame: the sky, the meshes in instanced batches, particles as billboards, and lines.
#include <array>
#include <memory>
#include <unordered_map>
#include <vector>

#include "platform/core/Math.h"
#include "platform/graphics/GroundShadow.h"
#include "platform/graphics/Mesh.h"
#include "platform/render/CharacterDetail.h"
#include "platform/render/Gl.h"
#include "platform/render/Occlusion.h"

namespace engine {

class GraphicsWorld;
class Log;
class MeshRenderer;
class TextureLibrary;

struct FrameView {
    Mat4 viewProjection;
    Vec3 position, right, up;
    float focalPixels = 1;  // pixels covered by one metre at one metre's depth: half the screen height / tan(fov / 2)
};

struct Lighting {
    Vec3 towardsSun{0, 1, 0};
    Vec3 sun{0, 0, 0};  // colour times intensity; black without a sun
    Vec3 ambient, sky, horizon, fogColor;
    bool fog = false;
    float fogStart = 0, fogEnd = 1;
};

class SceneRenderer {
public:
    explicit SceneRenderer(TextureLibrary& textures);
    ~SceneRenderer();

    void draw(const GraphicsWorld& world, const FrameView& view, const Lighting& light, Log& log);
    // After a scene change, batches and meshes nothing uses any more are freed at the next rebuild.
    void releaseUnused() { releaseUnused_ = true; }
    // Draw calls of the last frame's meshes: one per batch of mesh, texture and emissiveness, and one more each
    // for a batch's flat slabs on the ground and for its round meshes drawn coarse while small on screen.
    int meshDrawCalls() const { return meshDrawCalls_; }
    // Triangles sent in the last frame for the meshes and their flattened shadows.
    std::size_t trianglesSent() const { return trianglesSent_; }
    void setShadowQuality(ShadowQuality quality) { shadowQuality_ = quality; }
    // Skipping meshes hidden behind the nearest big boxes (on unless turned off); the picture is the same.
    void setOcclusionCulling(bool on) { occlusion_.setEnabled(on); }
    // Meshes and shadows in view that the last frame skipped as hidden.
    int occludedMeshes() const { return occlusion_.hiddenCount(); }

private:
    struct GpuMesh;
    struct InstanceList;
    struct Batch;
    struct Instance {
        Mat4 model;
        Color color;
        Vec4 uvTransform;  // scale xy, offset zw
    };
    struct ParticleInstance {
        Vec3 position;
        float size;
        Color color;
    };
    struct LineVertex {
        Vec3 position;
        Vec2 uv;
        Color color;
    };
    struct BlobInstance {
        Vec3 position;
        float radius;
        Vec3 normal;
        float opacity;
    };
    struct LineDraw {
        GLint first;
        GLsizei count;
        GLuint texture;
    };

    void setCommonUniforms(const gl::ShaderProgram& program, const FrameView& view, const Lighting& light) const;
    void drawSky(const FrameView& view, const Lighting& light);
    void drawMeshes(const GraphicsWorld& world, const FrameView& view, const Lighting& light, Log& log);
    // The ground shadows: each caster's meshes flattened onto its ground along the sun, then soft blobs; a
    // stencil mark keeps overlapping shadows from darkening a pixel twice.
    void drawShadows(const FrameView& view, const Lighting& light);
    void drawBlobs(const GraphicsWorld& world, const FrameView& view, const Lighting& light);
    void drawParticles(const GraphicsWorld& world, const FrameView& view, const Lighting& light);
    void drawLines(const GraphicsWorld& world, const FrameView& view, const Lighting& light, Log& log);
    void rebuildBatches(const GraphicsWorld& world, Log& log);
    // The vertex array of one mesh drawn once per entry of an instance buffer (meshes and their shadows).
    static void bindMeshLayout(GLuint array, const GpuMesh& mesh, GLuint instances);
    GpuMesh& gpuMeshOf(const std::shared_ptr<const Mesh>& mesh);
    Batch& batchFor(const std::shared_ptr<const Mesh>& mesh, MeshRenderer& renderer, Log& log);
    // Lists the members inside the view in drawing order; false when one no longer belongs in the batch (its
    // material kind changed, or, looked at only with `checkMeshes`, its mesh).
    bool fillInstances(Batch& batch, const FrameView& view, const std::array<Vec4, 6>& frustum, const Lighting& light,
                       bool checkMeshes);
    // Draws the list's instances of `mesh`, if it has any (then true).
    bool drawInstances(InstanceList& list, const GpuMesh* mesh);
    // Offers the solid boxes standing in view to the occlusion culler, which keeps the biggest on screen.
    void offerOccluders(const FrameView& view, const std::array<Vec4, 6>& frustum);

    TextureLibrary& textures_;
    gl::ShaderProgram skyShader_;
    std::array<gl::ShaderProgram, 2> meshShaders_;  // untextured, textured
    gl::ShaderProgram shadowShader_, blobShader_, particleShader_, lineShader_;
    gl::VertexArray emptyArray_;
    std::unordered_map<const Mesh*, std::unique_ptr<GpuMesh>> meshes_;
    std::vector<std::unique_ptr<Batch>> batches_;
    std::vector<Batch*> drawOrder_;  // this frame's batches with something to draw, in drawing order
    std::vector<MeshRenderer*> meshless_;  // renderers whose filter has no mesh yet
    std::uint64_t batchedVersion_ = ~0ull;
    std::uint64_t checkedMeshChanges_ = ~0ull;  // MeshFilter::meshChanges() when the members' meshes were last checked
    bool releaseUnused_ = false;
    int meshDrawCalls_ = 0;
    std::size_t trianglesSent_ = 0;
    CharacterDetail detail_;
    ShadowQuality shadowQuality_ = ShadowQuality::High;
    OcclusionCuller occlusion_;

    gl::VertexArray blobArray_;
    gl::Buffer blobBuffer_;
    std::size_t blobCapacity_ = 0;
    std::vector<BlobInstance> blobs_;

    gl::VertexArray particleArray_;
    gl::Buffer particleBuffer_;
    std::size_t particleCapacity_ = 0;
    std::vector<ParticleInstance> particles_;

    gl::VertexArray lineArray_;
    gl::Buffer lineBuffer_;
    std::size_t lineCapacity_ = 0;
    std::vector<LineVertex> lineVertices_;
    std::vector<LineDraw> lineDraws_;
};

}  // namespace engine
