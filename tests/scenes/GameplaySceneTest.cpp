// The shipped Gameplay scene, run headless frame by frame.
#include <gtest/gtest.h>

#include "ads/AddsMain.h"
#include "audio/AudioController.h"
#include "camera/CameraManager.h"
#include "core/GameManager.h"
#include "core/LevelManager.h"
#include "core/SaveManager.h"
#include "customization/CarManager.h"
#include "levels/L5.h"
#include "levels/Level1.h"
#include "levels/Objective.h"
#include "platform/ads/AdSystem.h"
#include "platform/ads/InGameAdService.h"
#include "platform/audio/AudioSystem.h"
#include "platform/camera/CameraBrain.h"
#include "platform/camera/FreeLookCamera.h"
#include "platform/graphics/MeshRenderer.h"
#include "platform/hudnav/HudNavigationSystem.h"
#include "platform/navigation/NavMesh.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/input/TouchInput.h"
#include "platform/ui/PointerDispatcher.h"
#include "platform/ui/Ui.h"
#include "platform/vehicles/CarCamera.h"
#include "platform/vehicles/CarController.h"
#include "player/Player.h"
#include "support/GameEngine.h"
#include "ui/UIManager.h"

using namespace test;
using namespace game;

namespace {

// Every test gets its own fixture and so its own engine, with the run systems added before any
// scene is loaded. The helpers look objects up by path on each call, which matters after a reload,
// when references into the old scene no longer hold.
class GameplayScene : public ::testing::Test {
protected:
    GameEngine e;

    GameplayScene() { e.addRunSystems(); }

    // The level is stored before the load because the scene picks its level from that setting. One
    // frame is then run, so a test that counts frames or seconds starts with one already spent. A
    // test may call this again to load the scene anew.
    void start(int level) {
        e.prefs().setInt("Level", level);
        e.scenes().loadNow("Gameplay");
        e.frames(1);
    }
    SceneObject& at(std::string_view path) { return e.at(path); }
    template <class T> T& get(std::string_view path) { return e.get<T>(path); }
    LevelManager& levels() { return get<LevelManager>("Managers/LevelManager"); }
    UIManager& hud() { return get<UIManager>("HUD"); }
    // The cast is unchecked, so it holds only while the ad system's service is the in-game one.
    engine::InGameAdService& ads() {
        return static_cast<engine::InGameAdService&>(e.system<engine::AdSystem>()->service());
    }
    void click(std::string_view path) { get<engine::Button>(path).click(); }
    // Adding 0.5 rounds to the nearest frame: 1.9 seconds give 114 frames, even if the product
    // falls just short of 114 and would be cut to 113.
    void realSeconds(float seconds) { e.frames(static_cast<int>(seconds * 60.0f + 0.5f)); }
};

TEST_F(GameplayScene, StoredLevelActivatesOnlyThatLevelAndCollectsEveryObjective) {
    start(3);
    Transform& parent = at("Levels").transform();
    ASSERT_EQ(parent.childCount(), 10);
    ASSERT_EQ(levels().objectives.size(), 10u);
    for (int i = 0; i < 10; ++i) {
        SceneObject& level = parent.child(i)->object();
        EXPECT_EQ(level.activeSelf(), i == 3) << level.name();
        // Switched-off levels are collected too, in the order of the children, so objective i
        // belongs to level i. Other tests here rely on that when they pick an objective by its
        // level's number.
        EXPECT_EQ(levels().objectives[i].get(), level.getComponent<Objective>()) << level.name();
    }
    EXPECT_EQ(levels().TotalNumberOfLevels, 10);
    EXPECT_EQ(levels().currentActiveLevel, 3);
    EXPECT_EQ(e.prefs().getInt("Level"), 3);
}

TEST_F(GameplayScene, StartUpChainRunsEachInitOnceInOrderAndShowsTheStoredCash) {
    e.prefs().setInt("Cash", 1234);
    // The scene is loaded without start(), so that the chain can be read before the first frame
    // runs.
    e.scenes().loadNow("Gameplay");
    std::vector<std::string> chain;
    for (auto& entry : GameManager::init.entries()) chain.push_back(entry.operation);
    EXPECT_EQ(chain, (std::vector<std::string>{"SaveManager.Init", "CameraManager.Init", "UIManager.Init",
                                               "LevelManager.Init"}));
    e.frames(1);
    EXPECT_EQ(SaveManager::Instance.get(), &get<SaveManager>("Managers/SaveManager"));
    EXPECT_EQ(get<engine::CameraBrain>("Cameras/CarCamera/Main Camera").defaultBlend.style,
              engine::CameraBlendDefinition::Style::EaseInOut);
    EXPECT_TRUE(at("HUD/Canvas").activeSelf());
    EXPECT_FALSE(at("HUD/Canvas/Controls/CarControls").activeSelf());
    EXPECT_EQ(levels().objectives.size(), 10u);  // LevelManager.Init ran once
    EXPECT_TRUE(at("Environment").activeSelf());
    EXPECT_FLOAT_EQ(e.time().timeScale, 1.0f);
    EXPECT_EQ(get<engine::Text>("HUD/Canvas/Cash/Value").text, "1234");
    EXPECT_EQ(e.prefs().getInt("Cash"), 1234);
}

// One mesh for the whole middle of the city, built once the city and the level are switched on: from the
// plaza a walker reaches any street or pavement there, around the level's own obstacles, and the roofs the
// missions use are on it too.
TEST_F(GameplayScene, OneNavigationMeshReachesTheStreetsAroundThePlazaAndTheMissionRoofs) {
    start(2);
    // The query uses the mesh as it stands after the first frame, with level 2's obstacles
    // switched on.
    const engine::NavMesh& mesh = *e.system<engine::NavMesh>();
    const Vec3 plaza{0, 0.2f, -22};
    for (const Vec3 to : {Vec3{150, 0.1f, 37}, Vec3{-185, 0.1f, -150}, Vec3{100, 0.2f, 100}, Vec3{-25, 0.1f, -40}}) {
        SCOPED_TRACE(testing::Message() << to.x << ", " << to.z);
        engine::NavMeshPath path;
        ASSERT_TRUE(mesh.findPath(plaza, to, path));
        // Both the status and the last corner are checked, so a path that ends half a unit or more
        // from the target does not pass.
        EXPECT_EQ(path.status, engine::NavMeshPathStatus::Complete);
        EXPECT_LT(glm::distance(path.corners.back(), to), 0.5f);
    }
    // The height check matters as much as the hit: it ties the point to the roof's surface near
    // 39.2, not to some other walkable place.
    const auto roof = mesh.samplePosition({13, 39.5f, -61}, 1);  // Take to the Sky's rooftop
    ASSERT_TRUE(roof);
    EXPECT_NEAR(roof->position.y, 39.2f, 0.2f);
    // A fire's crate is in the way.
    EXPECT_FALSE(mesh.samplePosition({-25, 0.1f, -35}, 0.3f));
}

// The hero stands on a roof where it is drawn: a ray down onto any roof slab of the city meets its top.
TEST_F(GameplayScene, EveryRoofCollidesWhereItIsDrawn) {
    start(0);
    auto* physics = e.system<engine::PhysicsWorld>();
    std::vector<engine::MeshRenderer*> drawn;
    at("Environment").getComponentsInChildren<engine::MeshRenderer>(drawn);
    int roofs = 0;
    for (const engine::MeshRenderer* r : drawn) {
        const Transform& roof = r->transform();
        // The leading space keeps to names that end in the separate word "Roof".
        if (!roof.object().name().ends_with(" Roof")) continue;
        ++roofs;
        // Near a corner, clear of any narrower tier on top.
        const Vec3 size = roof.lossyScale();
        // The slab's position is its centre, so 0.45 of its size is nine tenths of the way to the
        // edge: on a slab 20 wide the ray starts 9 from the middle, 1 inside the edge. It starts 2
        // above the centre and points straight down.
        const Vec3 above = roof.position() + Vec3{0.45f * size.x, 2, 0.45f * size.z};
        const auto hit = physics->raycast(above, {0, -1, 0}, 10);
        ASSERT_TRUE(hit) << roof.object().path();
        // The drawn top is the centre plus half the height: a slab 1 high centred at 30 must be
        // hit at 30.5.
        EXPECT_NEAR(hit->point.y, roof.position().y + size.y / 2, 0.01f) << roof.object().path();
    }
    // Guards the loop itself: if the roofs were renamed, nothing would be compared and the test
    // would still pass.
    EXPECT_GT(roofs, 300);
}

TEST_F(GameplayScene, OnScreenControlsFeedTheTouchInput) {
    start(0);
    at("HUD/Canvas/Controls/PlayerControls/Aim").setActive(true);  // the first level keeps to melee
    at("Hero").setActive(false);  // no aiming or flying, which would hide buttons under the next presses
    engine::PointerDispatcher& pointers = *e.system<engine::PointerDispatcher>();
    const Vec2 screen{1920, 1080};  // the HUD's own resolution: canvas units are pixels
    // Turns a control's layout into a screen point: the anchor is a fraction of the screen and the
    // position an offset from it. An anchor of (1, 0) with an offset of (-200, 150) gives (1720,
    // 150). That is right only for a control anchored to a single point of a parent that fills the
    // screen.
    auto centreOf = [&](const std::string& name) {
        const auto& r = get<engine::RectTransform>("HUD/Canvas/Controls/PlayerControls/" + name);
        return r.anchorMin * screen + r.anchoredPosition;
    };
    engine::TouchInput& input = *e.system<engine::TouchInput>();
    const std::pair<const char*, KeyCode> buttons[] = {{"Aim", KeyCode::End},   {"Punch", KeyCode::Home},
                                                       {"Jump", KeyCode::Space}, {"Sprint", KeyCode::LeftShift},
                                                       {"Fly", KeyCode::F},      {"Beam", KeyCode::G}};
    for (auto [name, key] : buttons) {
        // Each press is released before the next one, so pointer 1 is free again, and a frame
        // follows both the press and the release before the key is read.
        pointers.press(1, centreOf(name), screen);
        e.frames(1);
        EXPECT_TRUE(input.getKey(key)) << name;
        pointers.release(1, centreOf(name), screen);
        e.frames(1);
        EXPECT_FALSE(input.getKey(key)) << name;
    }
    // Two pointers are held at once, to check that steering and looking work together. The stick
    // is still down when the look pad is dragged.
    pointers.press(1, centreOf("Stick") + Vec2(0, 160), screen);  // the stick's top edge
    pointers.press(2, centreOf("Stick") + Vec2(900, 300), screen);  // on the look pad
    // The drag is 20 pixels to the right within one frame, which the look axis reports below as 2.
    pointers.move(2, centreOf("Stick") + Vec2(920, 300), screen);
    e.frames(1);
    EXPECT_FLOAT_EQ(input.getAxisRaw(engine::Axis::Vertical), 1);
    EXPECT_FLOAT_EQ(input.getAxisRaw(engine::Axis::MouseX), 2);
}

// The goal's text on the HUD, and markers over its place.
TEST_F(GameplayScene, FirstGoalShowsWhenTheMissionStarts) {
    // The list is built afresh on each call, so it can be compared before and after a goal
    // changes.
    const auto markers = [] {
        std::vector<std::string> labels;
        for (const engine::HudNavigationElement* m : engine::HudNavigationSystem::current()->elements())
            labels.push_back(m->label);
        return labels;
    };
    start(0);
    EXPECT_TRUE(at("HUD/Canvas/Goal").activeSelf());
    EXPECT_EQ(get<engine::Text>("HUD/Canvas/Goal/Text").text, "Meet Chief Ramos at the plaza");
    EXPECT_TRUE(at("Levels/0 First Patrol/Goals/Goal0").activeSelf());
    EXPECT_FALSE(at("Levels/0 First Patrol/Goals/Goal1").activeSelf());
    EXPECT_EQ(markers(), std::vector<std::string>{"Chief Ramos"});
    // No frame is run after this call, so the text and the markers must change within it.
    get<Level1>("Levels/0 First Patrol").CompleteCurrentGoal();
    EXPECT_EQ(get<engine::Text>("HUD/Canvas/Goal/Text").text, "Stop the two thugs");
    EXPECT_EQ(markers(), std::vector<std::string>{"Thugs"});
}

TEST_F(GameplayScene, CompletingTheObjectiveShowsThePanelAndRequestsAnAd) {
    start(0);
    // Completes the objective directly instead of playing the mission; index 0 matches the level
    // started above.
    levels().objectives[0]->ObjectiveComplete();
    EXPECT_TRUE(at("HUD/BehaviourCanvas/ObjectiveCompletePanel").activeInHierarchy());
    EXPECT_FALSE(at("HUD/Canvas").activeSelf());
    EXPECT_TRUE(at("Cameras/UiCamera").activeSelf());
    EXPECT_FLOAT_EQ(e.time().timeScale, 0.001f);
    // Asserted, not just expected, because the next line dereferences the overlay.
    ASSERT_TRUE(ads().currentOverlay());
    EXPECT_EQ(ads().currentOverlay()->kind, engine::AdOverlay::Kind::Interstitial);
}

TEST_F(GameplayScene, FailingShowsTheFailurePanel) {
    start(1);
    // Fails through the hub, not through the level's own objective, and level 1 is the one that is
    // active.
    get<GameManager>("Managers/GameManager").FailObjective();
    EXPECT_TRUE(at("HUD/BehaviourCanvas/ObjectiveFailPanel").activeInHierarchy());
    EXPECT_FALSE(at("HUD/BehaviourCanvas/ObjectiveCompletePanel").activeSelf());
}

// Every level binds the hero's death to the level's failure.
TEST_F(GameplayScene, TheHerosDeathFailsTheLevelItIsIn) {
    // Three levels stand for the ten. Each pass reloads the scene, so the hero and the panel are
    // looked up again every time.
    for (int level : {0, 4, 9}) {
        start(level);
        get<Player>("Hero").TakeDamage(1000);
        EXPECT_TRUE(at("HUD/BehaviourCanvas/ObjectiveFailPanel").activeInHierarchy()) << level;
    }
}

// The fade of a mission darkens the screen while the end panels' canvas is still hidden.
TEST_F(GameplayScene, TheFadeDarkensTheScreenDuringPlay) {
    start(1);
    hud().Fading(1);
    float darkest = 0;
    // Three seconds of play are watched and the peak is kept, so the test does not depend on the
    // frame at which the fade is darkest. The alpha counts only while the panel is really shown.
    for (int frame = 0; frame < 180; ++frame) {
        e.frames(1);
        if (at("HUD/FadeCanvas/FadingPanel").activeInHierarchy())
            darkest = std::max(darkest, get<engine::Image>("HUD/FadeCanvas/FadingPanel").color.a);
    }
    EXPECT_GT(darkest, 0.95f);
    EXPECT_FALSE(at("HUD/BehaviourCanvas").activeSelf());
}

TEST_F(GameplayScene, NextLevelStoresUnlocksAndReloadsTwoRealSecondsLater) {
    start(3);
    levels().objectives[3]->ObjectiveComplete();
    // Completing the level puts an interstitial up; it is closed before the panel's button is
    // used.
    ads().closeOverlay();
    // This reference turns null when the old scene is destroyed, which is how the test sees the
    // reload happen.
    Ref<GameManager> oldHub(&get<GameManager>("Managers/GameManager"));
    click("HUD/BehaviourCanvas/ObjectiveCompletePanel/Next");
    EXPECT_EQ(e.prefs().getInt("Level"), 4);
    EXPECT_EQ(e.prefs().getInt("UnlockLevel4"), 1);
    EXPECT_TRUE(at("HUD/BehaviourCanvas/LoadingScreen").activeSelf());

    realSeconds(1.9f);  // at time scale 0.001, real time decides
    EXPECT_TRUE(oldHub);
    std::vector<std::string> labels;
    // After the 114 frames above, the reload has 30 more to happen, so it must come by frame 144
    // after the click. The hub is checked again after each frame, because that frame may have
    // replaced the scene and its loading label.
    for (int i = 0; i < 30 && oldHub; ++i) {
        e.frames(1);
        if (oldHub) labels.push_back(get<engine::Text>("HUD/BehaviourCanvas/LoadingScreen/Percent").text);
    }
    ASSERT_FALSE(oldHub);
    // 0.3 of the way is a third of the 0.9 at which a load waits for activation.
    EXPECT_NE(std::find(labels.begin(), labels.end(), "33%"), labels.end()) << ::testing::PrintToString(labels);

    GameManager& hub = get<GameManager>("Managers/GameManager");
    EXPECT_EQ(GameManager::instance.get(), &hub);
    // The init list is static and outlives the scene, so a reload must leave four entries, not
    // eight, and each must point at a manager of the new scene.
    ASSERT_EQ(GameManager::init.entries().size(), 4u);
    const std::vector<Component*> managers = {hub.saveManager.get(), hub.cameraManager.get(), hub.uIManager.get(),
                                              hub.levelManager.get()};
    for (std::size_t i = 0; i < 4; ++i) EXPECT_EQ(GameManager::init.entries()[i].target.get(), managers[i]);
    e.frames(1);
    EXPECT_TRUE(at("Levels/4 Countdown").activeSelf());
    EXPECT_FALSE(at("Levels/3 Armed and Dangerous").activeSelf());
    EXPECT_FLOAT_EQ(e.time().timeScale, 1.0f);
}

TEST_F(GameplayScene, WatchedDoubleRewardAddsTwiceTheReward) {
    // The cash is stored before the scene loads, so the level starts from 50.
    e.prefs().setInt("Cash", 50);
    start(2);
    levels().objectives[2]->ObjectiveComplete();
    // With the interstitial gone, the overlay found after the click can only be the rewarded one.
    ads().closeOverlay();
    const int reward = get<AddsMain>("Ads").RewardCash;
    // With a reward of zero the sum below would hold even if nothing were paid.
    ASSERT_GT(reward, 0);
    click("HUD/BehaviourCanvas/ObjectiveCompletePanel/DoubleReward");
    ASSERT_TRUE(ads().currentOverlay());
    EXPECT_EQ(ads().currentOverlay()->kind, engine::AdOverlay::Kind::Rewarded);
    // Runs the whole ad plus half a second, since the reward is for an ad watched to its end. With
    // a reward of 100 the cash must then be 250, not 150.
    realSeconds(engine::InGameAdService::rewardedSeconds + 0.5f);
    EXPECT_EQ(e.prefs().getInt("Cash"), 50 + 2 * reward);
    EXPECT_EQ(get<engine::Text>("HUD/Canvas/Cash/Value").text, std::to_string(50 + 2 * reward));
}

TEST_F(GameplayScene, CountdownRunsAndTheBombHuntStopsIt) {
    start(4);
    L5& mission = get<L5>("Levels/4 Countdown");
    EXPECT_TRUE(mission.timerIsRunning);
    EXPECT_TRUE(at("Levels/4 Countdown/Goals/Goal0").activeSelf());
    EXPECT_TRUE(at("HUD/Canvas/Countdown").activeSelf());
    e.frames(60);
    // start() ran one frame and 60 more follow, so 61/60 of a second is gone from the 600: about
    // 598.98 is left. The tolerance is three frames' time.
    EXPECT_NEAR(mission.timeRemaining, 600 - 61 / 60.0f, 0.05f);
    EXPECT_EQ(get<engine::Text>("HUD/Canvas/Countdown/Text").text, L5::DisplayTime(mission.timeRemaining));
    // The mission has four bombs, and the fourth find must stop the clock and change the goal at
    // once, before another frame runs.
    for (int i = 0; i < 4; ++i) mission.BombFound();
    EXPECT_FALSE(mission.timerIsRunning);
    EXPECT_EQ(get<engine::Text>("HUD/Canvas/Goal/Text").text, "Defuse the last bomb");
    // The time left is kept and compared after half a second of frames, to show that the clock has
    // really stopped and not just cleared its flag.
    const float left = mission.timeRemaining;
    e.frames(30);
    EXPECT_FLOAT_EQ(mission.timeRemaining, left);
}

TEST_F(GameplayScene, CountdownRunningOutFailsTheLevel) {
    start(4);
    // 0.05 seconds are three frames, so ten are enough to run out.
    get<L5>("Levels/4 Countdown").timeRemaining = 0.05f;
    e.frames(10);
    EXPECT_TRUE(e.log().contains("Time has run out!"));
    EXPECT_TRUE(at("HUD/BehaviourCanvas/ObjectiveFailPanel").activeInHierarchy());
}

TEST_F(GameplayScene, AudioFirstRunDefaultsAndOneEffectAtATime) {
    start(0);
    // Nothing was stored beforehand, so these values were written by the scene's own first run.
    EXPECT_FLOAT_EQ(e.prefs().getFloat("MainAudio"), 0.5f);
    EXPECT_FLOAT_EQ(e.prefs().getFloat("SFXAudio"), 1.0f);
    EXPECT_EQ(e.prefs().getInt("FirstTime"), 1);
    AudioController& audio = *AudioController::audioControllerInstance;
    auto& device = static_cast<engine::NullAudioDevice&>(e.system<engine::AudioSystem>()->device());
    // Both effects are asked for before a frame runs. The second replaces the first, so only the
    // chime is left on the device and the punch is not found.
    audio.PlaySFX(3);
    audio.PlaySFX(4);
    e.frames(1);
    EXPECT_EQ(device.find("punch"), nullptr);
    EXPECT_NE(device.find("trigger_chime"), nullptr);
    audio.PlaySFX(99);  // out of range: logged, nothing plays
    EXPECT_TRUE(e.log().contains("99"));
}

TEST_F(GameplayScene, CameraSwitches) {
    start(7);
    GameManager& hub = get<GameManager>("Managers/GameManager");
    CameraManager& cams = get<CameraManager>("Managers/CameraManager");
    // The car is chosen before driving starts, and the checks below expect the controls to go to
    // that same car.
    get<CarManager>("Managers/CarManager").selectedcar(&at("Vehicles/Car").transform());
    hub.DriveCar(true);
    EXPECT_FALSE(cams.Brain->enabled());
    EXPECT_FALSE(cams.FreeLook->enabled());
    EXPECT_TRUE(cams.carCamera->enabled());
    EXPECT_TRUE(get<engine::CarController>("Vehicles/Car").canControl);
    EXPECT_TRUE(at("HUD/Canvas/Controls/CarControls").activeSelf());
    // These frames give the driving camera time to act; without them the zero pose checked below
    // could hold just because nothing had moved.
    e.frames(5);
    hub.DriveCar(false);
    EXPECT_TRUE(cams.Brain->enabled());
    EXPECT_TRUE(cams.FreeLook->enabled());
    Transform& main = at("Cameras/CarCamera/Main Camera").transform();
    // Leaving the car must put the camera back exactly at its parent's origin at once, as no frame
    // is run in between.
    EXPECT_EQ(main.localPosition(), Vec3(0, 0, 0));
    EXPECT_EQ(main.localEulerAngles(), Vec3(0, 0, 0));
    hub.DriveBike(true);
    EXPECT_FALSE(at("HUD/Canvas/Controls/PlayerControls").activeSelf());
    hub.DriveBike(false);
    EXPECT_TRUE(at("HUD/Canvas/Controls/PlayerControls").activeSelf());
    // Aiming switches the free-look camera off and must give it back afterwards, or the player
    // would be left without it.
    cams.AimState(true);
    EXPECT_FALSE(cams.FreeLook->enabled());
    cams.AimState(false);
    EXPECT_TRUE(cams.FreeLook->enabled());
}

}  // namespace
