/*
 * Plays scripted conversations on the story hub and checks what the player would see and what is
 * left behind. A test starts a DialogAction, then moves on by calling DisplayDialogue on the
 * manager or by tapping keys. Frames pass only when a test asks for them, so the typing can be
 * checked letter by letter. Results are read from the scene: the line label, the camera
 * priorities, the controls flag and the calls noted by the Spy.
 */
#include <gtest/gtest.h>

#include "platform/camera/VirtualCamera.h"
#include "story/CoversationManager.h"
#include "story/DialogAction.h"
#include "story/StoryScene.h"

using namespace test;
using game::DialogAction;

namespace {

// Builds a hook list with one entry that makes the Spy's Gadget note a call: say("chief done")
// shows up in said() as "Say chief done". The text is pasted into the JSON as it is, so it must
// hold no quotes or backslashes.
std::string say(const char* what) {
    return std::string(R"([{"target": "Spy", "component": "Gadget", "operation": "Say", "argument": ")") + what + "\"}]";
}

// The chief's three lines (the first with a two-byte letter) and the rookie's one, each on its own camera.
const std::string conversations = std::string(R"(
  {"name": "ChiefTalk", "components": [{"type": "DialogAction", "behaviour": "Chief", "camera": "Cameras/ChiefCam",
    "DialogEndEvent": )") + say("chief done") + R"(, "Dialogues": [
      {"dialoague": "Héllo", "DialogEvent": [{"target": "Spy", "component": "LineSpy", "operation": "Note"}]},
      {"dialoague": "Second line"},
      {"dialoague": "Go"}]}]},
  {"name": "RookieTalk", "components": [{"type": "DialogAction", "behaviour": "Chief", "camera": "Cameras/RookieCam",
    "DialogEndEvent": )" + say("rookie done") + R"(, "Dialogues": [{"dialoague": "Me too"}]}]},
  {"name": "Silence", "components": [{"type": "DialogAction", "camera": "Cameras/ChiefCam", "DialogEndEvent": )" +
                                    say("silence done") + "}]}";

struct Conversation : ::testing::Test {
    // Declared before the cameras, which are looked up in it and stay valid only while it lives.
    StoryEngine e{conversations};
    VirtualCamera& chiefCam = e.get<VirtualCamera>("Cameras/ChiefCam");
    VirtualCamera& rookieCam = e.get<VirtualCamera>("Cameras/RookieCam");
    void run(const char* conversation) { e.get<DialogAction>(conversation).RunDialog(); }
    // The distinct texts the line label shows over `frames` frames.
    std::vector<std::string> watchLine(int frames) {
        // The text already showing counts as the first, so a letter typed before any frame has run
        // is not missed. After that only changes are added.
        std::vector<std::string> shown{e.line()};
        for (int i = 0; i < frames; ++i) {
            e.frames(1);
            if (e.line() != shown.back()) shown.push_back(e.line());
        }
        return shown;
    }
};

// Silence has no lines, and no frame is run before the checks: opening, ending, the hook and the
// clean-up all happen inside RunDialog.
TEST_F(Conversation, AnEmptyConversationEndsInTheFrameItStarts) {
    run("Silence");
    EXPECT_EQ(e.said(), std::vector<std::string>{"Say silence done"});
    EXPECT_FALSE(e.active("HUD/DialogueBox")) << "panel and its container closed again";
    EXPECT_FALSE(e.active("Cameras/ChiefCam"));
    // A conversation camera rests at 10 and is raised to 11 while its conversation runs.
    EXPECT_EQ(chiefCam.priority, 10);
    EXPECT_FALSE(e.controlsOff());
}

TEST_F(Conversation, TypesEachLineByCharacterUnderTheSpeakersName) {
    run("ChiefTalk");
    EXPECT_TRUE(e.active("HUD/DialogueBox/Panel"));
    EXPECT_TRUE(e.active("HUD/DialogueBox/Panel/Next"));
    EXPECT_EQ(e.get<Text>("HUD/DialogueBox/Panel/Name").text, "Chief Ramos");
    EXPECT_FALSE(e.active("HUD/DialogueBox/Panel/Picture"));
    EXPECT_EQ(chiefCam.priority, 11);
    EXPECT_TRUE(e.controlsOff());
    // Five letters give five texts. Typed by bytes, the é would add a sixth, broken one between
    // "H" and "Hé".
    EXPECT_EQ(watchLine(40), (std::vector<std::string>{"H", "Hé", "Hél", "Héll", "Héllo"}))
        << "never half of the two-byte letter";
    EXPECT_EQ(e.get<LineSpy>("Spy").seen, std::vector<std::string>{"H"}) << "the line's hook runs after its first letter";
}

TEST_F(Conversation, MovingOnMidLineShowsNothingOfTheLineBefore) {
    run("ChiefTalk");
    e.get<game::CoversationManager>("Talk").DisplayDialogue();
    e.frames(12);
    // The first letter comes with the call itself and two more within the 12 frames, so the next
    // call surely falls mid-line.
    ASSERT_EQ(e.line(), "Sec");
    e.get<game::CoversationManager>("Talk").DisplayDialogue();
    EXPECT_EQ(e.line(), "G");
    // Typing left over from "Second line" would show here as extra texts.
    EXPECT_EQ(watchLine(30), (std::vector<std::string>{"G", "Go"}));
}

TEST_F(Conversation, ReturnAndSpaceMoveOnAndTheLastOneEndsIt) {
    run("ChiefTalk");
    e.frames(1);
    e.tap(KeyCode::Return);
    EXPECT_EQ(e.line(), "S");
    e.tap(KeyCode::Space);
    EXPECT_EQ(e.line(), "G");
    e.tap(KeyCode::Return);
    // The first two keys bring the second and third lines. The third key finds no line left, so it
    // ends the conversation and runs the hook.
    EXPECT_EQ(e.said(), std::vector<std::string>{"Say chief done"});
    EXPECT_FALSE(e.active("HUD/DialogueBox"));
    EXPECT_FALSE(e.controlsOff());
    EXPECT_EQ(chiefCam.priority, 10);
    e.tap(KeyCode::Return);
    EXPECT_EQ(e.said().size(), 1u) << "a key after the end ends nothing again";
}

TEST_F(Conversation, ASecondConversationReplacesTheFirstAndFreesItsCamera) {
    run("ChiefTalk");
    e.frames(3);
    run("RookieTalk");
    EXPECT_FALSE(e.active("Cameras/ChiefCam"));
    EXPECT_EQ(chiefCam.priority, 10);
    EXPECT_EQ(rookieCam.priority, 11);
    EXPECT_EQ(e.line(), "M");
    // The rookie has a single line, so one call ends his conversation.
    e.get<game::CoversationManager>("Talk").DisplayDialogue();
    EXPECT_EQ(e.said(), std::vector<std::string>{"Say rookie done"}) << "the replaced conversation's hook never runs";
    EXPECT_EQ(rookieCam.priority, 10);
}

}  // namespace
