// The hero's behaviour manager: which behaviour runs, the temporary lock, input, grounding and re-facing.
#include <gtest/gtest.h>

#include "platform/animation/Animator.h"
#include "platform/animation/AnimatorController.h"
#include "platform/input/InputSources.h"
#include "platform/input/TouchInput.h"
#include "platform/physics/PhysicsFixture.h"
#include "player/BasicBehaviour.h"
#include "player/GenericBehaviour.h"

using namespace test;
using game::BasicBehaviour;
using game::GenericBehaviour;

namespace {

struct CountingWalker : GenericBehaviour {
    int steps = 0, lates = 0, overrides = 0;
    void LocalFixedUpdate() override { ++steps; }
    void LocalLateUpdate() override { ++lates; }
    void OnOverride() override { ++overrides; }
};
// Adds nothing but a type of its own: codes come from the class, so a second CountingWalker would
// share the walker's code and the two could not be told apart.
struct Flier : CountingWalker {};

struct BasicBehaviourTest : PhysicsTest {
    TouchInput& input = engine.addSystem<TouchInput>();
    VirtualControls& controls = input.addSource<VirtualControls>();
    SceneObject* hero = nullptr;
    BasicBehaviour* manager = nullptr;
    CountingWalker* walker = nullptr;
    Flier* flier = nullptr;

    void SetUp() override {
        box("Ground", {0, -0.5f, 0}, {20, 1, 20});
        hero = &object("Hero", {0, 1, 0}, [&](SceneObject& o) {
            o.addComponent<CapsuleCollider>();
            o.addComponent<Rigidbody>().setFreezeRotation({true, true, true});
            o.addComponent<Animator>().setController(engine.assets().get<AnimatorController>("Mover"));
            manager = &o.addComponent<BasicBehaviour>();
            walker = &o.addComponent<CountingWalker>();
            flier = &o.addComponent<Flier>();
            // The hero stands at y = 1 and the feet 1 below him, so the check is centred at y = 0,
            // level with the box's top (-0.5 + 0.5). The radius of 0.3 therefore reaches into the
            // ground.
            SceneObject& feet = engine.instantiateEmpty("Feet", &o.transform());
            feet.transform().setLocalPosition({0, -1, 0});
            manager->groundChecker = &feet.transform();
            manager->groundRadius = 0.3f;
            // A bit mask, not a layer number: bit 0 selects layer 0, where the box lies.
            manager->groundLayer.value = 1u;
        });
        manager->SubscribeBehaviour(walker);
        manager->SubscribeBehaviour(flier);
        // Takes a code, not a pointer. The default is also the current behaviour from here on,
        // without a call to RegisterBehaviour.
        manager->RegisterDefaultBehaviour(walker->GetBehaviourCode());
        steps(1);  // the first frame starts the components; count from the next one
        walker->steps = walker->lates = flier->steps = flier->lates = 0;
    }
};

TEST_F(BasicBehaviourTest, BehaviourCodesAreStablePerClassDistinctAndPositive) {
    EXPECT_GT(walker->GetBehaviourCode(), 0);
    EXPECT_GT(flier->GetBehaviourCode(), 0);
    EXPECT_NE(walker->GetBehaviourCode(), flier->GetBehaviourCode());
    EXPECT_EQ(walker->GetBehaviourCode(), GenericBehaviour::codeOf(typeid(CountingWalker)));
    EXPECT_TRUE(walker->AllowSprint());
    EXPECT_EQ(walker->behaviour, manager);
}

TEST_F(BasicBehaviourTest, OnlyTheDefaultGivesThePlaceAwayAndOnlyTheHolderGivesItBack) {
    const int w = walker->GetBehaviourCode(), f = flier->GetBehaviourCode(), other = 12345;
    manager->UnregisterBehaviour(f);
    EXPECT_TRUE(manager->IsCurrentBehaviour(w)) << "unregistering a code that is not current changes nothing";
    // The walker is the default and current, so the flier may take its place; the next
    // registration meets the flier there and is ignored.
    manager->RegisterBehaviour(f);
    EXPECT_TRUE(manager->IsCurrentBehaviour(f));
    manager->RegisterBehaviour(other);
    EXPECT_TRUE(manager->IsCurrentBehaviour(f)) << "only the default behaviour hands over";
    manager->UnregisterBehaviour(f);
    EXPECT_TRUE(manager->IsCurrentBehaviour(w));
}

TEST_F(BasicBehaviourTest, TheFirstLockHolderKeepsTheLock) {
    const int w = walker->GetBehaviourCode(), f = flier->GetBehaviourCode();
    EXPECT_FALSE(manager->GetTempLockStatus());
    manager->LockTempBehaviour(w);
    manager->LockTempBehaviour(f);
    EXPECT_EQ(manager->behaviourLocked, w);
    EXPECT_FALSE(manager->GetTempLockStatus(w)) << "the holder itself is not locked out";
    EXPECT_TRUE(manager->GetTempLockStatus(f));
    // Codes are positive, so 0 matches no behaviour and asks whether anyone at all holds the lock.
    EXPECT_TRUE(manager->GetTempLockStatus(0));
    manager->UnlockTempBehaviour(f);
    EXPECT_EQ(manager->behaviourLocked, w) << "only the holder releases";
    manager->UnlockTempBehaviour(w);
    EXPECT_FALSE(manager->GetTempLockStatus(0));
}

TEST_F(BasicBehaviourTest, OnlyTheCurrentBehavioursHooksRun) {
    steps(3);
    EXPECT_EQ(walker->steps, 3);
    EXPECT_EQ(walker->lates, 3);
    EXPECT_EQ(flier->steps, 0);
    // The walker's counters must stay at 3 from here, while the flier's start from 0 and reach 2.
    manager->RegisterBehaviour(flier->GetBehaviourCode());
    steps(2);
    EXPECT_EQ(walker->steps, 3);
    EXPECT_EQ(flier->steps, 2);
    EXPECT_EQ(flier->lates, 2);
}

TEST_F(BasicBehaviourTest, OverridingBehavioursRunInsteadUnlessALockIsHeld) {
    Flier extra;  // never attached: only its identity matters for the list
    EXPECT_TRUE(manager->OverrideWithBehaviour(flier));
    EXPECT_FALSE(manager->OverrideWithBehaviour(flier));
    EXPECT_EQ(walker->overrides, 1) << "the current behaviour is told once";
    EXPECT_TRUE(manager->IsOverriding());
    EXPECT_TRUE(manager->IsOverriding(flier));
    // The extra flier has the same class, and so the same code, as the one in the list; a false
    // answer shows that the list is searched by object and not by code.
    EXPECT_FALSE(manager->IsOverriding(&extra));
    steps(2);
    EXPECT_EQ(flier->steps, 2);
    EXPECT_EQ(walker->steps, 0);
    // The flier stays in the override list while the lock is held, which is why revoking it below
    // still succeeds once.
    manager->LockTempBehaviour(walker->GetBehaviourCode());
    steps(1);
    EXPECT_EQ(walker->steps, 1) << "with a lock held the current behaviour runs again";
    EXPECT_TRUE(manager->RevokeOverridingBehaviour(flier));
    EXPECT_FALSE(manager->RevokeOverridingBehaviour(flier));
}

TEST_F(BasicBehaviourTest, WithTheCurrentBehaviourOffTheHeroFallsAndTurnsBack) {
    Rigidbody& body = *hero->getComponent<Rigidbody>();
    // Switched off beforehand so that only the manager can have turned it on again.
    body.setUseGravity(false);
    walker->setEnabled(false);
    // Flattening drops y and does not rescale: (1, 5, 0) becomes (1, 0, 0).
    manager->SetLastDirection({1, 5, 0});
    steps(1);
    EXPECT_TRUE(body.useGravity());
    EXPECT_EQ(manager->GetLastDirection(), Vec3(1, 0, 0)) << "the stored direction is flattened for good";
    // Each step turns a fixed 5% of the way towards +X.
    EXPECT_NEAR(math::eulerAngles(body.rotation()).y, 90 * 0.05f, 0.5f);
    // The turn closes 5% of the remaining angle each step, so it nears 90 degrees without a jump:
    // after 201 steps about 90 * 0.95^201, some 0.003 degrees, is left.
    steps(200);
    EXPECT_NEAR(math::eulerAngles(body.rotation()).y, 90, 0.5f);
}

TEST_F(BasicBehaviourTest, AStraightUpDirectionFlattensToNothing) {
    Rigidbody& body = *hero->getComponent<Rigidbody>();
    walker->setEnabled(false);
    // With y dropped nothing remains to face, so the hero must keep his yaw of 0 instead of
    // turning towards a zero vector.
    manager->SetLastDirection({0, 5, 0});
    steps(3);
    EXPECT_EQ(manager->GetLastDirection(), Vec3(0, 0, 0));
    EXPECT_NEAR(math::eulerAngles(body.rotation()).y, 0, 1e-3);
}

TEST_F(BasicBehaviourTest, AxesFeedTheCrossedLocomotionFloatsAndSprintNeedsMovement) {
    Animator& anim = *hero->getComponent<Animator>();
    controls.press(KeyCode::LeftShift);
    engine.frames(1);
    EXPECT_TRUE(manager->sprint);
    EXPECT_FALSE(manager->IsMoving());
    EXPECT_FALSE(manager->IsSprinting()) << "holding sprint while standing still is not sprinting";
    controls.setStick({1, 0});
    // Enough frames for the axis and the animator's floats to settle close to their final values;
    // the shift key is still held from above.
    engine.frames(60);
    EXPECT_NEAR(manager->GetAxis().x, 1, 1e-3);
    EXPECT_TRUE(manager->IsHorizontalMoving());
    EXPECT_TRUE(manager->IsSprinting());
    EXPECT_NEAR(anim.getFloat("Vertical"), 1, 0.01f) << "the float named Vertical takes the horizontal axis";
    EXPECT_NEAR(anim.getFloat("Horizontal"), 0, 0.01f);
    // The flier still allows sprinting, so one refusal is enough.
    walker->canSprint = false;
    EXPECT_FALSE(manager->IsSprinting()) << "every subscribed behaviour must allow sprinting";
}

// The ground below the hero is a box on layer 0; the hero stands on it at rest, on the "Player" layer.
TEST_F(BasicBehaviourTest, GroundedOnTheGroundLayersOrAtRestOnAPropOffThem) {
    // groundLayer is a mask while heroLayer is a layer number: 1u << 8 selects layer 8 alone and
    // so leaves out the box on layer 0.
    struct Case {
        const char* name;
        std::uint32_t groundLayer;
        int heroLayer;
        float verticalSpeed;
        bool grounded;
    };
    const Case cases[] = {
        {"on the ground layer", 1u, 9, 0, true},
        {"on the ground layer, falling", 1u, 9, -3, true},
        {"at rest on a prop off the ground layers", 1u << 8, 9, 0, true},
        {"passing a prop off the ground layers", 1u << 8, 9, -3, false},
        {"on the hero's own layer, off the ground layers", 1u << 8, 0, 0, false},
    };
    Animator& anim = *hero->getComponent<Animator>();
    Rigidbody& body = *hero->getComponent<Rigidbody>();
    // Lets the hero settle on the box before the first case.
    steps(30);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        manager->groundLayer.value = c.groundLayer;
        hero->setLayer(c.heroLayer);
        engine.frames(1);
        // Set after the frame, so that gravity and contacts cannot alter the speed before
        // IsGrounded reads it.
        body.setVelocity({0, c.verticalSpeed, 0});
        EXPECT_EQ(manager->IsGrounded(), c.grounded);
        // The animator's flag was written during the frame, while the hero was still at rest. In
        // the fourth case it would not reflect the -3 that IsGrounded sees, so only cases at rest
        // compare it.
        if (c.verticalSpeed == 0) {
            EXPECT_EQ(anim.getBool("Grounded"), c.grounded);
        }
        // The next case's frame has to begin at rest, or its flag would be worked out from this
        // case's speed.
        body.setVelocity({0, 0, 0});
    }
}

}  // namespace
