#pragma once
#include <cstdint>
#include <vector>

#include "platform/core/Engine.h"

namespace engine {

class Canvas;
class GroundShadow;
class Light;
class LineRenderer;
class MeshRenderer;
class ParticleSystem;
class PostProcessVolume;
class RenderSettings;

// What there is to draw: every enabled renderer, canvas, light, particle system and post-processing volume of the
// live scenes, in the order they were enabled. Graphics components register here while enabled; the
// renderer reads the lists each frame.
class GraphicsWorld : public EngineSystem {
public:
    const std::vector<MeshRenderer*>& meshRenderers() const { return meshRenderers_; }
    const std::vector<LineRenderer*>& lineRenderers() const { return lineRenderers_; }
    const std::vector<ParticleSystem*>& particleSystems() const { return particleSystems_; }
    const std::vector<GroundShadow*>& groundShadows() const { return groundShadows_; }
    const std::vector<Canvas*>& canvases() const { return canvases_; }
    // Changes whenever a mesh renderer or a ground shadow is added or removed, so batches know when to rebuild.
    std::uint64_t meshRendererVersion() const { return meshRendererVersion_; }

    // The first enabled light and render settings, or null.
    const Light* sun() const { return lights_.empty() ? nullptr : lights_.front(); }
    const RenderSettings* settings() const { return settings_.empty() ? nullptr : settings_.front(); }
    // The strongest motion blur asked for by an enabled volume, 0 to 1.
    float motionBlur() const;

    // Whether a renderer draws the ground shadows. Without one (headless, or shadows off) they are not placed.
    bool groundShadowsDrawn() const { return groundShadowsDrawn_; }
    void setGroundShadowsDrawn(bool drawn) { groundShadowsDrawn_ = drawn; }

    void add(MeshRenderer& r);
    void remove(MeshRenderer& r);
    void add(LineRenderer& r) { lineRenderers_.push_back(&r); }
    void remove(LineRenderer& r) { std::erase(lineRenderers_, &r); }
    void add(ParticleSystem& p) { particleSystems_.push_back(&p); }
    void remove(ParticleSystem& p) { std::erase(particleSystems_, &p); }
    void add(GroundShadow& s) { groundShadows_.push_back(&s), ++meshRendererVersion_; }
    void remove(GroundShadow& s) { std::erase(groundShadows_, &s), ++meshRendererVersion_; }
    void add(Canvas& c) { canvases_.push_back(&c); }
    void remove(Canvas& c) { std::erase(canvases_, &c); }
    void add(Light& l) { lights_.push_back(&l); }
    void remove(Light& l) { std::erase(lights_, &l); }
    void add(RenderSettings& s) { settings_.push_back(&s); }
    void remove(RenderSettings& s) { std::erase(settings_, &s); }
    void add(PostProcessVolume& v) { volumes_.push_back(&v); }
    void remove(PostProcessVolume& v) { std::erase(volumes_, &v); }

private:
    std::vector<MeshRenderer*> meshRenderers_;
    std::vector<LineRenderer*> lineRenderers_;
    std::vector<ParticleSystem*> particleSystems_;
    std::vector<GroundShadow*> groundShadows_;
    std::vector<Canvas*> canvases_;
    std::vector<Light*> lights_;
    std::vector<RenderSettings*> settings_;
    std::vector<PostProcessVolume*> volumes_;
    std::uint64_t meshRendererVersion_ = 0;
    bool groundShadowsDrawn_ = false;
};

// Adds the graphics world to an engine that has none yet. Call before loading scenes with graphics.
GraphicsWorld& addGraphicsWorld(Engine& engine);

}  // namespace engine
