// Contact and trigger hooks: enter, stay and exit on both objects, what a collision carries, which
// pairs report, and hooks that change the world while they run.
#include <gmock/gmock.h>

#include <stdexcept>

#include "PhysicsFixture.h"

using namespace test;
using ::testing::ElementsAre;

namespace {

using ContactsTest = PhysicsTest;

// Adds a fresh recorder to an object that already exists, so it must be called before the steps
// whose hooks are to be recorded. The component belongs to the object; the test only borrows the
// reference.
template <class T = ContactLog>
T& logOf(SceneObject& o) {
    return o.addComponent<T>();
}

TEST_F(ContactsTest, ALandingBodyEntersStaysAndExits) {
    SceneObject& floor = ground();
    SceneObject& b = ball("Ball", {0, 1.5f, 0});
    ContactLog& onBall = logOf(b);
    ContactLog& onFloor = logOf(floor);
    steps(40);  // lands after about 0.45 s
    // Stops the test if the ball has not landed, since the checks below read the last collision
    // and would otherwise look at an empty one.
    ASSERT_THAT(onBall.changes(), ElementsAre("enter Ground"));
    EXPECT_THAT(onFloor.changes(), ElementsAre("enter Ball"));
    // Landing at about step 23 leaves some 17 of the 40 steps for stays, so more than 5 is a loose
    // bound.
    EXPECT_GT(onBall.count("stay Ground"), 5);
    EXPECT_EQ(onBall.count("stay Ground"), onFloor.count("stay Ball"));

    // Seen from the ball: the other is the floor, and its normal points from the floor up to the ball.
    const Collision& c = onBall.last;
    EXPECT_EQ(c.collider, floor.getComponent<Collider>());
    // The floor has no rigid body, so this is null and the transform is that of the collider's own
    // object.
    EXPECT_EQ(c.rigidbody, nullptr);
    EXPECT_EQ(c.transform, &floor.transform());
    // Guards the reads of contacts[0] that follow.
    ASSERT_FALSE(c.contacts.empty());
    EXPECT_TRUE(near(c.contacts[0].normal, {0, 1, 0}, 1e-3));
    EXPECT_TRUE(near(c.contacts[0].point, {0, 0, 0}, 0.02f));
    EXPECT_EQ(c.contacts[0].thisCollider, b.getComponent<Collider>());
    // Seen from the floor: the other is the ball's body.
    EXPECT_EQ(onFloor.last.rigidbody, b.getComponent<Rigidbody>());
    EXPECT_TRUE(near(onFloor.last.contacts[0].normal, {0, -1, 0}, 1e-3));

    // The move lifts the ball clear of the floor, and the next step notices that the pair no
    // longer touches. The exit still names the other side but carries no contact points.
    b.transform().setPosition({0, 5, 0});
    steps(1);
    EXPECT_THAT(onBall.changes(), ElementsAre("enter Ground", "exit Ground"));
    EXPECT_TRUE(onBall.last.contacts.empty());
}

TEST_F(ContactsTest, TheEnteringCollisionCarriesTheImpactVelocity) {
    SceneObject& floor = ground();
    SceneObject& b = ball("Ball", {0, 2.5f, 0});
    struct FirstImpact : Component {
        // Starts at zero, so an enter that is not delivered fails the checks below.
        Vec3 relative{};
        // Keeps the velocity from before the impact. Reading it from the body after the step would
        // show a speed the contact has already changed.
        void onCollisionEnter(const Collision& c) override { relative = c.relativeVelocity; }
    };
    auto& onBall = b.addComponent<FirstImpact>();
    auto& onFloor = floor.addComponent<FirstImpact>();
    steps(40);
    // Falling 2 m: about 6.3 m/s. The other's velocity minus this one's.
    EXPECT_NEAR(onBall.relative.y, 6.3f, 0.2f);
    // From the floor, the ball is the other side: -6.3 minus 0. From the ball it is 0 minus -6.3,
    // hence the opposite signs.
    EXPECT_NEAR(onFloor.relative.y, -6.3f, 0.2f);
}

TEST_F(ContactsTest, BecomingATriggerEndsTheCollisionAndStartsAnOverlap) {
    ground();
    SceneObject& crate = box("Crate", {0, 0.5f, 0}, {1, 1, 1}, 1);
    ContactLog& onCrate = logOf(crate);
    steps(3);
    // The pair still overlaps but changes kind, so the next step must close the collision with an
    // exit before it opens the trigger overlap. The order of the three events is part of what is
    // checked.
    crate.getComponent<Collider>()->setIsTrigger(true);
    steps(3);
    EXPECT_THAT(onCrate.changes(), ElementsAre("enter Ground", "exit Ground", "trigger enter Ground"));
    EXPECT_LT(crate.transform().position().y, 0.5f) << "a body whose only collider is a trigger falls through";
}

TEST_F(ContactsTest, CollidersOfABodyReportToTheBodysObjectToo) {
    ground();
    // The body has no collider of its own; the shape that touches the ground belongs to its child.
    SceneObject& body = object("Body", {0, 1, 0}, [](SceneObject& o) { o.addComponent<Rigidbody>(); });
    // The position is local to the body: 1 - 0.5 puts the foot's centre at y = 0.5 and its
    // underside on the floor.
    SceneObject& foot = object("Foot", {0, -0.5f, 0}, [](SceneObject& o) { o.addComponent<BoxCollider>(); }, &body.transform());
    ContactLog& onBody = logOf(body);
    ContactLog& onFoot = logOf(foot);
    steps(30);
    EXPECT_THAT(onBody.changes(), ElementsAre("enter Ground"));
    EXPECT_THAT(onFoot.changes(), ElementsAre("enter Ground"));
    // The body's copy of the event still names the foot's collider as its own side, which is how a
    // hook on the body can tell which part was hit.
    EXPECT_EQ(onBody.last.contacts[0].thisCollider, foot.getComponent<Collider>());
}

// The zone has no body, but the ball does, and that is enough for both sides to be told. The zone
// spans y from -0.5 to 0.5, so the ball of radius 0.25 overlaps it while its centre falls from
// 0.75 to -0.75, about 12 steps.
TEST_F(ContactsTest, TriggersReportOverlapsToBothSidesWithoutStoppingAnything) {
    SceneObject& zone = object("Zone", {0, 0, 0}, [](SceneObject& o) {
        auto& box = o.addComponent<BoxCollider>();
        box.setSize({4, 1, 4});
        box.setIsTrigger(true);
    });
    SceneObject& b = ball("Ball", {0, 2, 0}, 0.25f);
    ContactLog& onZone = logOf(zone);
    ContactLog& onBall = logOf(b);
    steps(60);  // falls through the zone
    EXPECT_LT(b.transform().position().y, -2);
    EXPECT_THAT(onZone.changes(), ElementsAre("trigger enter Ball", "trigger exit Ball"));
    EXPECT_THAT(onBall.changes(), ElementsAre("trigger enter Zone", "trigger exit Zone"));
    EXPECT_GT(onZone.count("trigger stay Ball"), 2);
    // The recorder stores a collision from collision hooks alone, so `last` still has its initial
    // empty contact list.
    EXPECT_TRUE(onZone.last.contacts.empty()) << "no collision hooks for a trigger";
}

TEST_F(ContactsTest, OnlyPairsWithABodyOrControllerReport) {
    // A static trigger over a static box and a kinematic box resting in a static one: nothing to tell.
    SceneObject& zone = object("Zone", {0, 0, 0}, [](SceneObject& o) { o.addComponent<BoxCollider>().setIsTrigger(true); });
    SceneObject& wall = box("Wall", {0, 0, 0}, {3, 3, 3});
    // The crane spans y from 0.3 to 1.3, so it overlaps both the zone, which ends at 0.5, and the
    // wall, which ends at 1.5. A positive mass is what makes box() add the body that is turned
    // kinematic next.
    SceneObject& crane = box("Crane", {0, 0.8f, 0}, {1, 1, 1}, 1);
    crane.getComponent<Rigidbody>()->setIsKinematic(true);
    ContactLog& onZone = logOf(zone);
    ContactLog& onWall = logOf(wall);
    steps(5);
    // The wall overlaps the zone and the crane, and neither pair includes a dynamic body.
    EXPECT_TRUE(onWall.events.empty());
    // The kinematic box does report the trigger.
    EXPECT_THAT(onZone.changes(), ElementsAre("trigger enter Crane"));
}

TEST_F(ContactsTest, LayersThatDoNotCollidePassThroughEachOther) {
    ground();
    SceneObject& ghost = ball("Ghost", {0, 2, 0});
    ghost.setLayer(9);
    ContactLog& onGhost = logOf(ghost);
    world.setLayerCollision(9, 0, false);
    // The layers are given in the other order than when they were set: the rule holds for the
    // pair, not for a direction.
    EXPECT_FALSE(world.layersCollide(0, 9));
    steps(60);
    EXPECT_LT(ghost.transform().position().y, -1);
    EXPECT_TRUE(onGhost.events.empty());
    // Colliding again: a ball dropped now lands.
    world.setLayerCollision(9, 0, true);
    // The ghost is by now far below the floor and falling fast. A move keeps a body's velocity, so
    // it is cleared too, and the second drop starts from rest.
    ghost.transform().setPosition({0, 2, 0});
    ghost.getComponent<Rigidbody>()->setVelocity({0, 0, 0});
    steps(60);
    EXPECT_NEAR(ghost.transform().position().y, 0.5f, 0.02f);
    // This is the whole history, so nothing was recorded during the first pass through the floor.
    EXPECT_THAT(onGhost.changes(), ElementsAre("enter Ground"));
}

// A sleeping pair is quiet, not separated: the stays stop without an exit, and waking the ball
// resumes them without a second enter. Code that counts touching objects by enter and exit
// therefore stays right across sleep.
TEST_F(ContactsTest, SleepingPairsStopStayingButStillTouch) {
    SceneObject& floor = ground();
    SceneObject& b = ball("Ball", {0, 0.5f, 0});
    ContactLog& onFloor = logOf(floor);
    steps(200);
    // The counts below mean nothing unless the ball is asleep.
    ASSERT_TRUE(b.getComponent<Rigidbody>()->isSleeping());
    const int stays = onFloor.count("stay Ball");
    steps(20);
    EXPECT_EQ(onFloor.count("stay Ball"), stays);
    b.getComponent<Rigidbody>()->wakeUp();
    steps(1);
    EXPECT_EQ(onFloor.count("stay Ball"), stays + 1);
    EXPECT_THAT(onFloor.changes(), ElementsAre("enter Ball"));
}

// Switches objects off from inside its hooks.
struct Switcher : Component {
    // Borrowed pointers; the objects must outlive the last hook that can fire.
    std::vector<SceneObject*> targets;
    // Counts collision and trigger enters together, so a repeated call after the switch-off shows
    // up.
    int calls = 0;
    void onCollisionEnter(const Collision&) override { fire(); }
    void onTriggerEnter(Collider&) override { fire(); }
    void fire() {
        ++calls;
        // Takes effect in the middle of delivery, with later pairs of the same step still waiting,
        // and the list may include the object whose hook is running.
        for (SceneObject* t : targets) t->setActive(false);
    }
};

TEST_F(ContactsTest, HooksMaySwitchOffEitherSideWhileTheyRun) {
    SceneObject& floor = ground();
    std::vector<SceneObject*> balls;
    // The balls start 0.1 above the floor and fall alike, so they land in the same step, the
    // seventh. At 2 m apart with a radius of 0.5 they do not touch each other.
    for (int i = 0; i < 4; ++i) balls.push_back(&ball("Ball" + std::to_string(i), {i * 2.0f, 0.6f, 0}));
    // The first ball's enter switches off itself, the floor and another ball: every later pair is dropped.
    auto& switcher = balls[0]->addComponent<Switcher>();
    switcher.targets = {balls[0], &floor, balls[2]};
    ContactLog& onBall1 = logOf(*balls[1]);
    steps(10);
    EXPECT_EQ(switcher.calls, 1);
    EXPECT_FALSE(floor.activeInHierarchy());
    // Ball 1 stays active, but its enter was dropped along with the floor, so there is no earlier
    // enter for an exit to answer.
    EXPECT_TRUE(onBall1.events.empty()) << "nothing about a floor switched off earlier in the same step, and no exit later";
    steps(20);
    EXPECT_LT(balls[1]->transform().position().y, 0) << "the floor is gone";
}

TEST_F(ContactsTest, AThrowingHookIsLoggedAndTheOthersStillRun) {
    struct Thrower : Component {
        void onTriggerEnter(Collider&) override { throw std::runtime_error("boom"); }
    };
    SceneObject& zone = object("Zone", {0, 0, 0}, [](SceneObject& o) { o.addComponent<BoxCollider>().setIsTrigger(true); });
    // Added before the recorder on the same object, so the test shows that the exception ends
    // neither the hooks of the zone's other component nor those of the ball.
    zone.addComponent<Thrower>();
    ContactLog& onZone = logOf(zone);
    SceneObject& b = ball("Ball", {0, 0, 0});
    ContactLog& onBall = logOf(b);
    steps(1);
    // The text begins at the dot, leaving out the part of the message before the hook's name.
    EXPECT_TRUE(logged(".onTriggerEnter on Zone: boom"));
    EXPECT_THAT(onZone.changes(), ElementsAre("trigger enter Ball"));
    EXPECT_THAT(onBall.changes(), ElementsAre("trigger enter Zone"));
}

// The two faces meet at x = 0.5 and there is no floor, so friction alone holds the crate. With
// friction 1 the push of 15 can carry up to 15, more than the weight of 1 * 9.81.
TEST_F(ContactsTest, ACollisionStayCanChangeFrictionForTheNextStep) {
    // A body pushed against a wall sticks with friction and slides down once a hook takes it away.
    SceneObject& wall = box("Wall", {1, 0, 0}, {1, 20, 20});
    wall.getComponent<Collider>()->material = {1, 1, 0};
    SceneObject& crate = box("Crate", {0, 0, 0}, {1, 1, 1}, 1);
    crate.getComponent<Collider>()->material = {1, 1, 0};
    struct Slippery : Component {
        bool on = false;
        void onCollisionStay(const Collision& c) override {
            // A contact with a nearly level normal is a wall, not something the crate stands on.
            // Only the crate's own material changes; the wall keeps its friction of 1.
            if (on && std::abs(c.contacts[0].normal.y) <= 0.1f) getComponent<Collider>()->material = {0, 0, 0};
        }
    };
    auto& slippery = crate.addComponent<Slippery>();
    auto& rb = *crate.getComponent<Rigidbody>();
    for (int i = 0; i < 30; ++i) {
        // The push is added again before every step, so the crate is pressed to the wall in both
        // halves of the test.
        rb.addForce({15, 0, 0});  // one and a half times its weight into the wall
        steps(1);
    }
    EXPECT_GT(crate.transform().position().y, -0.05f);
    slippery.on = true;
    for (int i = 0; i < 30; ++i) {
        rb.addForce({15, 0, 0});
        steps(1);
    }
    // Free fall from rest over these 30 steps would be about 1.8 m, so 0.3 leaves a wide margin
    // while still ruling out a crate that sticks.
    EXPECT_LT(crate.transform().position().y, -0.3f);
}

}  // namespace
