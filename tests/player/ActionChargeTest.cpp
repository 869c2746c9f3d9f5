/*
 * Checks how a character enters an action, plays it from a mark and returns to its resting one.
 * The fixture builds characters whose resting action sits on their own object and whose spin
 * action sits on a separate one, both driving the same HumanBehaviour. Tests switch the spin
 * action, run a frame so the animator can take up the state, then compare the state, the default
 * action's name and the pose. Walking components are checked straight after each call, with no
 * frame between.
 */
#include <gtest/gtest.h>

#include "platform/animation/Animator.h"
#include "platform/animation/AnimatorSystem.h"
#include "platform/input/InputSources.h"
#include "platform/input/TouchInput.h"
#include "platform/physics/CharacterController.h"
#include "platform/physics/PhysicsWorld.h"
#include "player/ActionCharge.h"
#include "player/HumanBehaviour.h"
#include "player/PlayerCharacterController.h"
#include "support/Probe.h"

using namespace test;
using namespace engine;
using game::ActionCharge;
using game::HumanBehaviour;
using game::PlayerCharacterController;

namespace {

// A character resting in "Pinned" (its own action) with a "Spin" action played from a mark.
struct Actions : ::testing::Test {
    // Declared first because the systems and the mark are created in it, and so it is also
    // destroyed last.
    TestEngine e;
    PhysicsWorld& physics = e.addSystem<PhysicsWorld>();
    AnimatorSystem& animation = e.addSystem<AnimatorSystem>();
    VirtualControls& controls = e.addSystem<TouchInput>().addSource<VirtualControls>();
    Transform& mark = e.instantiateEmpty("Mark").transform();

    // Holds references into the scene, so it must not be used once its object is destroyed. The
    // walker is null for a character built without one.
    struct Character {
        HumanBehaviour& human;
        ActionCharge& rest;
        ActionCharge& spin;
        Animator& animator;
        PlayerCharacterController* walker;
        Transform& transform() const { return human.transform(); }
        bool playing(const char* state) const { return animator.getCurrentStateInfo(0).isName(state); }
    };

    Character character(const char* name, const char* tag, bool withWalker) {
        SceneObject& o = e.instantiateEmpty(name);
        // The object stays off until its tag, animator controller and resting action are set, so
        // switching it on finds them all in place.
        o.setActive(false);
        o.setTag(tag);
        auto& animator = o.addComponent<Animator>();
        animator.controller = e.assets().get<AnimatorController>("Layers");
        auto& human = o.addComponent<HumanBehaviour>();
        PlayerCharacterController* walker = nullptr;
        if (withWalker) {
            walker = &o.addComponent<PlayerCharacterController>();
            o.addComponent<CharacterController>();
        }
        auto& rest = o.addComponent<ActionCharge>();
        rest.Behaviour = &human;
        rest.ChargeAction = "Pinned";
        human.defaultChargeAction = &rest;
        auto& spin = e.instantiateEmpty(std::string(name) + "Spin").addComponent<ActionCharge>();
        spin.Behaviour = &human;
        spin.ChargeAction = "Spin";
        spin.shouldTeleport = true;
        spin.Teleportposition = &mark;
        o.setActive(true);
        // One frame lets the character enter its resting action before a test looks at it.
        e.frames(1);
        return {human, rest, spin, animator, walker};
    }

    Actions() {
        // Place and rotation both differ from a new character's, so atMark cannot hold by
        // accident.
        mark.setPosition({3, 0, 4});
        mark.setRotation(math::euler(0, 90, 0));
    }
};

TEST_F(Actions, ACharacterStartsInTheActionOnItsOwnObject) {
    Character chief = character("Chief", "Untagged", false);
    EXPECT_EQ(chief.human.defaultAction, "Pinned");
    EXPECT_TRUE(chief.playing("Pinned"));
    EXPECT_EQ(chief.human.animator, &chief.animator);
}

TEST_F(Actions, AnActionPlaysFromItsMarkAndEndsAtRest) {
    Character chief = character("Chief", "Untagged", false);
    auto moveAway = [&] { chief.transform().setPositionAndRotation({-5, 0, 0}, Quat{1, 0, 0, 0}); };
    auto atMark = [&] {
        return glm::length(chief.transform().position() - mark.position()) < 1e-5f &&
               math::angle(chief.transform().forward(), mark.forward()) < 0.01f;
    };

    chief.spin.setAction(true);
    e.frames(1);
    EXPECT_TRUE(atMark());
    EXPECT_TRUE(chief.playing("Spin"));
    EXPECT_EQ(chief.human.defaultAction, "Spin");

    // Moving off the mark first means that a later atMark can only come from a new teleport.
    moveAway();
    chief.spin.setAction(false);
    e.frames(1);
    EXPECT_TRUE(atMark()) << "the mark applies when the action ends too";
    EXPECT_TRUE(chief.playing("Pinned"));
    EXPECT_EQ(chief.human.defaultAction, "Pinned");

    // The character is moved after the action starts, so any return to the mark would have to come
    // from StopAction. With false the spin plays on; with true the resting action comes back.
    chief.spin.setAction(true);
    moveAway();
    chief.spin.StopAction(false);
    e.frames(1);
    EXPECT_TRUE(chief.playing("Spin"));
    chief.spin.StopAction(true);
    e.frames(1);
    EXPECT_FALSE(atMark()) << "stopping never moves the character";
    EXPECT_TRUE(chief.playing("Pinned"));
    EXPECT_EQ(chief.human.defaultAction, "Pinned");
}

TEST_F(Actions, TheHerosOwnWalkingIsOffWhileAnActionWithStateResetPlays) {
    struct Case {
        const char* tag;
        bool stateReset;
        bool offDuringAction;
    };
    // Walking goes off only when the tag is Player and stateReset is set; the other two cases each
    // lack one of these.
    for (const Case& c : {Case{"Player", true, true}, Case{"Player", false, false}, Case{"Untagged", true, false}}) {
        SCOPED_TRACE(std::string(c.tag) + (c.stateReset ? " resetting" : ""));
        Character who = character("Someone", c.tag, true);
        SceneObject& o = who.human.object();
        Component& walker = *who.walker;
        Component& mover = *o.getComponent<CharacterController>();
        auto walking = [&] { return walker.enabled() && mover.enabled(); };
        // Not the opposite of walking: with just one of the two components enabled both are false,
        // so a half-switched character fails either check.
        auto idle = [&] { return !walker.enabled() && !mover.enabled(); };
        who.spin.stateReset = c.stateReset;

        who.spin.setAction(true);
        EXPECT_TRUE(c.offDuringAction ? idle() : walking());
        who.spin.setAction(false);
        EXPECT_TRUE(walking());

        // Stopping gives the hero its walking back whatever the action's own setting.
        who.spin.PlayerActionState(false);
        // PlayerActionState(false) is expected to switch walking off for the Player tag even in
        // the case without stateReset, and to leave the untagged character walking.
        EXPECT_EQ(idle(), std::string(c.tag) == "Player");
        who.spin.StopAction(true);
        EXPECT_TRUE(walking());
        // The next case builds another character of the same name, so this one is removed first.
        e.destroy(o);
        e.frames(1);
    }
}

}  // namespace
