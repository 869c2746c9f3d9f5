#pragma once
#include <string>
#include <vector>

#include "levels/MissionScript.h"
#include "platform/core/EventHook.h"

namespace engine {
class Text;
template <class T> class TypeBuilder;
}  // namespace engine

namespace game {

// Mission script of the bomb hunt: each bomb found finishes a goal; a countdown shown in text labels runs
// against the hunt.
class L5 : public MissionScript {
public:
    int bombsPicked = 0;
    int numberOfBombsToBeFound = 4;
    engine::EventHook onAllBombFound;
    float timeRemaining = 600;
    bool timerIsRunning = false;
    engine::EventHook onTimerRunOut;
    std::vector<engine::Ref<engine::Text>> countDowns;
    engine::Ref<engine::SceneObject> countDownContainer;

    void BombFound();
    void StartTimer();
    void StopTimer();
    // "mm:ss" of the remaining time, counted up by one second so that the display reaches 00:00 only at
    // the very end.
    static std::string DisplayTime(float timeToDisplay);

    void update() override;
    void lateUpdate() override;

    static void describe(engine::TypeBuilder<L5>& t);
};

}  // namespace game
