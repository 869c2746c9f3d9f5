#include <gtest/gtest.h>

#include "platform/camera/CameraRig.h"

using namespace test;

namespace {

TEST(Camera, MainIsTheCameraOnTheActiveMainCameraObject) {
    CameraRig r;
    EXPECT_EQ(Camera::main(r.e), &r.camera);
    r.main.setActive(false);
    EXPECT_EQ(Camera::main(r.e), nullptr);
    SceneObject& other = r.e.instantiateEmpty("Other");
    other.setTag("MainCamera");
    EXPECT_EQ(Camera::main(r.e), nullptr);  // tagged, but carries no camera
}

TEST(Camera, MainFollowsCamerasEnabledDisabledAndRetagged) {
    CameraRig r;
    SceneObject& spare = r.e.instantiateEmpty("Spare");
    Camera& second = spare.addComponent<Camera>();
    EXPECT_EQ(Camera::main(r.e), &r.camera) << "the spare is not tagged";
    spare.setTag("MainCamera");
    EXPECT_EQ(Camera::main(r.e), &r.camera) << "the first one enabled wins";
    r.camera.setEnabled(false);
    EXPECT_EQ(Camera::main(r.e), &second);
    r.camera.setEnabled(true);
    EXPECT_EQ(Camera::main(r.e), &second) << "enabled again, it now comes after the spare";
    r.e.destroy(spare);
    r.e.frames(1);
    EXPECT_EQ(Camera::main(r.e), &r.camera);
    r.main.setTag("Untagged");
    EXPECT_EQ(Camera::main(r.e), nullptr);
}

TEST(Camera, MainOfAnEngineWithoutCameraSystemIsLookedUpInTheScene) {
    TestEngine e;
    SceneObject& o = e.instantiateEmpty("Main");
    o.setTag("MainCamera");
    Camera& camera = o.addComponent<Camera>();
    EXPECT_EQ(Camera::main(e), &camera);
    camera.setEnabled(false);
    EXPECT_EQ(Camera::main(e), nullptr);
}

TEST(Camera, ViewportRaysAndProjectionAgree) {
    CameraRig r;
    r.main.transform().setPositionAndRotation({3, 1, -2}, math::euler(20, 35, 10));
    r.camera.fieldOfView = 50;
    r.camera.aspect = 4.0f / 3.0f;

    const Ray centre = r.camera.viewportPointToRay({0.5f, 0.5f});
    expectNear(centre.direction, r.main.transform().forward());
    expectNear(centre.origin, r.main.transform().position() + r.main.transform().forward() * r.camera.nearClipPlane);

    for (Vec2 v : {Vec2{0.5f, 0.5f}, Vec2{0, 0}, Vec2{1, 1}, Vec2{0.2f, 0.9f}, Vec2{1.3f, -0.4f}}) {
        const Ray ray = r.camera.viewportPointToRay(v);
        EXPECT_NEAR(glm::length(ray.direction), 1.0f, 1e-5f);
        const Vec3 p = r.camera.worldToViewportPoint(ray.point(7));
        EXPECT_NEAR(p.x, v.x, 1e-4f);
        EXPECT_NEAR(p.y, v.y, 1e-4f);
    }
}

TEST(Camera, ViewportEdgesFollowFieldOfViewAndAspect) {
    CameraRig r;  // at the origin looking along +Z
    r.camera.fieldOfView = 90;
    r.camera.aspect = 2;
    // With a 90 degree vertical view the top edge rises one metre per metre of depth; the right edge two.
    expectNear(r.camera.worldToViewportPoint({0, 5, 5}), {0.5f, 1, 5});
    expectNear(r.camera.worldToViewportPoint({10, 0, 5}), {1, 0.5f, 5});
    expectNear(r.camera.viewportPointToRay({1, 0.5f}).direction, glm::normalize(Vec3{2, 0, 1}));
    // +X is to the right and +Y up on the screen; depth is negative behind the camera.
    EXPECT_LT(r.camera.worldToViewportPoint({-1, 0, 5}).x, 0.5f);
    EXPECT_LT(r.camera.worldToViewportPoint({0, 0, -3}).z, 0.0f);
    // A point level with the lens does not project to infinity or NaN.
    const Vec3 side = r.camera.worldToViewportPoint({1, 0, 0});
    EXPECT_TRUE(std::isfinite(side.x) && std::isfinite(side.y));
}

}  // namespace
