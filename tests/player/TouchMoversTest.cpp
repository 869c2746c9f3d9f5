// The touch-driven movers: PlayerCharacterController and BabyController on character controllers,
// RigidBodyController on a rigid body.
#include <cmath>

#include "core/GameManager.h"
#include "platform/audio/AudioListener.h"
#include "player/AltControllerScene.h"
#include "player/BabyController.h"
#include "player/PlayerCharacterController.h"
#include "player/RigidBodyController.h"

using namespace test;
using game::BabyController;
using game::PlayerCharacterController;
using game::RigidBodyController;

namespace {

struct TouchMovers : AltControllerScene {
    SceneObject& box(const char* name, Vec3 position, Vec3 size, int layer = 0) {
        // Inactive while it is built, so the collider joins the world with its final layer, place
        // and size. A box meant as ground has to be given groundLayer.
        SceneObject& o = e.instantiateEmpty(name);
        o.setActive(false);
        o.setLayer(layer);
        o.transform().setPosition(position);
        o.addComponent<BoxCollider>().setSize(size);
        o.setActive(true);
        return o;
    }
    // No frame runs between press and release; the next frame still sees the key as pressed.
    void tap(KeyCode key) {
        controls.press(key);
        controls.release(key);
    }
    // Runs frames until the walker's controller touches the ground (at most two seconds), keeping the
    // highest point it passes; false when it never lands.
    bool land(const PlayerCharacterController& walker, float* peak = nullptr) {
        for (int i = 0; i < 120; ++i) {
            e.frames(1);
            // The caller seeds `peak`, which can only grow, so it must start no higher than the
            // peak being looked for.
            if (peak) *peak = std::max(*peak, walker.transform().position().y);
            if (walker.playerController->isGrounded()) return true;
        }
        return false;
    }
    float move(const Component& c) { return animator(c).getFloat("move"); }
};

TEST_F(TouchMovers, InputIsTurnedIntoAFlatDirectionRelativeToTheCamera) {
    struct Case {
        Vec3 cameraEuler;
        Vec2 stick;
        Vec3 movement;
        float angle;
    };
    // The angle is the heading of the flat direction, 0 along +Z and 90 along +X. With the camera
    // turned 90°, stick up gives +X and stick right gives -Z, heading 180. Pitch shortens the
    // result: 30° down leaves cos 30° = 0.866.
    const Case cases[] = {
        {{0, 0, 0}, {0, 1}, {0, 0, 1}, 0},
        {{0, 90, 0}, {0, 1}, {1, 0, 0}, 90},
        {{0, 90, 0}, {1, 0}, {0, 0, -1}, 180},
        {{0, 0, 0}, {1, 1}, {0.70711f, 0, 0.70711f}, 45},
        {{30, 0, 0}, {0, 1}, {0, 0, 0.86603f}, 0},  // looking down: normalised before flattening
        {{0, 0, 0}, {0, 0}, {0, 0, 0}, 0},
    };
    auto& walker = character<PlayerCharacterController>("Walker");
    for (const Case& c : cases) {
        camera().setRotation(math::euler(c.cameraEuler));
        controls.setStick(c.stick);
        e.frames(1);
        EXPECT_NEAR(walker.movement.x, c.movement.x, 1e-4f) << c.cameraEuler.x << " " << c.cameraEuler.y;
        EXPECT_NEAR(walker.movement.y, 0, 1e-6f);
        EXPECT_NEAR(walker.movement.z, c.movement.z, 1e-4f) << c.cameraEuler.x << " " << c.cameraEuler.y;
        // Compared as a difference of angles, so -180 and 180 count as the same heading.
        EXPECT_NEAR(math::deltaAngle(c.angle, walker.angleToRotate), 0, 1e-3f) << walker.angleToRotate;
    }
}

TEST_F(TouchMovers, TurnsSmoothlyAndWalksOnlyOnceFacingWithinSixtyDegreesOfTheInput) {
    auto& walker = character<PlayerCharacterController>("Walker");
    e.frames(10);
    controls.setStick({1, 0});  // 90° to the right of its facing; 6/s at 60 frames/s turns a tenth a frame
    // Each frame closes a tenth of the gap that is left: 90° becomes 81, 72.9 and 65.6 in three
    // frames, and 59.05 in the fourth, the first below the 60° that lets it walk.
    for (int frame = 1; frame <= 3; ++frame) {
        e.frames(1);
        EXPECT_NEAR(headingOf(walker.transform()), 90 * (1 - std::pow(0.9f, frame)), 0.01f) << frame;
        EXPECT_FLOAT_EQ(move(walker), 0) << "still more than 60° away after frame " << frame;
    }
    e.frames(1);  // 59° away now
    EXPECT_GT(move(walker), 0);
    e.frames(60);
    // The heading nears 90 without reaching it: 4 + 60 frames leave 90 * 0.9^64, about 0.1°.
    EXPECT_NEAR(headingOf(walker.transform()), 90 * (1 - std::pow(0.9f, 64)), 0.01f);
    EXPECT_NEAR(move(walker), 0.5f, 1e-3f);
    EXPECT_TRUE(animator(walker).getBool("CanMove"));
    controls.press(KeyCode::LeftShift);
    e.frames(60);
    EXPECT_NEAR(move(walker), 1, 1e-3f) << "the run key runs";

    controls.setStick({0, 0});
    controls.release(KeyCode::LeftShift);
    const float heading = headingOf(walker.transform());
    e.frames(60);
    EXPECT_NEAR(move(walker), 0, 1e-3f);
    EXPECT_FLOAT_EQ(headingOf(walker.transform()), heading) << "no input keeps its facing";
}

TEST_F(TouchMovers, StandsPressedToTheGroundJumpsFromItAndNotInTheAir) {
    auto& walker = character<PlayerCharacterController>("Walker");
    e.frames(30);
    EXPECT_TRUE(walker.isGrounded);
    EXPECT_TRUE(animator(walker).applyRootMotion);
    EXPECT_TRUE(animator(walker).getBool("isGrounded"));
    // On the ground the vertical speed goes back to -0.2 and one frame of gravity 20 is added,
    // giving -0.533, so it does not build up while standing.
    EXPECT_NEAR(walker.velocity_y, -0.2f - 20.0f / 60, 1e-5f);
    const float standing = walker.transform().position().y;
    // The position is the body's centre, 1 above its feet, plus a gap of 0.08 to the ground at y
    // 0.
    EXPECT_NEAR(standing, 1.08f, 0.01f);

    tap(KeyCode::Space);
    e.frames(1);
    EXPECT_TRUE(walker.canJump);
    // From v² = 2gh, gravity 20 and a jump height of 1.2 need about 6.93. Gravity has not been
    // taken off yet in the frame of the jump.
    EXPECT_NEAR(walker.velocity_y, std::sqrt(2 * 20 * 1.2f), 1e-4f);

    e.frames(12);
    EXPECT_FALSE(walker.isGrounded);
    EXPECT_FALSE(animator(walker).applyRootMotion) << "root motion is off in the air";
    EXPECT_FALSE(animator(walker).getBool("isGrounded"));
    // Twelve frames on, gravity has taken 4 off the 6.93, so it still climbs at about 2.93; the
    // peak lies ahead and land() can find it from here.
    const float rising = walker.velocity_y;
    controls.press(KeyCode::Space);
    e.frames(1);
    EXPECT_FALSE(walker.canJump);
    EXPECT_NEAR(walker.velocity_y, rising - 20.0f / 60, 1e-4f) << "the key does nothing in the air";
    controls.release(KeyCode::Space);

    float peak = walker.transform().position().y;
    ASSERT_TRUE(land(walker, &peak));
    EXPECT_NEAR(peak - standing, 1.2f, 0.1f) << "it rises the jump height";
    e.frames(2);
    EXPECT_NEAR(walker.transform().position().y, standing, 0.01f);
    EXPECT_TRUE(animator(walker).applyRootMotion);
}

TEST_F(TouchMovers, RunningInTheAirMovesAtTheJumpSpeedOtherwiseAtTheMultiplier) {
    auto& walker = character<PlayerCharacterController>("Walker");
    for (const bool run : {true, false}) {
        // The second pass starts with the walker still in the air from the first, and a jump needs
        // the ground.
        ASSERT_TRUE(land(walker));
        tap(KeyCode::Space);
        e.frames(7);
        ASSERT_FALSE(walker.isGrounded);
        if (run) controls.press(KeyCode::LeftShift);
        controls.setStick({0, 1});
        const float z = walker.transform().position().z;
        e.frames(3);
        // Three frames at 60 a second are 0.05 s: 0.5 units at the jump speed of 10, 0.05 at the
        // multiplier of 1.
        EXPECT_NEAR(walker.transform().position().z - z, (run ? 10.0f : 1.0f) * 3 / 60, 1e-4f) << run;
        controls.setStick({0, 0});
        controls.release(KeyCode::LeftShift);
    }
}

TEST_F(TouchMovers, RootMotionCarriesItThroughItsCharacterControllerUpStepsAndAgainstWalls) {
    object("Walker").getComponent<PlayerCharacterController>()->moveSpeedMultiplier = 0;  // root motion alone
    auto& walker = character<PlayerCharacterController>("Walker");
    e.frames(10);
    controls.setStick({0, 1});
    e.frames(60);  // "move" has settled on the walk
    const float z = walker.transform().position().z;
    e.frames(60);
    EXPECT_NEAR(walker.transform().position().z - z, 1.5f, 0.02f) << "the walk clip's speed";

    const float start = walker.transform().position().z;
    box("Step", {0, 0.1f, start + 4}, {4, 0.2f, 4}, groundLayer);  // from start + 2 to start + 6
    box("Wall", {0, 1.2f, start + 5.5f}, {4, 2, 1});  // its face at start + 5
    // Five seconds at 1.5 units a second would carry it 7.5 units, well past the wall's face at 5,
    // so it has time to climb the step and be stopped.
    e.frames(300);
    const Vec3 p = walker.transform().position();
    EXPECT_NEAR(p.y, 0.2f + 0.08f + 1, 0.02f) << "up on the step";
    // The 0.5 is half the body's width; the further 0.1 below leaves room for the 0.08 gap it
    // keeps from surfaces.
    EXPECT_LE(p.z, start + 5 - 0.5f);
    EXPECT_GT(p.z, start + 5 - 0.5f - 0.1f) << "stopped at the wall";
    EXPECT_TRUE(walker.isGrounded);
}

TEST_F(TouchMovers, BabyControllerFindsGroundWithinOnePointSixBelowItsPosition) {
    struct Case {
        float height;  // of its position above the ground
        bool grounded;
    };
    object("Baby").getComponent<BabyController>()->gravity = 0;  // hangs where it is put
    auto& baby = character<BabyController>("Baby");
    // The order matters: the miss at 1.65 follows a hit, so the null collider below shows that an
    // old hit is cleared, and the last case that ground is found again.
    for (const Case c : {Case{1.55f, true}, Case{1.65f, false}, Case{1.5f, true}}) {
        baby.transform().setPosition({10, c.height, 0});
        e.frames(1);
        EXPECT_EQ(baby.isGrounded, c.grounded) << c.height;
        EXPECT_EQ(animator(baby).applyRootMotion, c.grounded) << c.height;
        if (c.grounded) {
            // The reported distance is 0.1 less than the height, so 1.55 gives 1.45.
            EXPECT_NEAR(baby.hit.distance, c.height - 0.1f, 1e-4f);
            EXPECT_EQ(&baby.hit.collider->object(), &object("Ground"));
        } else {
            EXPECT_EQ(baby.hit.collider, nullptr);
        }
    }
}

TEST_F(TouchMovers, GravityPointingUpRefusesTheJumpWithOneWarningAndStaysFinite) {
    // The jump speed is the root of -2 * gravity * height, so a gravity of 5 would mean the root
    // of a negative number.
    object("Walker").getComponent<PlayerCharacterController>()->gravity = 5;
    object("Baby").getComponent<BabyController>()->gravity = 5;
    auto& walker = character<PlayerCharacterController>("Walker");
    auto& baby = character<BabyController>("Baby");
    const Vec3 walkerStart = walker.transform().position();
    const Vec3 babyStart = baby.transform().position();
    controls.press(KeyCode::Space);
    // Space stays down for all 60 frames, so a single warning in the log means it is not repeated
    // frame by frame.
    e.frames(60);

    // Gravity as given pulls them up a second's worth; the jump never adds to it.
    for (const float velocity : {walker.velocity_y, baby.velocity_y}) EXPECT_NEAR(velocity, 5, 1e-4f);
    EXPECT_FALSE(walker.canJump);
    EXPECT_FALSE(baby.canJump);
    EXPECT_GT(walker.transform().position().y, walkerStart.y);
    EXPECT_GT(baby.transform().position().y, babyStart.y);
    EXPECT_EQ(e.log().count("Walker: PlayerCharacterController refuses to jump: gravity 5"), 1u);
    EXPECT_EQ(e.log().count("Baby: BabyController refuses to jump: gravity 5"), 1u);
    EXPECT_FALSE(e.log().contains("not finite"));
}

TEST_F(TouchMovers, TheCharacterControllerMoversSwitchTheAudioListenerTheRigidBodyOneDoesNot) {
    SceneObject& hub = e.instantiateEmpty("Hub");
    auto& manager = hub.addComponent<game::GameManager>();
    for (const char* name : {"Listener0", "Listener1"})
        manager.audioListeners.emplace_back(&e.instantiateEmpty(name, &hub.transform()).addComponent<AudioListener>());
    AudioListener& first = *manager.audioListeners[0];
    AudioListener& second = *manager.audioListeners[1];

    Component* movers[] = {&character<PlayerCharacterController>("Walker"), &character<BabyController>("Baby")};
    // The loop leaves each mover enabled, so the second one starts with the second listener on,
    // and switching it off has to bring the first back.
    for (Component* mover : movers) {
        mover->setEnabled(false);
        EXPECT_TRUE(first.enabled());
        EXPECT_FALSE(second.enabled());
        mover->setEnabled(true);
        EXPECT_FALSE(first.enabled());
        EXPECT_TRUE(second.enabled());
    }
    // Puts the first listener back on, so that a switch by the rigid body controller would show.
    movers[0]->setEnabled(false);
    character<RigidBodyController>("Body");
    EXPECT_TRUE(first.enabled()) << "untouched by the rigid body controller";
}

TEST_F(TouchMovers, RigidBodyControllerTurnsTheBodyAndTakesItsHorizontalVelocityFromRootMotion) {
    auto& mover = character<RigidBodyController>("Body");
    Rigidbody& body = *mover.object().getComponent<Rigidbody>();
    steps(10);
    controls.setStick({0, 1});
    steps(60);
    EXPECT_NEAR(body.velocity().z, 1.5f * 2, 0.01f) << "the walk's root motion times the multiplier";
    EXPECT_NEAR(body.velocity().x, 0, 1e-4f);
    EXPECT_NEAR(animator(mover).getFloat("Jump"), body.velocity().y, 1e-3f);
    EXPECT_TRUE(mover.isGrounded);

    controls.setStick({1, 0});
    steps(1);  // this step still turned towards the old input
    steps(10);  // 5/s of 0.02 s steps turns a tenth per step
    // After ten steps 90 * 0.9^10, about 31.4°, is left of the turn, so the heading is 58.6.
    EXPECT_NEAR(headingOf(mover.transform()), 90 * (1 - std::pow(0.9f, 10)), 0.05f);
    steps(120);
    EXPECT_NEAR(headingOf(mover.transform()), 90, 0.05f);
    EXPECT_NEAR(body.velocity().x, 3, 0.02f) << "the root motion follows the facing";
    EXPECT_NEAR(body.velocity().z, 0, 0.02f);
}

TEST_F(TouchMovers, RigidBodyControllerStopPlayerLeavesTheVelocityToPhysicsAndJumpsStillWork) {
    auto& mover = character<RigidBodyController>("Body");
    Rigidbody& body = *mover.object().getComponent<Rigidbody>();
    controls.setStick({0, 1});
    steps(60);
    e.time().timeScale = 0;  // frames of no time: no root-motion velocity to work out
    // Root-motion velocity is distance over frame time, which would divide by zero here; the body
    // has to keep its speed of 3 through these frames.
    e.frames(3);
    EXPECT_NEAR(body.velocity().z, 3, 0.01f);
    EXPECT_FALSE(e.log().contains("not finite"));
    e.time().timeScale = 1;

    controls.setStick({0, 0});
    steps(60);
    EXPECT_NEAR(body.velocity().z, 0, 0.01f) << "standing still stops the body";

    controls.setStick({0, 1});
    steps(60);
    // Set while the body still moves at 3: with the flag on, releasing the stick no longer brings
    // the velocity to zero as it did above.
    mover.stopPlayer = true;
    controls.setStick({0, 0});
    steps(60);
    EXPECT_NEAR(body.velocity().z, 3, 0.01f) << "nothing stops it on frictionless ground";

    controls.press(KeyCode::Space);
    controls.release(KeyCode::Space);
    // Two steps bring the jump and a single step of gravity: 3 - 9.81 * 0.02 = 2.804. The forward
    // speed of 3 has to survive the jump.
    steps(2);
    EXPECT_NEAR(body.velocity().y, 3 - 9.81f * 0.02f, 1e-3f) << "jumpPower, then one step of gravity";
    EXPECT_NEAR(animator(mover).getFloat("Jump"), body.velocity().y, 1e-4f);
    EXPECT_NEAR(body.velocity().z, 3, 0.01f);
}

}  // namespace
