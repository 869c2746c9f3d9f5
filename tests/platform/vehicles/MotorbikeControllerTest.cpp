// The motorbike: upright whatever happens, leaning into its turns.
#include "DriveFixture.h"

using namespace test;

namespace {

// Both steering directions and straight running get a world of their own, so no lean or heading
// carries over. The callback sets leanModel while the bike is still switched off.
TEST(MotorbikeController, LeansIntoItsTurnsAndStaysUpright) {
    for (const float steer : {1.0f, -1.0f, 0.0f}) {
        SCOPED_TRACE(steer);
        DriveWorld w;
        Transform* model = nullptr;
        MotorbikeController& bike = w.bike({0, 0, -100}, [&](SceneObject& o) {
            model = &w.engine.instantiateEmpty("Model", &o.transform()).transform();
            o.getComponent<MotorbikeController>()->leanModel = model;
        });
        bike.maxLeanAngle = 30;
        bike.canControl = true;
        w.hold(1);
        w.seconds(2);
        w.hold(0.5f, steer);
        // Keeps the lowest value over all 100 steps, so a brief wobble counts too; 0.9999 allows a
        // tilt of about 0.8 degrees.
        float uprightness = 1;
        for (int i = 0; i < 100; ++i) {
            w.steps(1);
            uprightness = std::min(uprightness, bike.transform().up().y);
        }
        EXPECT_GT(uprightness, 0.9999f);
        EXPECT_LE(std::abs(bike.leanAngle()), 30);
        // The model's top tips towards the inside of the turn.
        const float tip = glm::dot(model->up(), bike.transform().right());
        if (steer == 0) {
            EXPECT_NEAR(bike.leanAngle(), 0, 0.5f);
        } else {
            // Multiplying by steer folds both sides into one check: a lean of -20 with steer -1
            // gives 20.
            EXPECT_GT(bike.leanAngle() * steer, 10);
            EXPECT_GT(tip * steer, 0.15f);
        }
        // The tip is the sine of the lean angle: 30 degrees gives 0.5.
        EXPECT_NEAR(tip, std::sin(glm::radians(bike.leanAngle())), 1e-4f);
    }
}

TEST(MotorbikeController, KnocksDoNotTipItOver) {
    DriveWorld w;
    MotorbikeController& bike = w.bike();
    w.seconds(1);
    Rigidbody& body = *bike.getComponent<Rigidbody>();
    // The impulse acts about x and z at once, so it pushes the bike both lengthwise and sideways.
    body.addTorque({2000, 0, 2000}, ForceMode::Impulse);
    w.seconds(1);
    EXPECT_GT(bike.transform().up().y, 0.9999f);
    EXPECT_TRUE(bike.wheelGrounded(0) && bike.wheelGrounded(1));
}

}  // namespace
