/*
 * Checks how transforms turn local poses into world poses, how reparenting and sibling order
 * behave, and how change marks tell a reader that a pose may have moved. The tests build small
 * hierarchies, change one link at a time and compare positions and directions with values worked
 * out by hand. A yaw of 90 degrees turns +Z into +X and +X into -Z, and most of the expected
 * numbers follow from that. Many steps build on the state left by the step before, so their order
 * matters.
 */
#include <gtest/gtest.h>

#include <functional>
#include <utility>

#include "support/Probe.h"

using namespace test;

namespace {

// Compares each axis on its own, because rotations go through floating-point quaternions and
// rarely give exact values.
void expectNear(const Vec3& a, const Vec3& b, float tolerance = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, tolerance);
    EXPECT_NEAR(a.y, b.y, tolerance);
    EXPECT_NEAR(a.z, b.z, tolerance);
}

TEST(Transform, WorldPoseFollowsParent) {
    TestEngine e;
    Transform& parent = e.instantiateEmpty("parent").transform();
    Transform& child = e.instantiateEmpty("child", &parent).transform();
    parent.setPosition({10, 0, 0});
    parent.setEulerAngles({0, 90, 0});
    parent.setLocalScale({2, 2, 2});
    child.setLocalPosition({0, 0, 1});
    // The local offset (0,0,1) is scaled by 2 to (0,0,2), turned by the yaw to (2,0,0) and added
    // to the parent's (10,0,0), which gives (12,0,0).
    expectNear(child.position(), {12, 0, 0});
    expectNear(child.forward(), {1, 0, 0});
    // The way back: the world offset from the parent is (0,0,4), undoing the yaw gives (-4,0,0),
    // and dividing by the scale of 2 gives (-2,0,0).
    child.setPosition({10, 0, 4});
    expectNear(child.localPosition(), {-2, 0, 0});
    expectNear(child.lossyScale(), {2, 2, 2});
    expectNear(child.inverseTransformPoint(child.position()), {0, 0, 0});
}

// The world pose is cached: every way an ancestor or the hierarchy changes must show in a descendant read
// before and after the change.
TEST(Transform, WorldPoseOfADescendantFollowsEveryChangeAfterAReading) {
    TestEngine e;
    Transform& top = e.instantiateEmpty("top").transform();
    Transform& middle = e.instantiateEmpty("middle", &top).transform();
    Transform& leaf = e.instantiateEmpty("leaf", &middle).transform();
    Transform& other = e.instantiateEmpty("other").transform();
    other.setPosition({0, 100, 0});
    leaf.setLocalPosition({0, 0, 1});
    expectNear(leaf.position(), {0, 0, 1});
    top.setLocalPosition({10, 0, 0});
    expectNear(leaf.position(), {10, 0, 1});
    middle.setLocalEulerAngles({0, 90, 0});
    expectNear(leaf.position(), {11, 0, 0});
    expectNear(leaf.forward(), {1, 0, 0});
    // The scale of top stretches the turned offset (1,0,0) to (3,0,0), and its own position adds
    // 10 on X, hence 13.
    top.setLocalScale({3, 3, 3});
    expectNear(leaf.position(), {13, 0, 0});
    top.rotate({0, 90, 0});
    expectNear(leaf.forward(), {0, 0, -1});
    // Passing false keeps middle's local pose: local position zero and yaw 90 now hang from other,
    // so leaf lands at (0,100,0) + (1,0,0). The scale and rotation of top no longer count.
    middle.setParent(&other, false);
    expectNear(leaf.position(), {1, 100, 0});
    // Without the flag the world pose is kept, so leaf stays at (1,100,0). Being cut loose, it
    // must also ignore the next move of other, which middle still follows.
    leaf.setParent(nullptr);
    other.translate({0, 5, 0}, Space::World);
    expectNear(leaf.position(), {1, 100, 0});
    expectNear(middle.position(), {0, 105, 0});
}

TEST(Transform, ReparentingKeepsOrDropsWorldPose) {
    TestEngine e;
    Transform& a = e.instantiateEmpty("a").transform();
    Transform& b = e.instantiateEmpty("b").transform();
    a.setPosition({5, 0, 0});
    b.setPosition({1, 2, 3});
    b.setParent(&a);
    expectNear(b.position(), {1, 2, 3});
    expectNear(b.localPosition(), {-4, 2, 3});
    // Dropping the world pose leaves the local (-4,2,3) in place, and with no parent that becomes
    // the world position.
    b.setParent(nullptr, false);
    expectNear(b.position(), {-4, 2, 3});
    // An object that loses its parent joins the end of the scene's root list.
    EXPECT_EQ(e.activeScene().roots().back().get(), &b.object());
    a.setParent(&b);
    b.setParent(&a);  // a cycle is refused
    EXPECT_EQ(b.parent(), nullptr);
}

// Systems that copy poses skip a transform whose change mark they have seen, so every change that can
// move a leaf must raise its mark, and nothing else may.
TEST(Transform, ChangeMarkRisesWithEveryMoveOfTheTransformOrAnAncestor) {
    TestEngine e;
    Transform& top = e.instantiateEmpty("top").transform();
    Transform& middle = e.instantiateEmpty("middle", &top).transform();
    Transform& leaf = e.instantiateEmpty("leaf", &middle).transform();
    Transform& other = e.instantiateEmpty("other").transform();
    // The changes run in this order on one hierarchy, and each starts from what the earlier ones
    // left. A new entry must therefore still have a path to leaf at its place in the list.
    const std::pair<const char*, std::function<void()>> changes[] = {
        {"own position", [&] { leaf.setLocalPosition({1, 0, 0}); }},
        {"parent's rotation", [&] { middle.setLocalEulerAngles({0, 90, 0}); }},
        // The middle is stale now, unread; a move above it must still show below.
        {"grandparent's position while the parent is stale", [&] { top.setPosition({0, 5, 0}); }},
        {"grandparent's scale", [&] { top.setLocalScale({2, 2, 2}); }},
        {"a new parent, world pose kept", [&] { middle.setParent(&other); }},
        {"a new parent's move", [&] { other.translate({1, 0, 0}); }},
        {"a parent that is an older object, world pose dropped", [&] { leaf.setParent(&top, false); }},
        {"no parent", [&] { leaf.setParent(nullptr, false); }},
    };
    for (const auto& [what, change] : changes) {
        const std::uint64_t before = leaf.changeMark();
        (void)leaf.position();
        EXPECT_EQ(leaf.changeMark(), before) << "a reading is no change";
        change();
        EXPECT_GT(leaf.changeMark(), before) << what;
    }
    const std::uint64_t before = leaf.changeMark();
    // The last entry left leaf without a parent, so other is no longer above it and its move must
    // not count.
    other.setPosition({0, 50, 0});
    leaf.setSiblingIndex(0);
    EXPECT_EQ(leaf.changeMark(), before) << "an unrelated move or a new sibling order";
}

TEST(Transform, ChangeMarkBelowAnAncestorIgnoresTheAncestorsMoves) {
    TestEngine e;
    Transform& body = e.instantiateEmpty("body").transform();
    Transform& arm = e.instantiateEmpty("arm", &body).transform();
    Transform& hand = e.instantiateEmpty("hand", &arm).transform();
    // The mark covers the chain from hand up to, but not including, body. A reader that only needs
    // the pose relative to body can so ignore body's own moves.
    const std::uint64_t before = hand.changeMarkBelow(&body);
    body.setPosition({3, 0, 0});
    body.setLocalScale({2, 2, 2});
    EXPECT_EQ(hand.changeMarkBelow(&body), before);
    arm.setLocalPosition({0, 1, 0});
    EXPECT_GT(hand.changeMarkBelow(&body), before);
    EXPECT_EQ(body.changeMarkBelow(&body), 0u) << "nothing lies between a transform and itself";
}

TEST(Transform, SiblingOrder) {
    TestEngine e;
    Transform& p = e.instantiateEmpty("p").transform();
    for (const char* n : {"x", "y", "z"}) e.instantiateEmpty(n, &p);
    p.child(2)->setAsFirstSibling();
    EXPECT_EQ(p.child(0)->object().name(), "z");
    EXPECT_EQ(p.child(1)->object().name(), "x");
    // An index past the end is clamped to the last place: z, x, y becomes x, y, z, and z reports
    // index 2 rather than 5.
    p.child(0)->setSiblingIndex(5);
    EXPECT_EQ(p.child(2)->object().name(), "z");
    EXPECT_EQ(p.child(2)->siblingIndex(), 2);
    EXPECT_EQ(p.find("y"), p.child(1));
}

TEST(Transform, RotateLookAtAndTranslate) {
    TestEngine e;
    Transform& t = e.instantiateEmpty("t").transform();
    t.lookAt(Vec3{0, 0, -5});
    expectNear(t.forward(), {0, 0, -1});
    // The identity rotation, with w first; it clears the turn left by lookAt.
    t.setRotation(Quat(1, 0, 0, 0));
    t.rotate({0, 90, 0});
    t.rotate({90, 0, 0}, Space::Self);  // pitch about the turned right axis
    expectNear(t.forward(), {0, -1, 0});
    t.setRotation(Quat(1, 0, 0, 0));
    t.rotate({0, 90, 0});
    t.rotate({90, 0, 0}, Space::World);  // pitch about the world's X axis: forward is (1,0,0) and stays
    expectNear(t.forward(), {1, 0, 0});
    // With no space given, the move follows the transform's own axes: forward is (1,0,0), so 2
    // along local Z ends at (2,0,0).
    t.translate({0, 0, 2});
    expectNear(t.position(), {2, 0, 0}, 1e-3f);
    const Vec3 euler = t.eulerAngles();
    // Angles are reported in the range from 0 up to but not including 360, so a negative turn must
    // come back wrapped.
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(euler[i] >= 0 && euler[i] < 360);
}

}  // namespace
