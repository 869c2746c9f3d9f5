#include <gtest/gtest.h>

#include "interaction/basketBallScore.h"
#include "platform/ui/Ui.h"
#include "support/Probe.h"

using namespace test;
using game::basketBallScore;

namespace {

// The score keeper with its two labels and the ball spawner's object.
struct Challenge : ::testing::Test {
    TestEngine e;
    Text& turnsLabel = e.instantiateEmpty("Turns").addComponent<Text>();
    Text& scoreLabel = e.instantiateEmpty("Score").addComponent<Text>();
    SceneObject& spawner = e.instantiateEmpty("Spawner");
    int finished = 0;
    int failed = 0;

    basketBallScore& keeper(const char* name = "Keeper") {
        auto& k = e.instantiateEmpty(name).addComponent<basketBallScore>();
        k.NumberOfTurnText = &turnsLabel;
        k.scoreText = &scoreLabel;
        k.spwanCheck = &spawner;
        k.Finish.addListener([this] { ++finished; });
        k.onFailed.addListener([this] { ++failed; });
        return k;
    }
    // Throws as the launcher counts them, `scored` of them landing.
    void play(basketBallScore& k, int throws, int scored) {
        for (int i = 0; i < throws; ++i) {
            --basketBallScore::numberOfTurns;
            if (i < scored)
                k.OnRightAnwer();
            else
                k.NoScoreAdded();
            k.checkTurnsLeft();
            e.frames(1);
        }
    }
};

TEST_F(Challenge, EveryChallengeStartsWithTenTurnsAndTheLabelsFollowTheCount) {
    basketBallScore::numberOfTurns = 0;  // as a challenge played earlier in the run left it
    basketBallScore& k = keeper();
    e.frames(1);
    EXPECT_EQ(basketBallScore::numberOfTurns, 10);
    EXPECT_EQ(turnsLabel.text, "10");
    EXPECT_EQ(scoreLabel.text, "0");

    play(k, 3, 2);
    EXPECT_EQ(turnsLabel.text, "7");
    EXPECT_EQ(scoreLabel.text, "2");
    EXPECT_FALSE(k.isGoal);
    EXPECT_EQ(e.log().count("RIGHT"), 2u);
    EXPECT_TRUE(spawner.activeSelf()) << "turns remain";

    // Played again, as after a restart of the level.
    e.destroy(k.object());
    e.frames(1);
    keeper("Replay");
    e.frames(1);
    EXPECT_EQ(basketBallScore::numberOfTurns, 10);
    EXPECT_EQ(turnsLabel.text, "10");
}

// Short of five points the challenge reports its failure, so the level can end instead of leaving the player
// with no balls and nothing to do.
TEST_F(Challenge, WhenTheTurnsRunOutFivePointsCompleteItAfterAMomentAndFewerFailIt) {
    struct Case {
        int scored;
        int finishes;
    };
    for (const Case& c : {Case{5, 1}, Case{4, 0}, Case{10, 1}, Case{0, 0}}) {
        SCOPED_TRACE(c.scored);
        finished = 0;
        failed = 0;
        spawner.setActive(true);
        basketBallScore& k = keeper();
        e.frames(1);
        play(k, 10, c.scored);
        EXPECT_FALSE(spawner.activeSelf());
        EXPECT_EQ(k.score, c.scored);
        e.frames(16);  // 0.27 s
        EXPECT_EQ(finished + failed, 0);
        e.frames(3);
        EXPECT_EQ(finished, c.finishes);
        EXPECT_EQ(failed, 1 - c.finishes);
        e.destroy(k.object());
        e.frames(1);
    }
}

}  // namespace
