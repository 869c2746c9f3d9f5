/*
 * Tests the player component in a small combat scene: damage and death, the held beam, the timed
 * fireball and the carrying of citizens. The Hero fixture builds the scene in its member
 * initializers and runs one frame; the tests then drive it with direct calls, key presses and
 * counted frames. A frame lasts a sixtieth of a second, so the frame counts are themselves the
 * timings being checked. Results are read back from the player's fields, animator states, the
 * beam's pieces, the enemy's hit log and the fireballs in the scene. Beam and fireball both claim
 * player.isShooting, and both aim through the screen centre while the aim flag is set.
 */
#include <gtest/gtest.h>

#include "core/GameManager.h"
#include "interaction/Fire.h"
#include "platform/animation/Animator.h"
#include "platform/animation/AnimatorSystem.h"
#include "platform/audio/AudioListener.h"
#include "platform/camera/Camera.h"
#include "platform/camera/FreeLookCamera.h"
#include "platform/graphics/LineRenderer.h"
#include "platform/input/InputSources.h"
#include "platform/input/TouchInput.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/ui/Ui.h"
#include "player/AimBehaviour.h"
#include "player/CombatFixture.h"
#include "player/Player.h"
#include "ui/UIManager.h"

using namespace test;
using namespace engine;
using game::Player;

namespace {

// An aim mode the test switches by hand: none of the aim behaviour's own steps run.
struct HeldAim : game::AimBehaviour {
    // With the inherited steps replaced by empty ones, `aiming` keeps the value a test writes to
    // it from frame to frame.
    void awake() override {}
    void start() override {}
    void update() override {}
    void fixedUpdate() override {}
    void lateUpdate() override {}
    void onAnimatorIK(int) override {}
};

// The hero at (0, 1, 0) facing +Z with its muzzle at its right shoulder, the main camera 5 m behind it at
// shoulder height, the HUD's health bar, the blood overlay, the gameplay camera, the beam's pieces, and a
// thug standing 9 m ahead (its front face at z = 9).
struct Hero : CombatWorld, ::testing::Test {
    // Members are initialized in the order they are declared, and that order matters: makeHub()
    // takes the address of healthBar, and makeHero() those of blood, lookCam, beam, beamStart and
    // beamEnd, so these must stay above hub and hero. The references below hero are looked up on
    // the finished object and must stay under it.
    AnimatorSystem& animation = e.addSystem<AnimatorSystem>();
    VirtualControls& controls = e.addSystem<TouchInput>().addSource<VirtualControls>();
    Image& healthBar = e.instantiateEmpty("HealthBar").addComponent<Image>();
    game::GameManager& hub = makeHub();
    Camera& camera = *object("Main", {0, 1.5f, -5}, [](SceneObject& o) {
                          o.setTag("MainCamera");
                          o.addComponent<Camera>();
                      }).getComponent<Camera>();
    Image& blood = e.instantiateEmpty("Blood").addComponent<Image>();
    FreeLookCamera& lookCam = e.instantiateEmpty("LookCam").addComponent<FreeLookCamera>();
    LineRenderer& beam = e.instantiateEmpty("Beam").addComponent<LineRenderer>();
    SceneObject& beamStart = e.instantiateEmpty("BeamStart");
    SceneObject& beamEnd = e.instantiateEmpty("BeamEnd");
    SceneObject& hero = makeHero();
    Player& player = *hero.getComponent<Player>();
    HeldAim& aim = *hero.getComponent<HeldAim>();
    Animator& animator = *hero.getComponent<Animator>();
    Transform& muzzle = *hero.transform().find("Muzzle");
    // The box spans x from -1 to 1 and y from 0 to 3, so it blocks both the camera's centre line
    // (x = 0, y = 1.5) and the line straight ahead of the muzzle (x = 0.4, y = 1.5). The differing
    // x is how the tests tell an aimed beam from an unaimed one.
    HitLog& thug = box("Thug", "Enemy", {0, 1.5f, 10}, {2, 3, 2}).addComponent<HitLog>();

    Hero() {
        // Red is set once here and alpha starts at zero; expectOverlay() later checks that red is
        // still 0.6, so a fade may change only the alpha.
        blood.color = {0.6f, 0, 0, 0};
        e.frames(1);
    }

    game::GameManager& makeHub() {
        auto& ui = e.instantiateEmpty("HUD").addComponent<game::UIManager>();
        ui.healthBarFill = &healthBar;
        auto* gm = object("Hub", {0, 0, 0}, [&](SceneObject& o) {
                       auto& g = o.addComponent<game::GameManager>();
                       g.uIManager = &ui;
                       // The order fixes the indices the listener test relies on: 0 is the scene's
                       // listener, 1 the hero's.
                       for (const char* name : {"SceneEars", "HeroEars"})
                           g.audioListeners.emplace_back(&e.instantiateEmpty(name).addComponent<AudioListener>());
                   }).getComponent<game::GameManager>();
        return *gm;
    }

    SceneObject& makeHero() {
        return object("Hero", {0, 1, 0}, [&](SceneObject& o) {
            o.setTag("Player");
            SceneObject& m = e.instantiateEmpty("Muzzle", &o.transform());
            // Added to the hero's position (0, 1, 0), this puts the muzzle at (0.4, 1.5, 0.6) in
            // the world, level with the camera.
            m.transform().setLocalPosition({0.4f, 0.5f, 0.6f});
            // The ten degree turn makes the muzzle's forward differ from the hero's facing, so a
            // test can tell which of the two a shot followed.
            m.transform().setLocalRotation(math::euler(0, 10, 0));
            SceneObject& carry = e.instantiateEmpty("Carry", &o.transform());
            carry.transform().setLocalPosition({0, 1.2f, -0.3f});
            o.addComponent<Animator>().controller = e.assets().get<AnimatorController>("Hero");
            o.addComponent<HeldAim>();
            auto& p = o.addComponent<Player>();
            p.shootingPoint = &m.transform();
            p.citizenContainer = &carry.transform();
            p.fireballPrefab = fireballTemplate();
            p.beam = &beam;
            p.beamStart = &beamStart;
            p.beamEnd = &beamEnd;
            p.bloodGraphics = &blood;
            p.lookCam = &lookCam;
        });
    }

    Vec3 muzzlePosition() const { return muzzle.position(); }

    // Frames with the beam key held down, then one with it up.
    void holdBeam(int frames) {
        controls.press(KeyCode::G);
        e.frames(frames);
        // No frame runs after the release, so state checked straight after this call is still that
        // of the last held frame. The player sees the key up only when the caller runs another
        // frame.
        controls.release(KeyCode::G);
    }

    std::array<float, 3> shake() const {
        return {lookCam.rig(0).noise.amplitudeGain, lookCam.rig(1).noise.amplitudeGain,
                lookCam.rig(2).noise.amplitudeGain};
    }
    // The overlay's alpha and the three rigs' shake always agree.
    void expectOverlay(float alpha) const {
        EXPECT_NEAR(blood.color.a, alpha, 1e-4f);
        // The tolerance above would let a slightly negative alpha through, so the lower bound is
        // checked on its own.
        EXPECT_GE(blood.color.a, 0);
        for (float gain : shake()) EXPECT_FLOAT_EQ(gain, blood.color.a);
        EXPECT_FLOAT_EQ(blood.color.r, 0.6f);
    }
    bool staggering() const {
        // During a transition the state being entered is reported as the next one, so both are
        // checked; one frame after a hit the stagger may still be blending in.
        return animator.getCurrentStateInfo(0).isName("Staggered") || animator.getNextStateInfo(0).isName("Staggered");
    }
};

TEST_F(Hero, TheHeroIsTheManagersPlayerElseTheFirstActiveOne) {
    EXPECT_EQ(Player::hero(e), &player) << "no player set on the manager: looked up";
    SceneObject& standIn = e.instantiateEmpty("StandIn");
    standIn.addComponent<Player>();
    // Two active players exist now, and the one set on the manager wins over the lookup.
    hub.player = &standIn;
    EXPECT_EQ(Player::hero(e), standIn.getComponent<Player>());
    standIn.setActive(false);
    EXPECT_EQ(Player::hero(e), &player) << "the manager's player is off";
    hero.setActive(false);
    EXPECT_EQ(Player::hero(e), nullptr);
}

TEST_F(Hero, StartsAtFullHealthAndHearsThroughItsOwnListenerWhileEnabled) {
    EXPECT_FLOAT_EQ(player.hp, player.maxHealth);
    EXPECT_FLOAT_EQ(healthBar.fillAmount, 1);
    EXPECT_TRUE(hub.audioListeners[1]->enabled());
    EXPECT_FALSE(hub.audioListeners[0]->enabled());
    // Disabling the component hands hearing back to the scene's listener, so one of the two is on
    // at either point.
    player.setEnabled(false);
    EXPECT_TRUE(hub.audioListeners[0]->enabled());
    EXPECT_FALSE(hub.audioListeners[1]->enabled());
}

TEST_F(Hero, DamageStaggersAndTheOverlayAndShakeFadeOutTogetherInOneSecond) {
    player.TakeDamage(30);
    EXPECT_FLOAT_EQ(player.hp, 70);
    EXPECT_FLOAT_EQ(healthBar.fillAmount, 0.7f);
    e.frames(1);
    EXPECT_TRUE(staggering());
    expectOverlay(1 - 1 / 60.0f);
    e.frames(29);
    // Thirty frames after the hit, half of the one second fade is over.
    expectOverlay(0.5f);

    // A hit during the fade restarts it at full strength; no damage still staggers and flashes.
    e.frames(30);
    EXPECT_FALSE(staggering());
    player.TakeDamage(0);
    EXPECT_FLOAT_EQ(player.hp, 70);
    e.frames(1);
    EXPECT_TRUE(staggering());
    expectOverlay(1 - 1 / 60.0f);
    e.frames(59);
    expectOverlay(0);
    // Further frames after the fade has ended must leave alpha and shake at zero, not carry them
    // below it.
    e.frames(30);
    expectOverlay(0);
}

TEST_F(Hero, DiesOnceWhenItsHealthRunsOutAndAgainOnlyAfterARefill) {
    int deaths = 0;
    player.OnDeath.addListener([&] { ++deaths; });
    player.TakeDamage(60);
    player.TakeDamage(60);
    // Health is not clamped: 100 - 60 - 60 = -20. The bar's fill does stop at zero.
    EXPECT_FLOAT_EQ(player.hp, -20);
    EXPECT_FLOAT_EQ(healthBar.fillAmount, 0);
    EXPECT_EQ(deaths, 1);
    e.frames(60);
    EXPECT_TRUE(animator.getCurrentStateInfo(0).isName("Die"));

    // Blows on the fallen hero change nothing.
    player.TakeDamage(10);
    e.frames(20);
    EXPECT_FLOAT_EQ(player.hp, -20);
    EXPECT_EQ(deaths, 1);
    EXPECT_TRUE(animator.getCurrentStateInfo(0).isName("Die"));

    // SetMaxHp() sets the maximum and refills health to it, which also makes the hero able to be
    // hurt and to die again. From 50, the first 25 leaves the bar at one half and the second
    // reaches exactly zero, which already counts as death.
    player.SetMaxHp(50);
    EXPECT_FLOAT_EQ(player.hp, 50);
    EXPECT_FLOAT_EQ(player.maxHealth, 50);
    player.TakeDamage(25);
    EXPECT_FLOAT_EQ(healthBar.fillAmount, 0.5f);
    player.TakeDamage(25);
    EXPECT_EQ(deaths, 2);
}

TEST_F(Hero, AnAimedBeamHurtsTheEnemyInEveryFrameItIsHeld) {
    player.beamDamage = 3;
    aim.aiming = true;
    holdBeam(12);
    EXPECT_TRUE(player.isShooting);
    EXPECT_TRUE(animator.getBool("Beam"));
    for (SceneObject* piece : {&beamStart, &beam.object(), &beamEnd}) EXPECT_TRUE(piece->activeSelf());
    EXPECT_TRUE(closeTo(beam.position(0), muzzlePosition(), 1e-4f));
    EXPECT_TRUE(closeTo(beamStart.transform().position(), muzzlePosition(), 1e-4f));
    // The aimed beam ends where the camera's centre line meets the thug, at x = 0; straight ahead
    // of the hand it would end at x = 0.4.
    EXPECT_TRUE(closeTo(beam.position(1), {0, 1.5f, 9}, 1e-3f));
    EXPECT_TRUE(closeTo(beamEnd.transform().position(), {0, 1.5f, 9}, 1e-3f));

    e.frames(5);
    // One hit for each of the 12 held frames, at 3 damage apiece, makes 36; the five frames with
    // the key up add none.
    EXPECT_EQ(thug.hits.size(), 12u);
    EXPECT_EQ(thug.total(), 36);
    for (const Hit& h : thug.hits) EXPECT_FALSE(h.isProjectile);
    EXPECT_FALSE(player.isShooting);
    EXPECT_FALSE(animator.getBool("Beam"));
    for (SceneObject* piece : {&beamStart, &beam.object(), &beamEnd}) EXPECT_FALSE(piece->activeSelf());
}

// From the hand along the hero's facing (not the muzzle's own turn), to full length when nothing is there.
TEST_F(Hero, AnUnaimedBeamReachesWhatLiesAheadOfTheHandButHurtsNothing) {
    SceneObject& blaze = box("Blaze", "EXTING", {0, 1, 5}, {2, 2, 1});
    auto& fire = blaze.addComponent<game::Fire>();
    // This is less than one frame's time (about 0.017 s), so even a single frame of extinguishing
    // would show in the value.
    fire.extinguishTime = 0.01f;
    const Vec3 hand = muzzlePosition();
    holdBeam(10);
    // The blaze is centred at z = 5 and 1 deep, so its near face is at 4.5.
    EXPECT_TRUE(closeTo(beam.position(1), {hand.x, hand.y, 4.5f}, 1e-3f));
    EXPECT_FLOAT_EQ(fire.extinguishTime, 0.01f);

    blaze.setActive(false);
    holdBeam(10);
    EXPECT_TRUE(closeTo(beam.position(1), {hand.x, hand.y, 9}, 1e-3f));
    EXPECT_TRUE(thug.hits.empty());

    thug.object().setActive(false);
    holdBeam(1);
    EXPECT_TRUE(closeTo(beam.position(1), hand + Vec3{0, 0, player.beamLength}, 1e-3f));
    EXPECT_TRUE(closeTo(beamEnd.transform().position(), beam.position(1), 1e-4f));
}

TEST_F(Hero, AnAimedBeamPutsAFireOutAfterItsExtinguishTimeOverSeveralBursts) {
    auto& fire = box("Blaze", "EXTING", {0, 1.5f, 6}, {2, 3, 1}).addComponent<game::Fire>();
    // 0.51 s lies between 30 frames (0.5 s) and 31 (0.517 s). The held frames add up across
    // bursts, 20 + 11 = 31, and the pause between them neither counts nor resets the time. The
    // fire goes out on the 32nd held frame, the one after the time has passed zero.
    fire.extinguishTime = 0.51f;
    int outs = 0;
    fire.onExtinguished.addListener([&] { ++outs; });
    aim.aiming = true;
    holdBeam(20);
    e.frames(5);
    holdBeam(11);  // 31 frames: the time has just run below zero
    EXPECT_FALSE(fire.extinguished());
    holdBeam(1);
    EXPECT_TRUE(fire.extinguished());
    EXPECT_EQ(outs, 1);
    holdBeam(30);
    EXPECT_EQ(outs, 1);
    EXPECT_TRUE(thug.hits.empty()) << "the fire stands between the hero and the thug";
}

TEST_F(Hero, TheBeamAndTheFireballShareOneBusyFlagAndOneFireballIsMadePerShootSpeed) {
    controls.press(KeyCode::G);
    e.frames(2);
    player.Shoot();
    // Twice as long as a fireball's wind-up, so a shot that had been accepted would have appeared
    // by now.
    e.frames(30);
    EXPECT_TRUE(fireballs().empty());

    // With the key up the cycle keeps the flag: presses during it are refused, the first after it is taken.
    controls.release(KeyCode::G);
    // The beam gives up the flag only in a frame that finds the key up; without this frame the
    // next Shoot() would be refused.
    e.frames(1);
    player.Shoot();
    player.Shoot();
    e.frames(5);
    player.Shoot();
    e.frames(9);
    EXPECT_TRUE(fireballs().empty());
    e.frames(1);
    // The fireball appears in the 15th frame after the accepted press (5 + 9 + 1), a quarter of a
    // second in. The refused presses neither restart the wind-up nor queue a second shot.
    ASSERT_EQ(fireballs().size(), 1u);
    EXPECT_TRUE(closeTo(fireballs()[0]->transform().position(), muzzlePosition(), 1e-4f));
    EXPECT_NEAR(math::angle(fireballs()[0]->transform().forward(), muzzle.forward()), 0, 0.01f);
    e.frames(44);  // a frame short of `shootSpeed` after the press
    EXPECT_TRUE(player.isShooting);
    player.Shoot();
    e.frames(1);
    EXPECT_FALSE(player.isShooting);
    player.Shoot();
    e.frames(15);
    EXPECT_EQ(fireballs().size(), 2u);
}

TEST_F(Hero, AFireballCycleWindsUpThenRecoversUntilShootSpeedHasPassed) {
    // The cycle still runs to its end with the component disabled, as the fireball and the freed
    // flag below show.
    player.setEnabled(false);  // no beam step to free the flag
    player.Shoot();
    EXPECT_TRUE(player.isShooting);
    e.frames(1);
    EXPECT_TRUE(animator.getCurrentStateInfo(1).isName("Shoot") || animator.getNextStateInfo(1).isName("Shoot"));
    e.frames(13);
    EXPECT_TRUE(fireballs().empty());
    e.frames(1);
    EXPECT_EQ(fireballs().size(), 1u);
    player.Shoot();  // refused: the cycle is still recovering
    e.frames(44);
    EXPECT_TRUE(player.isShooting);
    e.frames(1);
    EXPECT_FALSE(player.isShooting);
    e.frames(30);
    EXPECT_EQ(fireballs().size(), 1u);
}

TEST_F(Hero, AnAimedFireballHeadsForWhatTheScreenCentreIsOn) {
    aim.aiming = true;
    struct Case {
        bool thugThere;
        Vec3 heading;
    };
    const Vec3 toThug = glm::normalize(Vec3{0, 1.5f, 9} - muzzlePosition());
    // With the thug gone the centre line meets nothing, and the shot falls back to the muzzle's
    // own forward, ten degrees off the hero's facing.
    for (const Case& c : {Case{true, toThug}, Case{false, muzzle.forward()}}) {
        SCOPED_TRACE(c.thugThere ? "at the thug" : "at empty sky");
        thug.object().setActive(c.thugThere);
        e.frames(1);
        player.Shoot();
        e.frames(15);
        ASSERT_EQ(fireballs().size(), 1u);
        EXPECT_NEAR(math::angle(fireballs()[0]->transform().forward(), c.heading), 0, 0.01f);
        // Removing the shot keeps the count at one for the next case, and the 60 frames after it
        // outlast the 45 left in the cycle, so the next Shoot() is accepted.
        e.destroy(fireballs()[0]->object());
        e.frames(60);
    }
}

TEST_F(Hero, CarriesOneCitizenAtATime) {
    auto citizen = [&](const char* name) -> Transform& {
        SceneObject& o = object(name, {5, 0, 5}, [&](SceneObject& c) {
            c.addComponent<Animator>().controller = e.assets().get<AnimatorController>("Citizen");
        });
        // A turn and a scale that differ from the carrier's, so the checks after the grab show
        // that both are reset and not merely inherited.
        o.transform().setLocalRotation(math::euler(0, 45, 0));
        o.transform().setLocalScale({2, 2, 2});
        return o.transform();
    };
    Transform& first = citizen("Anna");
    Transform& second = citizen("Ben");
    Transform& carry = *player.citizenContainer;

    player.GrabCitizen(&first);
    EXPECT_EQ(first.parent(), &carry);
    EXPECT_TRUE(closeTo(first.position(), carry.position(), 1e-5f));
    EXPECT_FLOAT_EQ(math::angle(first.forward(), carry.forward()), 0);
    EXPECT_TRUE(closeTo(first.localScale(), {1, 1, 1}, 0));
    EXPECT_TRUE(first.object().getComponent<Animator>()->getBool("grabbing"));

    // A grab while someone is carried is ignored: the second citizen keeps its place and has no
    // parent.
    player.GrabCitizen(&second);
    EXPECT_EQ(second.parent(), nullptr);
    EXPECT_TRUE(closeTo(second.position(), {5, 0, 5}, 0));
    EXPECT_EQ(player.citizen.get(), &first);

    player.DropCitizen();
    EXPECT_FALSE(first.object().activeSelf());
    EXPECT_EQ(first.parent(), &carry);
    EXPECT_FALSE(player.citizen);
    // Dropping with nobody carried does nothing, and the next grab still works.
    player.DropCitizen();

    player.GrabCitizen(&second);
    // The first citizen is still a child of the carrier, only inactive; it is the cleared
    // player.citizen that makes room for the next one.
    EXPECT_EQ(second.parent(), &carry);
    EXPECT_EQ(player.citizen.get(), &second);
}

// A carried citizen hangs inside the hero's capsule: its colliders are off while carried (or they would push the
// hero about and stop the view's rays) and come back as they were on the drop.
TEST_F(Hero, ACarriedCitizensCollidersAreOffUntilTheDrop) {
    SceneObject& citizen = object("Carla", {5, 0, 5}, [&](SceneObject& c) { c.addComponent<CapsuleCollider>(); });
    auto& body = *citizen.getComponent<CapsuleCollider>();
    // The bag's collider is off before the grab. The drop has to restore the state each collider
    // had, because switching them all on would enable this one too.
    SceneObject& bag = object("Bag", {0, 1, 0}, [&](SceneObject& c) { c.addComponent<BoxCollider>().setEnabled(false); },
                              &citizen.transform());
    e.frames(1);

    player.GrabCitizen(&citizen.transform());
    e.frames(1);
    EXPECT_FALSE(body.enabled());
    EXPECT_FALSE(body.inWorld());

    player.DropCitizen();
    EXPECT_TRUE(body.enabled());
    EXPECT_FALSE(bag.getComponent<BoxCollider>()->enabled());
}

}  // namespace
