#pragma once
#include "platform/core/Component.h"
#include "platform/core/EventHook.h"
#include "platform/core/Ref.h"

namespace engine {
class SceneObject;
class Text;
template <class T> class TypeBuilder;
}  // namespace engine

namespace game {

// The score keeper of the ball-throwing challenge: ten throws, one point per throw that lands; when the
// turns have run out, five points or more complete the challenge. The launcher counts the turns down on the
// program-wide `numberOfTurns`, which every challenge sets back to ten before its first frame, so a challenge
// played again in the same run has its ten turns. A challenge that ends short of five points runs `onFailed`,
// so the level can end rather than leave the player with no balls and nothing to do.
class basketBallScore : public engine::Component {
public:
    static constexpr int turnsPerChallenge = 10;
    static constexpr int pointsToComplete = 5;

    engine::EventHook Finish;
    inline static int numberOfTurns = turnsPerChallenge;
    int score = 0;
    engine::Ref<engine::Text> NumberOfTurnText;
    engine::Ref<engine::Text> scoreText;
    // The ball spawner's object, switched off when the turns run out.
    engine::Ref<engine::SceneObject> spwanCheck;
    bool isGoal = false;
    engine::EventHook onFailed;

    void OnRightAnwer();
    void NoScoreAdded();
    void checkTurnsLeft();
    engine::Routine waitSomeTime(bool isComplete);

    void start() override;
    void update() override;

    static void describe(engine::TypeBuilder<basketBallScore>& t);

private:
    void showTurns() const;
    void showScore() const;
};

}  // namespace game
