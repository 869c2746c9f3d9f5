// The Sandbox's chief and flyover, played through the input layer only: the hero walks into the talk zone,
// every line is moved on by keyboard, pad and pointer, and the flyover is watched and skipped.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "platform/camera/CameraBrain.h"
#include "platform/camera/VirtualCamera.h"
#include "platform/animation/Animator.h"
#include "platform/input/EngineKeyboard.h"
#include "platform/input/GamepadSource.h"
#include "platform/input/InputSources.h"
#include "platform/input/TouchInput.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/timeline/PlayableDirector.h"
#include "platform/ui/PointerDispatcher.h"
#include "platform/ui/Ui.h"
#include "support/ScenePlay.h"
#include "player/MotionBehaviour.h"
#include "platform/physics/BoxCollider.h"
#include "ui/UIManager.h"

using namespace test;

namespace {

struct StoryRun : ScenePlay {
    StoryRun() : ScenePlay("Sandbox") {
        at("Enemies").setActive(false);
        steps(1);
    }

    bool active(std::string_view path) { return at(path).activeInHierarchy(); }
    // Walks forward (W) until `done` or the time runs out.
    bool walkUntil(const std::function<bool()>& done, float limitSeconds) {
        pressKey(KeyCode::W);
        const bool reached = runUntil(done, limitSeconds);
        releaseKey(KeyCode::W);
        return reached;
    }
    const std::string& line() { return get<Text>("HUD/StoryCanvas/Dialogue/Panel/Line").text; }
    const VirtualCameraBase* liveCamera() { return get<CameraBrain>("Cameras/CarCamera/Main Camera").activeVirtualCamera(); }
    bool controlsOff() { return get<game::UIManager>("HUD").fadeState; }
};

struct Story : ::testing::Test, StoryRun {};

TEST_F(Story, TalkingToTheChiefLineByLineByKeyboardPadAndPointer) {
    placeHero({-16, 0, -21}, 0);
    seconds(0.5f);
    ASSERT_TRUE(walkUntil([&] { return active("HUD/StoryCanvas/Dialogue/Panel"); }, 6)) << "the hero reaches the zone";
    EXPECT_TRUE(controlsOff());
    EXPECT_EQ(get<Text>("HUD/StoryCanvas/Dialogue/Panel/Name").text, "Chief Ramos");
    seconds(1);
    EXPECT_EQ(liveCamera(), &get<VirtualCamera>("Story/Chief/TalkCamera"));
    const Vec3 standing = heroPosition();
    pressKey(KeyCode::W);
    seconds(1);
    releaseKey(KeyCode::W);
    EXPECT_LT(glm::length(heroPosition() - standing), 0.05f) << "no walking while talking";

    seconds(5);
    EXPECT_EQ(line(), "Guardian! Good timing. Señor Vega's crew is on the move tonight.") << "typed out in full";
    tapKey(KeyCode::Return);
    seconds(0.3f);
    EXPECT_EQ(line(), "Three") << "the second line, typing";
    tapPad(GamepadButton::South);
    EXPECT_EQ(line(), "T") << "moved on mid-line: nothing of the line before";
    seconds(0.3f);
    EXPECT_EQ(line(), "Take ");
    const Vec2 next = Vec2(960, 150) + Vec2(490, -82);  // the panel's centre, then the button's place in it
    pointers().press(1, next, hudScreen);
    pointers().release(1, next, hudScreen);
    steps(1);
    EXPECT_FALSE(active("HUD/StoryCanvas/Dialogue")) << "the last line dismissed ends the conversation";
    EXPECT_FALSE(controlsOff());
    seconds(1);
    EXPECT_NE(liveCamera(), &get<VirtualCamera>("Story/Chief/TalkCamera"));
}

// The press that ends a conversation (Space or the pad's South, both also the jump) is held a while, as a
// player does: it starts no jump, and the hero walks afterwards, with or without a crate at his side.
TEST(StoryControls, ThePressThatEndsAConversationIsNoJumpAndTheHeroWalksOn) {
    struct Case {
        bool pad;
        bool crateBeside;
    };
    for (const Case c : {Case{false, false}, Case{true, false}, Case{false, true}, Case{true, true}}) {
        StoryRun s;
        s.placeHero({-16, 0, -21}, 0);
        s.seconds(0.5f);
        ASSERT_TRUE(s.walkUntil([&] { return s.active("HUD/StoryCanvas/Dialogue/Panel"); }, 6));
        s.seconds(1);
        if (c.crateBeside) {  // where a parked bike would stand, touching the hero's side
            SceneObject& crate = s.e.instantiateEmpty("Crate");
            crate.transform().setPosition(s.heroPosition() + Vec3{0.7f, 0.5f, 0});
            crate.addComponent<BoxCollider>().setSize({0.8f, 1, 1.6f});
            s.e.system<PhysicsWorld>()->syncTransforms();
        }
        const auto press = [&](bool down) {
            if (c.pad)
                down ? s.input->source<GamepadSource>()->press(GamepadButton::South)
                     : s.input->source<GamepadSource>()->release(GamepadButton::South);
            else
                down ? s.pressKey(KeyCode::Space) : s.releaseKey(KeyCode::Space);
        };
        for (int line = 0; line < 2; ++line) {
            press(true);
            s.steps(1);
            press(false);
            s.steps(1);
        }
        auto& motion = s.get<game::MotionBehaviour>("Hero");
        auto& animator = s.get<Animator>("Hero");
        bool jumped = false;
        press(true);
        for (int i = 0; i < 20; ++i) {
            s.steps(1);
            jumped = jumped || motion.jump || animator.getBool("Jump");
        }
        EXPECT_FALSE(s.active("HUD/StoryCanvas/Dialogue")) << c.pad << c.crateBeside;
        press(false);
        for (int i = 0; i < 20; ++i) {
            s.steps(1);
            jumped = jumped || motion.jump || animator.getBool("Jump");
        }
        EXPECT_FALSE(jumped) << c.pad << c.crateBeside;
        const Vec3 before = s.heroPosition();
        s.pressKey(KeyCode::W);
        s.seconds(1.5f);
        s.releaseKey(KeyCode::W);
        EXPECT_GT(glm::length(s.heroPosition() - before), 1) << c.pad << c.crateBeside;
        // A later, separate press is a jump again.
        press(true);
        s.steps(2);
        press(false);
        EXPECT_TRUE(s.runUntil([&] { return animator.getBool("Jump"); }, 0.5f)) << c.pad << c.crateBeside;
        EXPECT_TRUE(s.runUntil([&] { return !motion.jump; }, 3)) << c.pad << c.crateBeside;
    }
}

TEST_F(Story, TheFlyoverPlaysWithSubtitlesAndIsSkippedByEscapeOrStart) {
    auto& director = get<PlayableDirector>("Managers/TimelineManager");
    placeHero({12, 0, -22}, 0);
    seconds(0.5f);
    ASSERT_TRUE(walkUntil([&] { return active("Story/Flyover"); }, 6)) << "the hero reaches the pad";
    EXPECT_TRUE(controlsOff());
    EXPECT_TRUE(active("HUD/StoryCanvas/Skip"));
    seconds(1.5f);
    EXPECT_EQ(get<Text>("HUD/StoryCanvas/Subtitle/Text").text, "Skyline City. Quiet, for now.");
    EXPECT_EQ(liveCamera(), &get<VirtualCamera>("Story/Flyover/ShotCamera"));
    tapKey(KeyCode::Escape);
    EXPECT_FLOAT_EQ(director.time(), director.duration());
    EXPECT_FALSE(active("Story/Flyover"));
    EXPECT_FALSE(active("HUD/StoryCanvas/Skip"));
    EXPECT_FALSE(active("HUD/StoryCanvas/Subtitle"));
    EXPECT_FALSE(controlsOff());

    // Out of the pad and back in: it plays again, and the pad's Start skips it.
    pressKey(KeyCode::S);
    seconds(2.5f);
    releaseKey(KeyCode::S);
    ASSERT_TRUE(walkUntil([&] { return active("Story/Flyover"); }, 6));
    seconds(1);
    tapPad(GamepadButton::Start);
    EXPECT_FALSE(active("Story/Flyover"));
    EXPECT_FLOAT_EQ(director.time(), director.duration());
}

}  // namespace
