#pragma once
#include <optional>
#include <string>
#include <vector>

#include "app/PilotInput.h"
#include "platform/core/Engine.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"
#include "platform/input/InputBindings.h"
#include "platform/navigation/NavMesh.h"

namespace engine {
class InputFeed;
class SceneObject;
class Transform;
class WheeledVehicle;
}  // namespace engine

namespace game {
class Enemy;
class AimBehaviour;
class BombUI;
class DestructableVehicle;
class FlyBehaviour;
class Goal;
class Objective;
class PilotHint;
class UIManager;
}  // namespace game

namespace app {

// What the pilot plays: one level of the Gameplay scene, within a limit of game time.
struct PilotPlan {
    int level = 0;
    double timeLimit = 600;
    bool wrongWire = false;  // cut a wire other than the one the bomb's timer names, to see the bomb go off
    bool wholeGame = false;  // from launch: the front door, then every level from the first, each by "Next"
    int dieAtGoal = -1;      // from this goal on stand still until the level fails, then restart it and play on
};

// Plays the game as a player would, through a gamepad that the touch input polls like a real one. At the end
// of every frame it looks at what a player sees (the goal on screen and the hint its level carries for it,
// the hero, the enemies, the camera, the end panels) and chooses the stick and buttons for the next frame.
// It never moves, hurts or calls anything in the game. The run ends when the level's complete panel shows
// (`finished`), or fails when the failed panel shows or the time runs out (`failure` names the goal). Playing
// the whole game it first works the front door's screens and goes on from each complete panel to the next
// level, and finishes on the last level's complete panel.
class Pilot : public engine::EngineSystem {
public:
    explicit Pilot(PilotPlan plan) : plan_(plan) {}

    void sceneActivated(engine::Engine& engine, engine::Scene& scene) override;
    void afterLateUpdate(engine::Engine& engine) override;
    // The feed the pilot's presses go through, as the window's events do; without one it does not play.
    void useFeed(engine::InputFeed& feed);

    bool finished() const { return finished_; }
    // Empty while the level has not failed.
    const std::string& failure() const { return failure_; }
    bool over() const { return finished_ || !failure_.empty(); }

private:
    void forgetLevel(double now);
    void findLevel(engine::Engine& engine);
    void judge(engine::Engine& engine);
    void play(engine::Engine& engine);
    const game::Goal* currentGoal() const;
    std::string currentGoalText() const;

    // Skills: each sets the stick and buttons of the next frame.
    void reach(engine::Engine& engine, const engine::Vec3& point, float radius);
    void defeat(engine::Engine& engine, const engine::SceneObject* group);
    void talk(engine::Engine& engine);
    bool dialogueShowing() const;
    void fly(engine::Engine& engine, const engine::Vec3& point, float radius);
    bool wallAhead(engine::Engine& engine, const engine::Vec3& toward) const;
    bool flying() const;
    void refreshEnemies(engine::Engine& engine, const engine::SceneObject* group);
    game::Enemy* nearestEnemy() const;
    void extinguish(engine::Engine& engine, const engine::SceneObject* fires);
    bool aimAt(const engine::Vec3& point);
    void setAiming(engine::Engine& engine, bool on);
    void follow(engine::Engine& engine, const engine::SceneObject* markers, float radius);
    bool workHudButtons(engine::Engine& engine);
    void holdKey(engine::KeyCode key, bool held);
    void letGo();
    void defuse(engine::Engine& engine);
    void workMenus(engine::Engine& engine);
    void takeNextLevel(engine::Engine& engine);
    // Standing still at the plan's goal until the level fails, then the failed panel's Restart (PilotRestart.cpp).
    bool idlingToDie() const;
    void restartAfterFailure(engine::Engine& engine);
    bool pressMenuButton(engine::Engine& engine, const std::string& path);
    void drive(engine::Engine& engine, const engine::SceneObject* route);
    void ride(engine::Engine& engine, const engine::SceneObject* route);
    engine::WheeledVehicle* drivenVehicle() const;
    void steer(engine::Engine& engine, const engine::WheeledVehicle& vehicle, const engine::Vec3& point,
               float topSpeed);
    void setMovingStick(engine::Vec2 axes);
    void throwBall(engine::Engine& engine, const engine::SceneObject* hoop);
    // Fireballs and the beam on a fire out of reach (PilotShooting.cpp).
    bool playShooting(engine::Engine& engine, const game::PilotHint& hint);
    bool playBattle(engine::Engine& engine, const game::PilotHint& hint);
    bool lineOfFire(engine::Engine& engine, const game::Enemy& enemy, const engine::Vec3& hand,
                    const engine::Vec3& feet, float width);
    std::optional<engine::Vec3> firingSpot(engine::Engine& engine, const game::Enemy& enemy);
    void flank(engine::Engine& engine, const game::Enemy& enemy);
    void intercept(engine::Engine& engine, const engine::SceneObject* spots);
    void chooseAmbush(game::DestructableVehicle& car, const engine::SceneObject& spots);
    void beamHighFire(engine::Engine& engine, const engine::SceneObject* holder);
    void shoot(engine::Engine& engine, const engine::SceneObject* group);
    engine::Vec3 launchPoint() const;
    void pressFire(engine::Engine& engine);
    void fireballs(engine::Engine& engine, const engine::SceneObject* group, float range);
    game::Enemy* fireballTarget(float range) const;
    void push(const engine::Vec3& worldDirection, float amount);
    void tap(engine::GamepadButton button);
    void holdStill();

    engine::Vec3 heroPosition() const;
    engine::Vec3 heroForward() const;

    PilotPlan plan_;
    std::optional<PilotPad> pad_;
    std::optional<PilotKeys> keys_;
    engine::Ref<engine::Transform> hero_;
    engine::Ref<game::FlyBehaviour> flight_;
    engine::Ref<engine::Transform> camera_;
    engine::Ref<game::Objective> level_;
    engine::Ref<game::UIManager> hud_;
    engine::Ref<engine::SceneObject> holdButton_;
    engine::Ref<engine::SceneObject> tapButton_;
    engine::Ref<game::BombUI> bomb_;
    engine::Ref<game::AimBehaviour> aim_;
    std::vector<engine::Ref<game::Goal>> goals_;
    std::vector<engine::Ref<game::Enemy>> enemies_;
    const engine::SceneObject* enemyGroup_ = nullptr;
    double enemiesRefreshed_ = -1;
    double levelStart_ = 0;
    double lineShown_ = -1;  // when the pilot began reading the conversation line on screen

    engine::NavMeshPath path_;
    engine::Vec3 pathGoal_{0};
    double pathTime_ = -1;
    engine::Vec3 progressFrom_{0};
    double progressTime_ = 0;
    std::vector<engine::GamepadButton> released_;      // tapped last frame, let go in this one
    std::vector<engine::GamepadButton> justReleased_;  // let go in this frame: not to be tapped again in it
    double lastToggle_ = -1;                         // when the pilot last pressed a button that toggles
    bool holdingUse_ = false;
    double stuckSince_ = 0;     // since when the vehicle the pilot drives has stood still though it should go
    double backingUntil_ = -1;  // until when it backs off from what stopped it
    std::vector<engine::Ref<game::DestructableVehicle>> cars_;
    engine::Ref<game::DestructableVehicle> ambushCar_;  // the car the ambush below was chosen for
    engine::Ref<engine::Transform> ambushSpot_;
    float ambushAcross_ = 0;  // distance along the car's route straight across from the spot
    float fireLeft_ = 0;      // the high fire's time left when the beam last played on it
    float beamUnheeded_ = 0;  // seconds the beam has been held on that fire without it going down
    engine::Vec3 detourTo_{0};
    double detourUntil_ = -1;
    double firePressed_ = -1;
    const game::Enemy* tracked_ = nullptr;  // the enemy whose walk the fireballs lead
    engine::Vec3 trackedAt_{0}, trackedVelocity_{0};
    double trackedTime_ = -1;

    double sceneStart_ = 0;      // real time at which the screen on show was loaded
    double lastMenuPress_ = -1;  // real time of the pilot's last press on a menu
    bool menuConfirmed_ = false; // the screen's button was pressed: wait for the screen to go
    bool rewardTaken_ = false;   // the complete panel's doubled reward was taken (or not offered)
    bool levelComplete_ = false; // playing the whole game, the level is done and the next one is to be taken
    bool restarting_ = false;    // the level failed as planned: Restart is pressed on the failed panel
    int nextLevel_ = 0;          // playing the whole game, the level expected next
    int lastLevel_ = 0;
    double flankUntil_ = -1;  // game time until which the pilot steps round a gunman it cannot hit from here
    const game::Enemy* spotFor_ = nullptr;  // the gunman the firing spot was chosen for (compared, never read)
    std::optional<engine::Vec3> spot_;      // where the pilot walks to have a clear shot at him
    double spotUntil_ = -1;                 // game time after which the spot is chosen again
    double lastShot_ = -1;      // when the pilot last pressed Fire

    bool finished_ = false;
    std::string failure_;
};

}  // namespace app
