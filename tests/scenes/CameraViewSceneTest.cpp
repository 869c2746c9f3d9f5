// The Gameplay scene's camera keeps the hero in view: from every level's start the hero can walk forward (or
// the camera shows what stops him), and however the player looks around, nothing stands between the camera
// and the hero. The levels' opening shots and cutscenes keep the horizon level and the camera clear of walls.
#include <gtest/gtest.h>

#include "camera/CameraFocus.h"
#include "platform/camera/CameraBrain.h"
#include "platform/input/InputSources.h"
#include "platform/input/TouchInput.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"
#include "support/GameEngine.h"

using namespace test;

namespace {

class CameraView : public ::testing::Test {
protected:
    GameEngine e;
    VirtualControls* controls = nullptr;

    CameraView() {
        e.addRunSystems();
        controls = e.system<TouchInput>()->source<VirtualControls>();
    }
    void start(int level) {
        e.prefs().setInt("Level", level);
        e.scenes().loadNow("Gameplay");
        e.frames(30);
        passOpeningShot();
    }
    // A level's opening camera shot or cutscene holds the controls; the player walks once it is over.
    void passOpeningShot() {
        for (const game::CameraFocus* focus : e.findObjectsOfType<game::CameraFocus>()) {
            e.frames(static_cast<int>(game::CameraFocus::autoFocusDelay * 60) + 1);
            for (int frame = 0; frame < 600 && focus->focusing(); ++frame) e.frames(1);
        }
        for (int frame = 0; frame < 900 && e.system<TouchInput>()->suspended(); ++frame) e.frames(1);
    }
    Vec3 hero() { return e.at("Hero").transform().position(); }
    Vec3 target() { return e.at("Hero/CameraTarget").transform().position(); }
    Vec3 camera() { return e.at("Cameras/CarCamera/Main Camera").transform().position(); }
    PhysicsWorld& physics() { return *e.system<PhysicsWorld>(); }

    // What stands on the line from the hero's head to the camera, if anything but the hero himself.
    std::optional<RaycastHit> blockerOfView() {
        const Vec3 line = camera() - target();
        const std::uint32_t notTheHero = PhysicsWorld::defaultQueryLayers & ~e.project().layers.mask({"Player"});
        return physics().raycast(target(), glm::normalize(line), glm::length(line), notTheHero, TriggerInteraction::Ignore);
    }
    std::string describe(const std::optional<RaycastHit>& hit) {
        return hit ? hit->collider->object().path() + " at " + std::to_string(hit->distance) + " m" : "nothing";
    }
};

TEST_F(CameraView, FromEveryLevelsStartWalkingForwardMovesTheHeroOrTheCameraShowsWhatStopsHim) {
    for (int level = 0; level < 10; ++level) {
        start(level);
        const Vec3 from = hero();
        controls->setAxis(Axis::Vertical, 1);
        e.frames(180);
        controls->setAxis(Axis::Vertical, 0);
        const Vec3 moved = hero() - from;
        const float distance = glm::length(Vec3(moved.x, 0, moved.z));
        if (distance >= 3) continue;
        // Stopped: whatever stands in his way must show beside or above him, seen from the camera.
        const Transform& t = e.at("Hero").transform();
        const auto wall = physics().raycast(hero() + math::up, t.forward(), 1.5f);
        ASSERT_TRUE(wall) << "level " << level << ": the hero moved " << distance << " m and nothing is in his way";
        bool shown = false;
        for (float up = 0; up <= 3 && !shown; up += 0.25f) {
            const Vec3 toWall = wall->point + math::up * up - camera();
            const auto seen = physics().raycast(camera(), glm::normalize(toWall), glm::length(toWall) + 0.05f);
            shown = seen && seen->collider == wall->collider;
        }
        EXPECT_TRUE(shown) << "level " << level << ": the hero moved " << distance << " m, stopped by "
                           << describe(wall) << ", which the camera does not show";
    }
}

TEST_F(CameraView, AfterMouseLookSweepsTheLineFromTheCameraToTheHeroIsClear) {
    start(0);
    // A wall just behind the hero, where the camera would otherwise sit.
    SceneObject& wall = e.activeScene().createObject("Test wall");
    wall.transform().setPosition(hero() + Vec3(0, 2, -2.5f));
    wall.addComponent<BoxCollider>().setSize({12, 4, 0.5f});
    e.frames(2);
    struct Sweep {
        float mouseX, mouseY;
        int frames;
    };
    for (const Sweep s : {Sweep{0, 0, 30}, Sweep{1, 0, 40}, Sweep{-1, 0, 90}, Sweep{0, 1, 40}, Sweep{0, -1, 60},
                          Sweep{1, 0.5f, 60}, Sweep{-0.5f, -1, 45}}) {
        for (int i = 0; i < s.frames; ++i) {
            controls->setAxis(Axis::MouseX, s.mouseX);
            controls->setAxis(Axis::MouseY, s.mouseY);
            e.frames(1);
        }
        controls->setAxis(Axis::MouseX, 0);
        controls->setAxis(Axis::MouseY, 0);
        e.frames(1);
        EXPECT_FALSE(blockerOfView()) << "after a look of (" << s.mouseX << ", " << s.mouseY << "): "
                                      << describe(blockerOfView()) << " hides the hero";
    }
}

// Every level's first seconds: the opening shot or cutscene (while it holds the controls) and the blends into
// and out of it. The horizon stays level throughout, and while the shot holds, away from the blends (which
// start at the follow camera, wherever the hero's surroundings put it), the camera keeps clear of every collider
// and does not look steeply up (up a tower's facade, with the street and the hero out of the picture).
TEST_F(CameraView, OpeningShotsKeepTheHorizonLevelAndTheCameraClearOfWalls) {
    constexpr float clearance = 1.5f;  // metres from the camera to the nearest collider
    const float maxRoll = std::sin(glm::radians(2.0f));
    const float maxLookUp = std::sin(glm::radians(20.0f));
    const std::uint32_t notTheHero = PhysicsWorld::defaultQueryLayers & ~e.project().layers.mask({"Player"});
    for (int level = 0; level < 10; ++level) {
        e.prefs().setInt("Level", level);
        e.scenes().loadNow("Gameplay");
        float worstRoll = 0, worstLookUp = -1;
        std::string nearWall;
        for (int frame = 0; frame < 14 * 60; ++frame) {
            e.frames(1);
            const Transform& eye = e.at("Cameras/CarCamera/Main Camera").transform();
            worstRoll = std::max(worstRoll, std::abs(eye.right().y));
            if (!nearWall.empty() || !e.system<TouchInput>()->suspended() ||
                e.get<CameraBrain>("Cameras/CarCamera/Main Camera").isBlending())
                continue;
            worstLookUp = std::max(worstLookUp, eye.forward().y);
            for (Collider* c : physics().overlapSphere(eye.position(), clearance, notTheHero, TriggerInteraction::Ignore))
                nearWall = c->object().path() + " at frame " + std::to_string(frame);
        }
        EXPECT_LE(worstRoll, maxRoll) << "level " << level << ": the horizon tilts by "
                                      << glm::degrees(std::asin(worstRoll)) << " degrees";
        EXPECT_EQ(nearWall, "") << "level " << level << ": the shot's camera comes within " << clearance << " m";
        EXPECT_LE(worstLookUp, maxLookUp) << "level " << level << ": the shot looks up by "
                                          << glm::degrees(std::asin(worstLookUp)) << " degrees";
    }
}

}  // namespace
