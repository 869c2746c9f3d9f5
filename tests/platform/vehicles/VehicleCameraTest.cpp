#include <gtest/gtest.h>

#include "platform/camera/CameraRig.h"
#include "platform/vehicles/BikeCamera.h"
#include "platform/vehicles/CarCamera.h"
#include "platform/vehicles/CarController.h"
#include "platform/vehicles/MotorbikeController.h"

using namespace test;

namespace {

struct CarScene {
    TestEngine e;
    CarController& car = e.instantiateEmpty("Car").addComponent<CarController>();
    SceneObject& rig = makeRig();
    CarCamera& carCamera = *rig.getComponent<CarCamera>();

    // The rig starts inactive, as in a scene where it waits for driving, with the camera as its child.
    SceneObject& makeRig() {
        SceneObject& o = e.instantiateEmpty("CarCameraRig");
        o.setActive(false);
        e.instantiateEmpty("View", &o.transform()).addComponent<Camera>();
        o.addComponent<CarCamera>().setEnabled(false);
        o.setActive(true);
        return o;
    }
};

TEST(CarCamera, OwnsTheCameraOfItsChild) {
    CarScene s;
    EXPECT_EQ(s.carCamera.camera(), s.e.find("CarCameraRig/View")->getComponent<Camera>());
}

TEST(CarCamera, TrailsBehindAndAboveTheCarOnlyWhileEnabled) {
    CarScene s;
    s.car.transform().setPositionAndRotation({10, 0, 0}, math::euler(0, 90, 0));  // facing +X
    s.carCamera.playerCar = &s.car;
    s.e.frames(3);
    expectNear(s.rig.transform().position(), {0, 0, 0});  // disabled: stays put

    s.carCamera.setEnabled(true);
    s.e.frames(1);  // the first frame after enabling places it exactly
    expectNear(s.rig.transform().position(), {10 - s.carCamera.distance, s.carCamera.height, 0});
    const Vec3 toCar = glm::normalize(s.car.transform().position() - s.rig.transform().position());
    expectNear(s.rig.transform().forward(), toCar);

    // The car drives on: the rig lags behind, then catches up.
    s.car.transform().setPosition({30, 0, 0});
    s.e.frames(1);
    const float x = s.rig.transform().position().x;
    EXPECT_GT(x, 10 - s.carCamera.distance);
    EXPECT_LT(x, 30 - s.carCamera.distance - 1);
    s.e.frames(240);
    expectNear(s.rig.transform().position(), {30 - s.carCamera.distance, s.carCamera.height, 0}, 1e-3f);
    // The child camera goes with the rig.
    expectNear(s.carCamera.camera()->transform().position(), s.rig.transform().position());
}

TEST(CarCamera, FlippedCarOrNoCarKeepsItSane) {
    CarScene s;
    s.carCamera.setEnabled(true);
    s.e.frames(2);  // no player car: nothing moves
    expectNear(s.rig.transform().position(), {0, 0, 0});
    s.carCamera.playerCar = &s.car;
    s.car.transform().setEulerAngles({-90, 0, 0});  // nose straight up
    s.rig.transform().setPosition({0, 0, 5});
    s.e.frames(1);
    const Vec3 p = s.rig.transform().position();
    EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z));
    EXPECT_GT(p.z, 0.0f);  // stays on the side it was on
}

TEST(BikeCamera, TrailsTheMotorbike) {
    TestEngine e;
    auto& bike = e.instantiateEmpty("Bike").addComponent<MotorbikeController>();
    bike.transform().setPosition({0, 0, 20});
    auto& cam = e.instantiateEmpty("BikeCam").addComponent<BikeCamera>();
    cam.target = &bike;
    e.frames(1);
    expectNear(cam.transform().position(), {0, cam.height, 20 - cam.distance});
    cam.setEnabled(false);
    bike.transform().setPosition({0, 0, 50});
    e.frames(5);
    EXPECT_NEAR(cam.transform().position().z, 20 - cam.distance, 1e-4f);
}

}  // namespace
