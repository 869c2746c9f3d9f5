// Graphics components as scene data and as state: what the graphics world lists, particles and lines.
#include <gtest/gtest.h>

#include "platform/graphics/GraphicsWorld.h"
#include "platform/graphics/Light.h"
#include "platform/graphics/LineRenderer.h"
#include "platform/graphics/MeshFilter.h"
#include "platform/graphics/MeshRenderer.h"
#include "platform/graphics/ParticleSystem.h"
#include "platform/graphics/PostProcessVolume.h"
#include "platform/graphics/RenderSettings.h"
#include "support/Probe.h"

using namespace test;

namespace {

// A test engine with a graphics world. The world is added by a member initializer, so it is there
// before any scene is loaded and its components look for it.
struct GraphicsEngine : TestEngine {
    GraphicsWorld& world = addGraphicsWorld(*this);
    // Builds the whole scene before activating it. If buildScene throws, the scene is destroyed
    // here and the engine never sees it, which the load error test relies on.
    void load(const char* text) {
        auto scene = std::make_unique<Scene>(*this, "test");
        SceneLoader(*this).buildScene(json::parse(text), "test.json", *scene);
        activateScene(std::move(scene));
    }
};

TEST(GraphicsData, LoadsComponentsAndListsTheEnabledOnes) {
    GraphicsEngine e;
    e.load(R"({"objects": [
      {"name": "Sun", "transform": {"rotation": [50, 30, 0]}, "components": [
        {"type": "Light", "color": [1, 0.9, 0.8], "intensity": 1.5}]},
      {"name": "Air", "components": [{"type": "RenderSettings", "fogEnd": 300, "ambientColor": "#334455"},
        {"type": "PostProcessVolume", "weight": 0.5, "motionBlur": {"enabled": true, "intensity": 0.8}}]},
      {"name": "Crate", "transform": {"scale": [2, 3, 4]}, "components": [
        {"type": "MeshFilter", "primitive": "Box"},
        {"type": "MeshRenderer", "material": {"color": [1, 0, 0], "texture": "facade", "textureScale": [4, 8],
          "emissive": true}}]},
      {"name": "Ball", "active": false, "components": [
        {"type": "MeshFilter", "primitive": "Sphere", "radius": 2}, {"type": "MeshRenderer"}]},
      {"name": "Shard", "components": [{"type": "MeshFilter", "mesh": "Triangle"}, {"type": "MeshRenderer"}]}
    ]})");
    // The crate and the shard, in scene order; the checks below index the list by that order.
    ASSERT_EQ(e.world.meshRenderers().size(), 2u) << "the inactive ball is not listed";
    MeshRenderer& crate = *e.world.meshRenderers()[0];
    EXPECT_EQ(crate.material.color, (Color{1, 0, 0, 1}));
    EXPECT_EQ(crate.material.texture, "facade");
    EXPECT_EQ(crate.material.textureScale, Vec2(4, 8));
    EXPECT_TRUE(crate.material.emissive);
    ASSERT_TRUE(crate.filter());
    // Compares pointers: a filter loaded with nothing but "Box" has to end up with the same shape
    // values as a default one to share its mesh.
    EXPECT_EQ(crate.filter()->mesh(), sharedPrimitive({PrimitiveType::Box}));
    EXPECT_EQ(e.world.meshRenderers()[1]->filter()->mesh()->vertices.size(), 3u);

    ASSERT_TRUE(e.world.sun());
    EXPECT_FLOAT_EQ(e.world.sun()->intensity, 1.5f);
    ASSERT_TRUE(e.world.settings());
    EXPECT_FLOAT_EQ(e.world.settings()->fogEnd, 300);
    // Volume weight times intensity: 0.5 * 0.8 = 0.4.
    EXPECT_FLOAT_EQ(e.world.motionBlur(), 0.4f);

    // One renderer leaves and another joins, so the count is 2 again at the end. Only the version
    // shows that the list has changed.
    const auto version = e.world.meshRendererVersion();
    e.find("Crate")->setActive(false);
    EXPECT_EQ(e.world.meshRenderers().size(), 1u);
    e.activeScene().findByName("Ball")->setActive(true);
    EXPECT_EQ(e.world.meshRenderers().size(), 2u);
    EXPECT_NE(e.world.meshRendererVersion(), version);
    // The ball joined last, so it comes after the shard. Its radius of 2 in the bounds shows that
    // it is the ball.
    EXPECT_FLOAT_EQ(e.world.meshRenderers()[1]->filter()->mesh()->bounds.max.x, 2);
    e.find("Air")->getComponent<PostProcessVolume>()->setEnabled(false);
    EXPECT_FLOAT_EQ(e.world.motionBlur(), 0);
}

TEST(GraphicsData, AMissingMeshAssetIsALoadError) {
    GraphicsEngine e;
    try {
        e.load(R"({"objects": [{"name": "X", "components": [{"type": "MeshFilter", "mesh": "Nowhere"}]}]})");
        ADD_FAILURE() << "loaded";
    } catch (const LoadError& err) {
        // The message has to name the component type and the field, so that whoever edits the
        // scene can find the entry.
        EXPECT_NE(std::string(err.what()).find("MeshFilter.mesh"), std::string::npos) << err.what();
    }
}

// Needs no engine, since the volume works out its values from its own fields. findMotionBlur
// returns null until the effect is enabled, so it may be dereferenced only after that line.
TEST(GraphicsData, AProfileWithoutMotionBlurHasNone) {
    PostProcessVolume v;
    EXPECT_EQ(v.findMotionBlur(), nullptr);
    v.motionBlur.enabled = true;
    v.findMotionBlur()->intensity = 3;
    EXPECT_FLOAT_EQ(v.motionBlurAmount(), 1) << "clamped";
}

// An engine whose scene holds one particle system at (0, 5, 0). The GraphicsEngine base is built
// before `ps` is bound, so makeSystem can already load a scene. `ps` refers to a component owned
// by that scene and must not be used once its object is destroyed.
struct Emitter : GraphicsEngine {
    ParticleSystem& ps;
    explicit Emitter(const char* fields = "")
        : ps(*makeSystem(fields)) {}
    // `fields` is spliced in right after the type, so it has to be empty or start with a comma.
    ParticleSystem* makeSystem(const char* fields) {
        load((std::string(R"({"objects": [{"name": "E", "transform": {"position": [0, 5, 0]},
            "components": [{"type": "ParticleSystem")") + fields + "}]}]}").c_str());
        return find("E")->getComponent<ParticleSystem>();
    }
};

TEST(ParticleSystem, EmitsAtItsRateAndExpiresParticles) {
    Emitter e(R"(, "emissionRate": 30, "startLifetime": 0.5, "startSpeed": 2)");
    EXPECT_TRUE(e.ps.isPlaying());
    e.frames(15);  // 0.25 s
    // 30 per second for 0.25 s is 7.5, and only whole particles are emitted.
    EXPECT_EQ(e.ps.particleCount(), 7);
    e.frames(45);  // 1 s in all: half a second's worth alive
    EXPECT_EQ(e.ps.particleCount(), 15);
    EXPECT_EQ(e.world.particleSystems().size(), 1u);
    for (const Particle& p : e.ps.particles()) {
        EXPECT_LT(p.age, 0.5f);
        // Without gravity a particle flies straight out from the emitter, so its distance is its
        // speed of 2 times its age.
        EXPECT_NEAR(glm::length(p.position - Vec3(0, 5, 0)), 2 * p.age, 1e-3);
    }
    e.ps.stop();
    EXPECT_FALSE(e.ps.isPlaying());
    // One frame more than the lifetime of 0.5 s, which is 30 frames, so even a particle born just
    // before stop has expired.
    e.frames(31);
    EXPECT_EQ(e.ps.particleCount(), 0) << "no new particles after stop; the old ones lived out";
}

TEST(ParticleSystem, EmitsOnDemandUpToItsLimit) {
    // The long lifetime keeps particles from expiring, so the counts below change only through
    // emit and clear.
    Emitter e(R"(, "playOnAwake": false, "maxParticles": 5, "startLifetime": 10)");
    e.frames(10);
    EXPECT_FALSE(e.ps.isPlaying());
    EXPECT_EQ(e.ps.particleCount(), 0);
    e.ps.emit(3);
    EXPECT_EQ(e.ps.particleCount(), 3);
    // 3 + 10 would be 13; the limit of 5 cuts the burst short and does not drop older particles to
    // make room for all of it.
    e.ps.emit(10);
    EXPECT_EQ(e.ps.particleCount(), 5);
    e.ps.clear();
    EXPECT_EQ(e.ps.particleCount(), 0);
}

TEST(ParticleSystem, StopsEmittingAfterItsDurationUnlessLooping) {
    Emitter once(R"(, "looping": false, "duration": 0.5, "emissionRate": 20, "startLifetime": 5)");
    once.frames(60);
    EXPECT_FALSE(once.ps.isPlaying());
    // 20 per second for the 0.5 s duration, although a full second has run. With a 5 s lifetime
    // all ten are still alive, so isPlaying tells about emission and not about living particles.
    EXPECT_EQ(once.ps.particleCount(), 10);
    once.ps.play();
    EXPECT_TRUE(once.ps.isPlaying());
    Emitter looping(R"(, "duration": 0.5, "emissionRate": 20, "startLifetime": 5)");
    looping.frames(60);
    EXPECT_TRUE(looping.ps.isPlaying());
    // Looping carries emission past the 0.5 s duration: 20 per second for the whole second.
    EXPECT_EQ(looping.ps.particleCount(), 20);
}

TEST(ParticleSystem, AOneShotEffectRemovesItsObjectWhenItsLastParticleIsGone) {
    Emitter e(R"(, "looping": false, "duration": 0.1, "emissionRate": 100, "startLifetime": 0.5, "destroyWhenDone": true)");
    // Emission ends at 0.1 s and particles live 0.5 s, so the last one goes at about 0.6 s, or
    // frame 36. Frame 30 is before that and frame 40 after it.
    e.frames(30);
    ASSERT_NE(e.find("E"), nullptr) << "particles still alive";
    EXPECT_GT(e.ps.particleCount(), 0);
    e.frames(10);
    // The component went with its object, so from here on the test asks the engine and the world
    // and leaves e.ps alone.
    EXPECT_EQ(e.find("E"), nullptr);
    EXPECT_TRUE(e.world.particleSystems().empty());
}

TEST(ParticleSystem, SpreadsWithinItsConeUnderGravityAndRepeatsFromItsSeed) {
    const char* fields = R"(, "emissionRate": 100, "coneAngle": 20, "startSpeed": 10, "gravityModifier": 1, "seed": 7)";
    // Each emitter has its own engine, so equal results from `a` and `b` come from the equal seed
    // and not from shared state.
    Emitter a(fields), b(fields), other(R"(, "emissionRate": 100, "coneAngle": 20, "seed": 8)");
    a.frames(30), b.frames(30), other.frames(30);
    ASSERT_EQ(a.ps.particleCount(), b.ps.particleCount());
    for (int i = 0; i < a.ps.particleCount(); ++i) {
        const Particle& p = a.ps.particles()[static_cast<std::size_t>(i)];
        EXPECT_EQ(p.position, b.ps.particles()[static_cast<std::size_t>(i)].position);
        // Gravity has only changed the vertical speed; the horizontal part still lies inside the cone.
        const Vec3 start{p.velocity.x, p.velocity.y + 9.81f * p.age, p.velocity.z};
        // With the gravity of 9.81 * age added back, what is left has to be the start velocity:
        // length 10, at most 20 degrees from forward. The small extra allows for rounding over the
        // steps.
        EXPECT_NEAR(glm::length(start), 10, 1e-2);
        EXPECT_LE(math::angle(start, math::forward), 20.01f);
    }
    EXPECT_NE(a.ps.particles()[0].velocity, other.ps.particles()[0].velocity);
}

TEST(LineRenderer, KeepsPointsAndReadsThemInWorldSpace) {
    GraphicsEngine e;
    e.load(R"({"objects": [{"name": "Beam", "transform": {"position": [0, 1, 0], "scale": [2, 2, 2]},
        "components": [{"type": "LineRenderer", "positions": [[0, 0, 0], [0, 0, 5]], "width": 0.3,
          "material": {"texture": "beam", "textureOffset": [0.5, 0]}}]}]})");
    LineRenderer& line = *e.find("Beam")->getComponent<LineRenderer>();
    ASSERT_EQ(e.world.lineRenderers().size(), 1u);
    EXPECT_EQ(line.positionCount(), 2);
    EXPECT_EQ(line.material.textureOffset, Vec2(0.5f, 0));
    // In world space the points are taken as they are: the object's position and scale play no
    // part.
    EXPECT_EQ(line.worldPosition(1), Vec3(0, 0, 5));
    line.useWorldSpace = false;
    // Now the transform applies, scale before position: (0, 0, 5) * 2 + (0, 1, 0) = (0, 1, 10).
    EXPECT_EQ(line.worldPosition(1), Vec3(0, 1, 10));
    line.setPositionCount(3);
    EXPECT_EQ(line.position(1), Vec3(0, 0, 5)) << "existing points stay";
    line.setPosition(2, {1, 1, 1});
    EXPECT_EQ(line.position(2), Vec3(1, 1, 1));
    // With 3 points the last valid index is 2. Setting a point does not grow the line; that takes
    // setPositionCount.
    EXPECT_THROW(line.setPosition(3, {}), std::out_of_range);
    EXPECT_THROW(line.position(-1), std::out_of_range);
    line.setEnabled(false);
    EXPECT_TRUE(e.world.lineRenderers().empty());
}

}  // namespace
