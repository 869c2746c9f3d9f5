#include "app/Pilot.h"

#include <algorithm>
#include <cmath>

#include "core/GameManager.h"
#include "core/LevelManager.h"
#include "enemies/Enemy.h"
#include "interaction/BombUI.h"
#include "interaction/Fire.h"
#include "interaction/Wire.h"
#include "levels/Goal.h"
#include "levels/Objective.h"
#include "levels/PilotHint.h"
#include "story/CoversationManager.h"
#include "player/FlyBehaviour.h"
#include "platform/camera/Camera.h"
#include "platform/device/Device.h"
#include "platform/hudnav/HudNavigationSystem.h"
#include "platform/input/InputSources.h"
#include "platform/input/InputFeed.h"
#include "platform/input/GamepadSource.h"
#include "platform/input/TouchInput.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/ui/Ui.h"
#include "player/AimBehaviour.h"
#include "ui/UIManager.h"

namespace app {

using engine::GamepadButton;
using engine::Vec2;
using engine::Vec3;
using engine::GamepadStick;

namespace {
constexpr float pathRefresh = 0.5f;     // seconds between path queries while walking
constexpr float cornerReached = 0.6f;   // metres: a path corner this close counts as passed
constexpr float stuckTime = 2.0f;       // seconds without half a metre of progress before a jump
constexpr float strikeRange = 1.8f;     // metres from an enemy at which the hero stops and strikes
constexpr float strikeAim = 0.95f;      // cosine of the largest angle off the enemy at which a strike is thrown
constexpr float enemyRefresh = 1.0f;    // seconds between looks for enemies (groups release them over time)
constexpr float tooClose = 0.7f;        // metres: nearer than this the hero cannot turn onto the enemy, so it backs off
constexpr float lineRead = 0.5f;        // seconds a conversation line stays up before the pilot moves it on
constexpr float flyClearance = 4.0f;    // metres above the landing point at which the pilot flies across
constexpr float landingHeight = 1.5f;   // metres above the landing point at which flight is switched off
constexpr float beamRange = 5.0f;       // metres from a fire at which the hero stops and aims the beam
constexpr float flameHeight = 0.6f;     // metres above a fire's foot where the crosshair goes
constexpr float beamOnTarget = 2.5f;    // degrees off the flames within which the beam is held
constexpr float lookGain = 0.08f;       // look stick deflection per degree off the target
constexpr float toggleGap = 0.6f;       // seconds between presses of a button that toggles (aim, Use)

Vec3 flat(Vec3 v) { return {v.x, 0, v.z}; }
}  // namespace

void Pilot::useFeed(engine::InputFeed& feed) {
    if (feed.gamepad()) pad_.emplace(feed, *feed.gamepad());
    if (feed.keyboardMouse()) keys_.emplace(feed);
}

// A scene load ends whatever was on show: the pilot lets go of the controls and forgets the level it played,
// so nothing it keeps points into the scene that was unloaded and every skill starts afresh.
void Pilot::sceneActivated(engine::Engine& engine, engine::Scene&) {
    letGo();
    forgetLevel(engine.time().time);
    sceneStart_ = engine.time().unscaledTime;
    menuConfirmed_ = rewardTaken_ = levelComplete_ = restarting_ = false;
}

void Pilot::forgetLevel(double now) {
    hero_ = nullptr;
    flight_ = nullptr;
    camera_ = nullptr;
    level_ = nullptr;
    hud_ = nullptr;
    holdButton_ = tapButton_ = nullptr;
    bomb_ = nullptr;
    aim_ = nullptr;
    goals_.clear();
    enemies_.clear();
    enemyGroup_ = nullptr;
    enemiesRefreshed_ = -1;
    levelStart_ = now;
    lineShown_ = -1;
    path_.corners.clear();
    pathTime_ = -1;
    progressTime_ = now;
    released_.clear();
    justReleased_.clear();
    lastToggle_ = -1;
    stuckSince_ = 0;
    backingUntil_ = -1;
    cars_.clear();
    ambushCar_ = nullptr;
    ambushSpot_ = nullptr;
    fireLeft_ = beamUnheeded_ = 0;
    detourUntil_ = -1;
    firePressed_ = -1;
    tracked_ = nullptr;
    trackedTime_ = -1;
    flankUntil_ = -1;
    spotFor_ = nullptr;
    spot_.reset();
    spotUntil_ = -1;
    lastShot_ = -1;
}

void Pilot::afterLateUpdate(engine::Engine& engine) {
    if (!pad_ || over()) return;
    for (GamepadButton button : released_) pad_->release(button);
    std::swap(released_, justReleased_);
    released_.clear();
    if (!level_) findLevel(engine);
    if (!level_ && plan_.wholeGame) workMenus(engine);
    if (!level_ && !over()) return;
    if (level_) judge(engine);
    // The run's end comes before a Next or Restart under way: once over, the pilot is never called again.
    if (over()) {
        letGo();
        if (auto* device = engine.system<engine::Device>()) device->quit();
        return;
    }
    if (levelComplete_) return takeNextLevel(engine);
    if (restarting_) return restartAfterFailure(engine);
    play(engine);
}

// The hub's hero and HUD, the main camera, and the level the level manager switched on.
void Pilot::findLevel(engine::Engine& engine) {
    game::GameManager* hub = game::GameManager::instance.get();
    if (!hub || !hub->player || !hub->levelManager) return;
    engine::SceneObject* levels = hub->levelManager->LevelParent.get();
    if (!levels) return;
    if (plan_.wholeGame) {
        int active = -1;
        for (int i = 0; i < levels->transform().childCount(); ++i)
            if (levels->transform().child(i)->object().activeInHierarchy()) active = i;
        if (active < 0) return;
        if (active != nextLevel_) {
            failure_ = "level " + std::to_string(active) + " came on where level " + std::to_string(nextLevel_) +
                       " was next";
            return;
        }
        plan_.level = active;
        lastLevel_ = levels->transform().childCount() - 1;
    }
    if (plan_.level < 0 || plan_.level >= levels->transform().childCount()) return;
    engine::SceneObject& level = levels->transform().child(plan_.level)->object();
    if (!level.activeInHierarchy()) return;
    level_ = level.getComponent<game::Objective>();
    hero_ = &hub->player->transform();
    flight_ = hub->player->getComponent<game::FlyBehaviour>();
    hud_ = hub->uIManager.get();
    aim_ = hub->player->getComponent<game::AimBehaviour>();
    holdButton_ = engine.activeScene().find("HUD/Canvas/HoldButton");
    tapButton_ = engine.activeScene().find("HUD/Canvas/TapButton");
    if (auto bombs = engine.findObjectsOfType<game::BombUI>(true); !bombs.empty()) bomb_ = bombs.front();
    if (engine::Camera* camera = engine::Camera::main(engine)) camera_ = &camera->transform();
    std::vector<game::Goal*> goals;
    level.getComponentsInChildren<game::Goal>(goals, true);
    for (game::Goal* goal : goals) goals_.emplace_back(goal);
    levelStart_ = engine.time().time;
}

// The level ends as a player sees it end: by its complete or failed panel, or by running out of time.
void Pilot::judge(engine::Engine& engine) {
    if (!hud_) return;
    const std::string where = "level " + std::to_string(plan_.level);
    if (hud_->ObjectiveCompletePanel && hud_->ObjectiveCompletePanel->activeInHierarchy()) {
        if (!plan_.wholeGame || plan_.level >= lastLevel_) {
            finished_ = true;
        } else if (!levelComplete_) {
            levelComplete_ = true;
            nextLevel_ = plan_.level + 1;
            letGo();  // a stick still pushed would hold the menu's choice where it is
        }
    } else if (hud_->ObjectiveFailPanel && hud_->ObjectiveFailPanel->activeInHierarchy()) {
        if (restarting_) return;  // Restart is pressed or about to be: the panel stays up until the reload
        if (plan_.dieAtGoal >= 0) {
            restarting_ = true;
            letGo();
            return;
        }
        failure_ = where + " failed at the goal \"" + currentGoalText() + "\"";
    } else if (engine.time().time - levelStart_ > plan_.timeLimit) {
        failure_ = where + " was not finished in " + std::to_string(static_cast<int>(plan_.timeLimit)) +
                   " s; stuck at the goal \"" + currentGoalText() + "\"";
    }
}

const game::Goal* Pilot::currentGoal() const {
    for (const auto& goal : goals_)
        if (goal && goal->object().activeInHierarchy()) return goal.get();
    return nullptr;
}

std::string Pilot::currentGoalText() const {
    const game::Goal* goal = currentGoal();
    return goal ? goal->info : "";
}

// The goal's hint says what to do; without one the pilot fights whoever is about, as a player would.
void Pilot::play(engine::Engine& engine) {
    if (!hero_ || !camera_) return;
    if (dialogueShowing()) return talk(engine);
    if (idlingToDie()) {
        holdKey(engine::KeyCode::E, false);
        return holdStill();
    }
    const game::Goal* goal = currentGoal();
    const game::PilotHint* hint = goal ? goal->object().getComponent<game::PilotHint>() : nullptr;
    if (hint && (playShooting(engine, *hint) || playBattle(engine, *hint))) return;
    if (!hint || hint->action != game::PilotAction::Follow) holdKey(engine::KeyCode::E, false);
    const bool aimedSkill = hint && (hint->action == game::PilotAction::Extinguish ||
                                     hint->action == game::PilotAction::Fireball);
    if (!aimedSkill) {
        pad_->release(GamepadButton::North);
        setAiming(engine, false);
    }
    // Every other skill is played on foot: a flight still on from the last goal is switched off first.
    if (flying() && (!hint || hint->action != game::PilotAction::Fly)) {
        holdStill();
        return tap(GamepadButton::East);
    }
    if (!hint) return defeat(engine, nullptr);
    switch (hint->action) {
        case game::PilotAction::Reach:
            if (hint->target) return reach(engine, hint->target->transform().position(), hint->radius);
            return holdStill();
        case game::PilotAction::Defeat: return defeat(engine, hint->target.get());
        case game::PilotAction::Wait: return holdStill();
        case game::PilotAction::Extinguish: return extinguish(engine, hint->target.get());
        case game::PilotAction::Follow: return follow(engine, hint->target.get(), hint->radius);
        case game::PilotAction::Defuse: return defuse(engine);
        case game::PilotAction::Fly:
            if (hint->target) return fly(engine, hint->target->transform().position(), hint->radius);
            return holdStill();
        case game::PilotAction::Drive: return drive(engine, hint->target.get());
        case game::PilotAction::Ride: return ride(engine, hint->target.get());
        case game::PilotAction::Throw: return throwBall(engine, hint->target.get());
        case game::PilotAction::Intercept:
        case game::PilotAction::Beam:
        case game::PilotAction::Shoot: return;  // played by playShooting
        case game::PilotAction::Battle: return;  // played by playBattle
        case game::PilotAction::Fireball: return fireballs(engine, hint->target.get(), hint->radius);
    }
}

// Walks along the navigation mesh's path (straight on where there is none), sprinting while far, and jumps
// when it has made no headway for a while.
void Pilot::reach(engine::Engine& engine, const Vec3& point, float radius) {
    const Vec3 here = heroPosition();
    const double now = engine.time().time;
    if (glm::length(flat(point - here)) <= radius) return holdStill();

    engine::NavMesh* mesh = engine.system<engine::NavMesh>();
    if (mesh && (now - pathTime_ > pathRefresh || glm::distance(point, pathGoal_) > 1.0f)) {
        if (!mesh->findPath(here, point, path_)) path_.corners.clear();
        pathGoal_ = point;
        pathTime_ = now;
    }
    Vec3 next = point;
    for (const Vec3& corner : path_.corners)
        if (glm::length(flat(corner - here)) > cornerReached) {
            next = corner;
            break;
        }
    const float distance = glm::length(flat(point - here));
    push(next - here, 1.0f);
    if (distance > 8.0f) pad_->press(GamepadButton::RightShoulder);
    else pad_->release(GamepadButton::RightShoulder);

    if (glm::length(flat(here - progressFrom_)) > 0.5f) {
        progressFrom_ = here;
        progressTime_ = now;
    } else if (now - progressTime_ > stuckTime) {
        tap(GamepadButton::South);
        progressTime_ = now;
    }
}

// Closes in on the nearest live enemy, turns to it and throws a strike whenever the last one is done.
void Pilot::defeat(engine::Engine& engine, const engine::SceneObject* group) {
    refreshEnemies(engine, group);
    game::Enemy* enemy = nearestEnemy();
    if (!enemy) return holdStill();
    const Vec3 toEnemy = flat(enemy->transform().position() - heroPosition());
    if (glm::length(toEnemy) > strikeRange) return reach(engine, enemy->transform().position(), strikeRange);
    pad_->release(GamepadButton::RightShoulder);
    if (glm::length(toEnemy) < tooClose) return push(-toEnemy, 1.0f);
    const bool facing = glm::dot(glm::normalize(toEnemy), heroForward()) > strikeAim;
    push(toEnemy, facing ? 0.0f : 0.35f);
    if (facing) tap(GamepadButton::West);
}

// A conversation holds the controls: read each line a moment, then move it on as a player does (South).
void Pilot::talk(engine::Engine& engine) {
    holdStill();
    const double now = engine.time().time;
    if (lineShown_ < 0) lineShown_ = now;
    if (now - lineShown_ < lineRead) return;
    tap(GamepadButton::South);
    lineShown_ = -1;
}

bool Pilot::dialogueShowing() const {
    game::GameManager* hub = game::GameManager::instance.get();
    const game::CoversationManager* talks = hub ? hub->conversationManager.get() : nullptr;
    return talks && talks->DialoguePanel && talks->DialoguePanel->activeInHierarchy();
}

// Takes off (the fly button), climbs to clear the landing point, crosses to it with the stick along the camera,
// sinks over it and switches flight off just above it to drop the last metre; on the ground within `radius`
// it waits. Landed off the mark, it takes off again. Below the clearance a wall in the way is climbed straight
// up rather than pushed against: under a roof edge the push would hold the hero to the facade.
void Pilot::fly(engine::Engine& engine, const Vec3& point, float radius) {
    const Vec3 here = heroPosition();
    const float across = glm::length(flat(point - here));
    const float above = here.y - point.y;
    pad_->release(GamepadButton::RightTrigger);
    pad_->release(GamepadButton::LeftTrigger);
    if (!flying()) {
        if (across <= radius && std::abs(above) < 2.0f) return holdStill();
        holdStill();
        return tap(GamepadButton::East);
    }
    const bool over = across <= radius;
    if (!over && above < flyClearance) pad_->press(GamepadButton::RightTrigger);
    if (over && above > landingHeight) pad_->press(GamepadButton::LeftTrigger);
    if (over && above <= landingHeight) {
        holdStill();
        return tap(GamepadButton::East);
    }
    if (!over && above < flyClearance && wallAhead(engine, point - here)) {
        pad_->release(GamepadButton::RightShoulder);
        return push(point - here, 0.0f);
    }
    // Slow down near the point so the drag stops the hero over it.
    push(point - here, over ? 0.0f : std::min(1.0f, across / 8.0f + 0.2f));
    if (across > 20.0f) pad_->press(GamepadButton::RightShoulder);
    else pad_->release(GamepadButton::RightShoulder);
}

bool Pilot::flying() const { return flight_ && flight_->fly; }

// Whether a collider other than the hero stands within a couple of metres of his chest, flat along `toward`.
bool Pilot::wallAhead(engine::Engine& engine, const Vec3& toward) const {
    constexpr float reach = 2.0f;
    constexpr float chestHeight = 1.1f;
    auto* physics = engine.system<engine::PhysicsWorld>();
    const Vec3 direction = flat(toward);
    if (!physics || glm::length(direction) < 1e-4f) return false;
    const std::uint32_t notTheHero = engine::PhysicsWorld::defaultQueryLayers & ~engine.project().layers.mask({"Player"});
    return physics->raycast(heroPosition() + Vec3{0, chestHeight, 0}, glm::normalize(direction), reach, notTheHero,
                            engine::TriggerInteraction::Ignore)
        .has_value();
}

void Pilot::refreshEnemies(engine::Engine& engine, const engine::SceneObject* group) {
    const double now = engine.time().time;
    if (group == enemyGroup_ && now - enemiesRefreshed_ < enemyRefresh) return;
    enemyGroup_ = group;
    enemiesRefreshed_ = now;
    enemies_.clear();
    std::vector<game::Enemy*> found;
    if (group) group->getComponentsInChildren<game::Enemy>(found);
    else found = engine.findObjectsOfType<game::Enemy>();
    for (game::Enemy* enemy : found) enemies_.emplace_back(enemy);
}

game::Enemy* Pilot::nearestEnemy() const {
    game::Enemy* nearest = nullptr;
    float best = 0;
    for (const auto& enemy : enemies_) {
        if (!enemy || enemy->isDead || !enemy->object().activeInHierarchy()) continue;
        const float d = glm::distance(enemy->transform().position(), heroPosition());
        if (!nearest || d < best) {
            nearest = enemy.get();
            best = d;
        }
    }
    return nearest;
}

// The moving stick deflected toward a world direction as the camera sees it (the hero walks relative to the
// camera), `amount` of the way beyond the pad's dead zone.
// Walks up to the nearest fire still burning under `fires`, aims, puts the crosshair on its flames with the
// look stick and holds the beam while it stays there.
void Pilot::extinguish(engine::Engine& engine, const engine::SceneObject* fires) {
    pad_->release(GamepadButton::North);
    std::vector<game::Fire*> found;
    if (fires) fires->getComponentsInChildren<game::Fire>(found);
    const game::Fire* nearest = nullptr;
    for (const game::Fire* fire : found)
        if (!fire->extinguished() &&
            (!nearest || glm::distance(fire->transform().position(), heroPosition()) <
                             glm::distance(nearest->transform().position(), heroPosition())))
            nearest = fire;
    if (!nearest) {
        setAiming(engine, false);
        return holdStill();
    }
    const Vec3 foot = nearest->transform().position();
    if (glm::length(flat(foot - heroPosition())) > beamRange) {
        setAiming(engine, false);
        return reach(engine, foot, beamRange - 0.5f);
    }
    holdStill();
    setAiming(engine, true);
    if (aim_ && aim_->aiming && aimAt(foot + Vec3{0, flameHeight, 0})) pad_->press(GamepadButton::North);
}

// Turns the view toward `point` with the look stick; true once the screen's centre is on it.
bool Pilot::aimAt(const Vec3& point) {
    const Vec3 to = glm::normalize(point - camera_->position());
    const Vec3 view = camera_->forward();
    const float yawError =
        std::remainder(glm::degrees(std::atan2(to.x, to.z) - std::atan2(view.x, view.z)), 360.0f);
    const float pitchError = glm::degrees(std::asin(std::clamp(to.y, -1.0f, 1.0f)) -
                                          std::asin(std::clamp(view.y, -1.0f, 1.0f)));
    const Vec2 error{yawError, pitchError};
    if (glm::length(error) < 0.5f) {
        pad_->setStick(GamepadStick::Right, {0, 0});
    } else {
        // Past the dead zone at once, so small errors still turn the view.
        const Vec2 direction = glm::normalize(error);
        const float deflection = pad_->deadZone + std::min(glm::length(error) * lookGain, 1 - pad_->deadZone);
        pad_->setStick(GamepadStick::Right, direction * deflection);
    }
    return glm::length(error) < beamOnTarget;
}

// Aiming toggles with its button; the crosshair shows whether it is on.
void Pilot::setAiming(engine::Engine& engine, bool on) {
    if (!on) pad_->setStick(GamepadStick::Right, {0, 0});
    if (!aim_ || aim_->aiming == on) return;
    const double now = engine.time().time;
    if (now - lastToggle_ < toggleGap) return;
    lastToggle_ = now;
    tap(GamepadButton::LeftShoulder);
}

// Walks to the nearest HUD marker shown under `markers` and, where the HUD's hold or tap button comes up,
// works it with its key as a player at the keyboard would.
void Pilot::follow(engine::Engine& engine, const engine::SceneObject* markers, float radius) {
    if (workHudButtons(engine)) return holdStill();
    std::vector<engine::HudNavigationElement*> found;
    if (markers) markers->getComponentsInChildren<engine::HudNavigationElement>(found);
    const engine::HudNavigationElement* nearest = nullptr;
    for (const engine::HudNavigationElement* marker : found)
        if (!nearest || glm::distance(marker->transform().position(), heroPosition()) <
                            glm::distance(nearest->transform().position(), heroPosition()))
            nearest = marker;
    if (!nearest) return holdStill();
    reach(engine, nearest->transform().position(), radius);
}

// Holds Use while the hold button shows and taps it when the tap button shows; true while either is up.
bool Pilot::workHudButtons(engine::Engine& engine) {
    const bool holdShown = holdButton_ && holdButton_->activeInHierarchy();
    holdKey(engine::KeyCode::E, holdShown);
    if (holdShown) return true;
    if (!tapButton_ || !tapButton_->activeInHierarchy()) return false;
    const double now = engine.time().time;
    if (keys_ && now - lastToggle_ > toggleGap) {
        lastToggle_ = now;
        keys_->press(engine::KeyCode::E);
        keys_->release(engine::KeyCode::E);
    }
    return true;
}

// Lets go of every pad control and of the held E key.
void Pilot::letGo() {
    if (pad_) pad_->reset();
    holdKey(engine::KeyCode::E, false);
}

void Pilot::holdKey(engine::KeyCode key, bool held) {
    if (!keys_ || held == holdingUse_) return;
    holdingUse_ = held;
    if (held) keys_->press(key);
    else keys_->release(key);
}

// Reads the letter on the bomb's timer, chooses the wire bearing it with the D-pad and cuts it with South
// (or, told to, the wire after it).
void Pilot::defuse(engine::Engine& engine) {
    holdStill();
    game::BombUI* bomb = bomb_.get();
    if (!bomb || !bomb->takesCut() || !bomb->bombScreen || !bomb->bombScreen->activeInHierarchy() || !bomb->timerMark)
        return;
    std::vector<game::Wire*> wires;
    bomb->bombScreen->getComponentsInChildren<game::Wire>(wires);
    const auto named = std::find_if(wires.begin(), wires.end(), [&](const game::Wire* wire) {
        return wire->mark && wire->mark->text == bomb->timerMark->text;
    });
    if (named == wires.end()) return;
    const game::Wire* choice = plan_.wrongWire ? wires[(named - wires.begin() + 1) % wires.size()] : *named;
    const double now = engine.time().time;
    if (now - lastToggle_ < toggleGap / 3) return;
    lastToggle_ = now;
    tap(bomb->selectedWire() == choice ? GamepadButton::South : GamepadButton::DPadRight);
}

void Pilot::push(const Vec3& worldDirection, float amount) {
    Vec3 forward = flat(camera_->forward());
    Vec3 direction = flat(worldDirection);
    if (glm::length(forward) < 1e-4f || glm::length(direction) < 1e-4f || amount <= 0) {
        pad_->setStick(GamepadStick::Left, {0, 0});
        return;
    }
    forward = glm::normalize(forward);
    direction = glm::normalize(direction);
    const Vec2 stick{glm::dot(direction, engine::math::flatRight(forward)), glm::dot(direction, forward)};
    const float deflection = pad_->deadZone + (1 - pad_->deadZone) * std::min(amount, 1.0f);
    pad_->setStick(GamepadStick::Left, stick * deflection);
}

// Presses a button for one frame. A button let go in this frame stays up for it, or a tap every frame would
// read as one long hold and press nothing after the first.
void Pilot::tap(GamepadButton button) {
    if (std::find(justReleased_.begin(), justReleased_.end(), button) != justReleased_.end()) return;
    pad_->press(button);
    released_.push_back(button);
}

void Pilot::holdStill() {
    pad_->setStick(GamepadStick::Left, {0, 0});
    pad_->setStick(GamepadStick::Right, {0, 0});
    pad_->release(GamepadButton::RightShoulder);
}

Vec3 Pilot::heroPosition() const { return hero_ ? hero_->position() : Vec3{0}; }

Vec3 Pilot::heroForward() const {
    const Vec3 f = hero_ ? flat(hero_->forward()) : Vec3{0, 0, 1};
    return glm::length(f) > 1e-4f ? glm::normalize(f) : Vec3{0, 0, 1};
}

}  // namespace app
