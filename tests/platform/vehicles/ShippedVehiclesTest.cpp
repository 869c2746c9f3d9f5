// The car and motorbike templates the game ships stand on their wheels and drive.
#include "DriveFixture.h"

using namespace test;

namespace {

TEST(ShippedVehicles, StandOnTheirWheelsAndDriveOff) {
    // Declared outside the loop, so it outlives both worlds built from its templates.
    Assets shipped{SKYLINE_ASSET_DIR};
    for (const char* name : {"Car", "Motorbike"}) {
        SCOPED_TRACE(name);
        DriveWorld w;
        SceneObject& o = w.engine.instantiate(*shipped.get<Template>(name), Vec3(0, 0, -100), Quat(1, 0, 0, 0));
        WheeledVehicle& vehicle = *o.getComponent<WheeledVehicle>();
        // The vehicle settles before it is given control, so the height and wheel checks see it at
        // rest.
        w.seconds(2);
        EXPECT_NEAR(o.transform().position().y, 0, 0.02f);
        for (std::size_t i = 0; i < vehicle.wheelCount(); ++i) EXPECT_TRUE(vehicle.wheelGrounded(i)) << i;
        vehicle.canControl = true;
        w.hold(1);
        w.seconds(3);
        EXPECT_GT(vehicle.speed(), 20);
        EXPECT_NEAR(heading(vehicle), 0, 1);
        // The streamed text is evaluated only when the check fails, so front() is never called on
        // an empty log.
        EXPECT_TRUE(w.engine.log().lines().empty()) << w.engine.log().lines().front().text;
    }
}

TEST(ShippedVehicles, TheCarsWheelModelsSitOnTheGround) {
    DriveWorld w;
    SceneObject& o = w.engine.instantiate(*Assets{SKYLINE_ASSET_DIR}.get<Template>("Car"));
    w.seconds(2);
    // A wheel touching the ground at y = 0 has its centre one radius up, here between 0.32 and
    // 0.36.
    for (const char* wheel : {"Wheels/FrontLeft", "Wheels/FrontRight", "Wheels/RearLeft", "Wheels/RearRight"})
        EXPECT_NEAR(o.transform().find(wheel)->position().y, 0.34f, 0.02f) << wheel;
}

}  // namespace
