// The car-chase level: cars sent one at a time on the paths in turn, 2 s after each call, the next after each
// destruction, and the report when the last expected car is destroyed; its broken configurations.
#include <gtest/gtest.h>

#include "enemies/DestructableVehicle.h"
#include "levels/Level6.h"
#include "platform/splines/SplineFollower.h"
#include "platform/splines/SplinePath.h"
#include "support/Probe.h"

using namespace test;
using namespace game;

namespace {

// A chase level with `cars` cars under "Level/Cars" and `paths` paths (each along +Z from x = 10 · i).
std::string chaseScene(int cars, int paths, bool withParent = true) {
    json level = {{"name", "Level"}, {"children", json::array()}};
    json component = {{"type", "Level6"}, {"cars", json::array()}, {"paths", json::array()}};
    // Left out on request, to build the file that must be refused.
    if (withParent) component["carsParent"] = "Level/Cars";
    json carList = json::array();
    for (int i = 0; i < cars; ++i) {
        const std::string name = "Car" + std::to_string(i);
        component["cars"].push_back("Level/Cars/" + name);
        // Each car starts with its follower stopped, and its vehicle component refers to the
        // follower on the same object. It has no path of its own; the level has to supply one.
        carList.push_back({{"name", name},
                           {"components", {{{"type", "SplineFollower"}, {"moving", false}, {"speed", 10}},
                                           {{"type", "DestructableVehicle"}, {"spline", "Level/Cars/" + name}}}}});
    }
    level["children"].push_back({{"name", "Cars"}, {"children", carList}});
    for (int i = 0; i < paths; ++i) {
        const std::string name = "Path" + std::to_string(i);
        component["paths"].push_back("Level/" + name);
        level["children"].push_back(
            {{"name", name},
             {"components", {{{"type", "SplinePath"}, {"points", {{10 * i, 0, 0}, {10 * i, 0, 100}}}}}}});
    }
    // Added last because the array takes a copy: paths pushed into the component after this would
    // not reach the level.
    level["components"] = json::array({component});
    return json({{"objects", {level}}}).dump();
}

// Loads a chase scene and counts the final report. The listener holds a pointer to this object, so
// a Chase must stay where it was built.
struct Chase {
    TestEngine e;
    Level6* level = nullptr;
    int allDestroyed = 0;

    Chase(int cars, int paths) {
        auto scene = std::make_unique<Scene>(e, "test");
        SceneLoader(e).buildScene(json::parse(chaseScene(cars, paths)), "test.json", *scene);
        e.activateScene(std::move(scene));
        level = e.find("Level")->getComponent<Level6>();
        level->onAllCarsDestroyed.addListener([this] { ++allDestroyed; });
    }
    DestructableVehicle& car(int i) { return *level->cars[static_cast<std::size_t>(i)]; }
    // The path index a deployed car drives on, from where it is.
    int pathOf(int i) { return static_cast<int>(std::lround(car(i).transform().position().x / 10)); }
};

TEST(Level6, ThreeCarsOnTwoPathsTakePathsOneZeroOneEachTwoSecondsAfterItsCall) {
    Chase c(3, 2);
    for (int i = 0; i < 3; ++i) EXPECT_FALSE(c.car(i).object().activeSelf()) << i;
    // Nothing in the scene file gives a car its level, so the level itself must have filled this
    // in.
    EXPECT_EQ(c.car(0).level.get(), c.level);

    // The path index moves on before it is used: the first car gets 1, the second wraps round to
    // 0, and the third gets 1 again.
    const int expectedPaths[] = {1, 0, 1};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        if (i == 0) c.level->DeployCar();  // the scene's hook sends the first; each destruction the next
        // 119 frames are one short of the 2 s wait, and two more take it just past. The same count
        // holds for later cars, whose wait starts at the previous car's destruction.
        c.e.frames(119);
        EXPECT_FALSE(c.car(i).object().activeSelf());
        c.e.frames(2);
        ASSERT_TRUE(c.car(i).object().activeSelf());
        EXPECT_FALSE(c.car(i).spline->paused());
        c.e.frames(30);
        EXPECT_EQ(c.pathOf(i), expectedPaths[i]);
        // Half a second at 10 units a second is about 5 units, so 3 shows that the car is driving
        // and leaves room for a late start.
        EXPECT_GT(c.car(i).transform().position().z, 3);
        c.car(i).Destroyed();
        // The report comes with the third destruction, inside the call, and not with the earlier
        // ones.
        EXPECT_EQ(c.allDestroyed, i == 2 ? 1 : 0);
    }
    EXPECT_EQ(c.level->carsDeployed, 3);
    // 300 frames are 5 s, more than twice the wait, so a fourth deployment would have shown by
    // now.
    c.e.frames(300);
    EXPECT_EQ(c.level->carsDeployed, 3) << "nothing more to send";
}

TEST(Level6, WithOnePathEveryCarTakesIt) {
    Chase c(2, 1);
    c.level->DeployCar();
    // 125 frames cover the 120 of the wait with a few to spare.
    c.e.frames(125);
    EXPECT_EQ(c.pathOf(0), 0);
    c.car(0).Destroyed();
    c.e.frames(125);
    // With a single path the index wraps to 0 each time.
    EXPECT_EQ(c.pathOf(1), 0);
}

TEST(Level6, TwoCallsDuringTheWaitWithOneCarLeftSendItOnce) {
    Chase c(1, 2);
    c.level->DeployCar();
    c.e.frames(30);
    // The second call comes while the first still waits, so both pass the check for remaining
    // cars. Their waits end near frames 120 and 150, well within the 230 run, and the later one
    // must find nothing left to send.
    c.level->DeployCar();
    c.e.frames(200);
    EXPECT_EQ(c.level->carsDeployed, 1);
    EXPECT_TRUE(c.car(0).object().activeSelf());
}

TEST(Level6, WithoutPathsItSaysSoAndSendsNothing) {
    // Two cars but no paths: the call must log the problem and leave the cars hidden, not choose
    // from an empty list.
    Chase c(2, 0);
    c.level->DeployCar();
    c.e.frames(200);
    EXPECT_EQ(c.level->carsDeployed, 0);
    EXPECT_FALSE(c.car(0).object().activeSelf());
    EXPECT_TRUE(c.e.log().contains("Level6 on 'Level': no paths to send the cars along"));
}

TEST(Level6, ASceneWithoutCarsParentDoesNotLoad) {
    TestEngine e;
    auto scene = std::make_unique<Scene>(e, "test");
    try {
        SceneLoader(e).buildScene(json::parse(chaseScene(1, 1, false)), "test.json", *scene);
        FAIL() << "loaded";
    } catch (const LoadError& error) {
        // The parent is the sole fault in this file, so a second issue would mean that one error
        // had been reported twice or had caused another.
        ASSERT_EQ(error.issues().size(), 1u);
        EXPECT_EQ(error.issues()[0].object, "Level");
        EXPECT_EQ(error.issues()[0].field, "Level6.carsParent");
        EXPECT_EQ(error.issues()[0].message, "required field is not set");
    }
}

}  // namespace
