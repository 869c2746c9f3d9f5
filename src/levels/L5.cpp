/*
 * Runs a search for a set number of items against a countdown. The timer flag gates both frame
 * steps: update takes time off, then lateUpdate writes the new value to the labels. Finding enough
 * items or running out of time clears the flag and fires the matching hook.
 */
#include "levels/L5.h"

#include <cmath>
#include <cstdio>

#include "platform/core/Engine.h"
#include "platform/data/TypeRegistry.h"
#include "platform/ui/Ui.h"

namespace game {

using namespace engine;

namespace {
// At least two digits, zero-padded, with the sign in front of the padding ("-05").
std::string twoDigits(float wholeNumber) {
    // The largest finite float prints as 39 digits, so 48 characters hold it with the terminator.
    char digits[48];
    std::snprintf(digits, sizeof digits, "%02.0f", std::fabs(wholeNumber));
    return wholeNumber < 0 ? std::string("-") + digits : std::string(digits);
}
}  // namespace

void L5::BombFound() {
    ++bombsPicked;
    // Each find finishes a goal before the count is tested, so the last goal is completed ahead of
    // onAllBombFound.
    CompleteCurrentGoal();
    if (bombsPicked >= numberOfBombsToBeFound) {
        // Only the flag is cleared, so the container stays visible with the last time drawn,
        // whereas StopTimer hides it.
        timerIsRunning = false;
        onAllBombFound.invoke();
    }
}

void L5::StartTimer() {
    timerIsRunning = true;
    if (countDownContainer) countDownContainer->setActive(true);
}

void L5::StopTimer() {
    timerIsRunning = false;
    if (countDownContainer) countDownContainer->setActive(false);
}

std::string L5::DisplayTime(float timeToDisplay) {
    // 600 becomes 601 and reads "10:01"; 59.5 becomes 60.5 and reads "01:00".
    const float t = timeToDisplay + 1;
    const float minutes = std::floor(t / 60);
    const float seconds = std::floor(std::fmod(t, 60.0f));
    return twoDigits(minutes) + ":" + twoDigits(seconds);
}

void L5::update() {
    if (!timerIsRunning) return;
    if (timeRemaining > 0) {
        // The frame that crosses zero still returns, so lateUpdate can draw the slightly negative
        // rest: -0.01 becomes 0.99 and reads "00:00". The next update reports the end.
        timeRemaining -= time().deltaTime;
        return;
    }
    engine().log().info("Time has run out!");
    timeRemaining = 0;
    // Cleared before the hook runs, so a listener that calls StartTimer is not overruled
    // afterwards.
    timerIsRunning = false;
    onTimerRunOut.invoke();
}

void L5::lateUpdate() {
    if (!timerIsRunning) return;
    for (const Ref<Text>& label : countDowns)
        if (label && label->object().activeInHierarchy()) label->text = DisplayTime(timeRemaining);
}

void L5::describe(TypeBuilder<L5>& t) {
    t.field("goals", &L5::goals).field("currentGoal", &L5::currentGoal).field("checkPoints", &L5::checkPoints)
        .field("bombsPicked", &L5::bombsPicked).field("numberOfBombsToBeFound", &L5::numberOfBombsToBeFound)
        .field("onAllBombFound", &L5::onAllBombFound).field("timeRemaining", &L5::timeRemaining)
        .field("timerIsRunning", &L5::timerIsRunning).field("onTimerRunOut", &L5::onTimerRunOut)
        .field("countDowns", &L5::countDowns).field("countDownContainer", &L5::countDownContainer);
    t.op("InitGoals", &L5::InitGoals).op("CompleteCurrentGoal", &L5::CompleteCurrentGoal)
        .op("EnableCheckPoint", &L5::EnableCheckPoint).op("BombFound", &L5::BombFound)
        .op("StartTimer", &L5::StartTimer).op("StopTimer", &L5::StopTimer);
}

}  // namespace game
