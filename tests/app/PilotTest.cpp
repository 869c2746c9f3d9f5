// The autoplay pilot plays a small level of the Sandbox (beat two of the three goons) through its virtual
// gamepad only, and names the goal it was stuck on when a level runs out of time.
#include <gtest/gtest.h>

#include <optional>

#include "app/Pilot.h"
#include "enemies/Enemy.h"
#include "platform/core/SceneManager.h"
#include "platform/input/InputFeed.h"
#include "player/Player.h"
#include "support/GameEngine.h"
#include "ui/UIManager.h"

using namespace test;

namespace {

struct PilotLevel : ::testing::Test {
    GameEngine e;
    std::optional<engine::InputFeed> feed;

    app::Pilot& start(app::PilotPlan plan) {
        e.addRunSystems();
        app::Pilot& pilot = e.addSystem<app::Pilot>(plan);
        pilot.useFeed(feed.emplace(e));
        e.prefs().setInt("Level", plan.level);
        e.scenes().loadFileNow(dataDir() / "scenes/PilotGoons.json");
        return pilot;
    }
    int playUntilOver(const app::Pilot& pilot, int maxFrames) {
        for (int frame = 0; frame < maxFrames; ++frame) {
            if (pilot.over()) return frame;
            e.frames(1);
        }
        return -1;
    }
};

TEST_F(PilotLevel, BeatsTheGoonsWithItsFistsAndSeesTheLevelComplete) {
    app::Pilot& pilot = start({0, 600});
    const int frames = playUntilOver(pilot, 60 * 120);
    ASSERT_NE(frames, -1);
    EXPECT_TRUE(pilot.finished()) << pilot.failure();
    int beaten = 0;
    for (game::Enemy* enemy : e.findObjectsOfType<game::Enemy>(true)) beaten += enemy->isDead;
    EXPECT_GE(beaten, 2);
    EXPECT_TRUE(e.get<game::UIManager>("HUD").ObjectiveCompletePanel->activeInHierarchy());
    EXPECT_GT(e.get<game::Player>("Hero").hp, 0);
}

TEST_F(PilotLevel, ALevelOverItsTimeFailsWithTheGoalOnScreen) {
    app::Pilot& pilot = start({0, 1});
    ASSERT_NE(playUntilOver(pilot, 200), -1);
    EXPECT_FALSE(pilot.finished());
    EXPECT_EQ(pilot.failure(), "level 0 was not finished in 1 s; stuck at the goal \"Stop two of the goons\"");
}

}  // namespace
