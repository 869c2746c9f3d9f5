/*
 * Keeps the score of a round of throws and announces the outcome. The turn counter is static and
 * lowered outside this class, so its label is rewritten every frame, while the score label changes
 * only at the start and when a point lands. Once the counter is at zero, `checkTurnsLeft` settles
 * the result, switches the spawner off and lets a coroutine fire one of two hooks after a short
 * delay.
 */
#include "interaction/basketBallScore.h"

#include <string>

#include "platform/core/Engine.h"
#include "platform/data/TypeRegistry.h"
#include "platform/ui/Ui.h"

namespace game {

using namespace engine;

namespace {
constexpr float completionDelay = 0.3f;
}

void basketBallScore::start() {
    numberOfTurns = turnsPerChallenge;
    showTurns();
    showScore();
}

// The launcher counts the turns down; the label follows.
void basketBallScore::update() { showTurns(); }

void basketBallScore::OnRightAnwer() {
    isGoal = true;
    ++score;
    showScore();
    engine().log().info("RIGHT");
}

void basketBallScore::NoScoreAdded() { isGoal = false; }

void basketBallScore::checkTurnsLeft() {
    if (numberOfTurns != 0) return;
    // The verdict is fixed before the wait: with 4 points, 4 >= 5 is false and `onFailed` will
    // run, even if another point lands during the 0.3 s.
    startRoutine(waitSomeTime(score >= pointsToComplete));
    if (spwanCheck) spwanCheck->setActive(false);
}

Routine basketBallScore::waitSomeTime(bool isComplete) {
    co_await WaitForSeconds{completionDelay};
    if (isComplete) Finish.invoke();
    else onFailed.invoke();
}

void basketBallScore::showTurns() const {
    if (NumberOfTurnText) NumberOfTurnText->text = std::to_string(numberOfTurns);
}

void basketBallScore::showScore() const {
    if (scoreText) scoreText->text = std::to_string(score);
}

void basketBallScore::describe(TypeBuilder<basketBallScore>& t) {
    t.field("Finish", &basketBallScore::Finish).field("score", &basketBallScore::score)
        .field("NumberOfTurnText", &basketBallScore::NumberOfTurnText).field("scoreText", &basketBallScore::scoreText)
        .field("spwanCheck", &basketBallScore::spwanCheck).field("onFailed", &basketBallScore::onFailed);
    t.op("OnRightAnwer", &basketBallScore::OnRightAnwer).op("NoScoreAdded", &basketBallScore::NoScoreAdded)
        .op("checkTurnsLeft", &basketBallScore::checkTurnsLeft);
}

}  // namespace game
