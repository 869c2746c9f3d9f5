// The keyboard-driven set: PlayerInput reading the engine keyboard, PlayerController moving the rigid body,
// AnimationManager driving "Horizontal" and "Vertical".
#include <cmath>

#include "player/AltControllerScene.h"
#include "player/PlayerController.h"
#include "player/PlayerInput.h"

using namespace test;
using game::PlayerController;
using game::PlayerInput;

namespace {

using KeyboardSet = AltControllerScene;

TEST_F(KeyboardSet, KeysSetTheBodysVelocityRelativeToTheCameraAndTheBodyKeepsItWhenReleased) {
    auto& input = character<PlayerInput>("Keyboard");
    PlayerController& mover = *input.playerController;
    Rigidbody& body = *mover.characterRigigdbody;
    Animator& anim = animator(input);
    camera().setRotation(math::euler(0, 90, 0));  // looking along +X
    steps(5);

    keyboard.press(KeyCode::W);
    steps(2);  // the input is read in one frame and applied in the next physics step
    EXPECT_NEAR(body.velocity().x, 5, 1e-4f);
    EXPECT_NEAR(body.velocity().z, 0, 1e-4f);
    EXPECT_NEAR(mover.moveDirection.x, 5, 1e-5f);
    EXPECT_NEAR(headingOf(mover.transform()), 90 * 0.02f, 1e-3f) << "turned a fiftieth of the way in one step";
    EXPECT_FLOAT_EQ(input.moveAmount, 1);
    steps(30);
    EXPECT_NEAR(anim.getFloat("Vertical"), 0.5f, 0.01f);
    EXPECT_FLOAT_EQ(anim.getFloat("Horizontal"), 0);

    keyboard.press(KeyCode::LeftShift);
    steps(2);
    EXPECT_NEAR(body.velocity().x, 15, 1e-4f) << "sprinting triples the speed";
    steps(30);
    EXPECT_NEAR(anim.getFloat("Vertical"), 1, 0.01f);

    keyboard.release(KeyCode::W);
    keyboard.release(KeyCode::LeftShift);
    steps(1);  // the last step with the keys read before
    const float heading = headingOf(mover.transform());
    steps(30);
    EXPECT_NEAR(body.velocity().x, 15, 1e-3f) << "without input it slides on with its last velocity";
    EXPECT_FLOAT_EQ(headingOf(mover.transform()), heading);
    EXPECT_NEAR(anim.getFloat("Vertical"), 0, 0.01f);
    EXPECT_FLOAT_EQ(input.moveAmount, 0);
}

TEST_F(KeyboardSet, LeavingTheGroundPushesDownOnceAndFindingItClearsAir) {
    object("Keyboard").transform().setPosition({20, 5, 0});  // more than the ray's 2 units up
    auto& input = character<PlayerInput>("Keyboard");
    PlayerController& mover = *input.playerController;
    Rigidbody& body = *mover.characterRigigdbody;
    steps(1);
    EXPECT_TRUE(input.air);
    EXPECT_TRUE(mover.groundd);
    steps(9);
    // Ten steps of gravity and, in the second, the push of twice gravity on a body of 1 kg.
    EXPECT_NEAR(body.velocity().y, -9.81f * 0.02f * 12, 1e-3f);

    int found = 0;
    while (input.air && found < 100) {
        steps(1);
        ++found;
    }
    EXPECT_FALSE(input.air);
    EXPECT_LT(body.transform().position().y, 0.9f + 2) << "found once the ray reaches the ground";
    EXPECT_EQ(input.hit.collider, object("Ground").getComponent<Collider>());
}

}  // namespace
