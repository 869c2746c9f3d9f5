// Merging a prop's meshes into one.
#include <gtest/gtest.h>

#include "platform/camera/CameraRig.h"
#include "platform/graphics/MeshFilter.h"
#include "platform/graphics/MeshRenderer.h"
#include "support/GameEngine.h"
#include "utilities/SampleMeshCombine.h"

using namespace test;
using game::SampleMeshCombine;

namespace {

// The colour goes on the material, not into the mesh, so coloured vertices in a merged mesh can
// only come from the merge itself. The position is local to the parent.
SceneObject& box(Engine& e, const char* name, Transform* parent, Vec3 position, Color colour) {
    SceneObject& o = e.instantiateEmpty(name, parent);
    o.transform().setLocalPosition(position);
    o.addComponent<MeshFilter>().primitive = PrimitiveType::Box;
    o.addComponent<MeshRenderer>().material.color = colour;
    return o;
}

TEST(SampleMeshCombine, MergesTheActivePartsIntoItsOwnMeshWhereTheyStood) {
    GameEngine e;
    e.addRunSystems();
    SceneObject& prop = e.instantiateEmpty("Barricade");
    // Kept inactive until the parts and components are in place, so the merge first meets a
    // finished hierarchy at setActive(true).
    prop.setActive(false);
    prop.transform().setPosition({5, 0, 0});  // away from the origin: parts must not move by it twice
    prop.addComponent<MeshFilter>();
    prop.addComponent<MeshRenderer>();
    box(e, "Left", &prop.transform(), {-1, 0.5f, 0}, {1, 0, 0, 1});
    box(e, "Right", &prop.transform(), {1, 0.5f, 0}, {0, 0, 1, 1});
    box(e, "Off", &prop.transform(), {0, 9, 0}, {0, 1, 0, 1}).setActive(false);
    prop.addComponent<SampleMeshCombine>();
    prop.setActive(true);
    e.frames(1);

    const Mesh& merged = *prop.getComponent<MeshFilter>()->mesh();
    EXPECT_EQ(merged.vertices.size(), 2 * makeBox({1, 1, 1}).vertices.size()) << "the inactive part is left out";
    // The bounds are in the prop's own space. Left is centred at x = -1 and Right at x = 1, each
    // half a unit to a side, giving -1.5 to 1.5. World positions would give 3.5 to 6.5 instead.
    expectNear(merged.bounds.min, {-1.5f, 0, -0.5f});
    expectNear(merged.bounds.max, {1.5f, 1, 0.5f});
    EXPECT_TRUE(prop.activeSelf());
    // A merged part is switched off, otherwise it would be drawn a second time on top of the
    // merged mesh.
    EXPECT_FALSE(prop.transform().find("Left")->object().activeSelf());
    bool red = false, blue = false;
    for (const Vertex& v : merged.vertices) {
        red |= v.color == Color{1, 0, 0, 1};
        blue |= v.color == Color{0, 0, 1, 1};
    }
    EXPECT_TRUE(red && blue) << "each part keeps its colour";
}

}  // namespace
