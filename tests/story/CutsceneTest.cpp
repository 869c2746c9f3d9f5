/*
 * Covers cutscenes and the subtitles drawn over them. The mixer test works a playable graph by
 * hand, with no director, while the others go through TimelineManager on the story hub, whose list
 * holds a skippable Intro, an empty entry and Unflagged, which cannot be skipped. Playing an entry
 * activates its object and takes the controls away; at the end the object is inactive again and
 * the controls are back. Time moves only with e.frames, at 60 frames a second.
 */
#include <gtest/gtest.h>

#include "platform/timeline/PlayableDirector.h"
#include "platform/ui/SubtitleSettings.h"
#include "story/StoryScene.h"
#include "story/SubtitleTrack.h"
#include "story/TimelineManager.h"

using namespace test;
using game::SubtitleBehaviour;
using game::SubtitleTrackMixer;
using game::TimelineManager;

namespace {

TEST(SubtitleTrackMixer, ShowsTheLastClipWithWeightAtThatWeight) {
    TestEngine e;
    SceneObject& label = e.instantiateEmpty("Label");
    Text& text = label.addComponent<Text>();
    SceneObject& notALabel = e.instantiateEmpty("Image");
    PlayableGraph graph;
    Playable& mixer = graph.create<SubtitleTrackMixer>(2);
    for (int i = 0; i < 2; ++i) {
        Playable& clip = graph.create<SubtitleBehaviour>();
        clip.behaviour<SubtitleBehaviour>()->subtitleText = i == 0 ? "earlier" : "later";
        mixer.connectInput(i, clip);
    }
    // No director runs this graph, so the test makes the calls itself, the start before the first
    // frame.
    mixer.behaviour()->onGraphStart(mixer, &label);
    struct Case { float earlier, later; const char* text; float alpha; };
    // Order beats weight: at 0.7 and 0.3 the later clip is shown, at its own 0.3, though the
    // earlier one weighs more. The case with no weight follows one that showed text, so it also
    // proves that the old text is cleared.
    for (const Case c : {Case{0.7f, 0.3f, "later", 0.3f}, {1, 0, "earlier", 1}, {0, 0.5f, "later", 0.5f},
                         {0, 0, "", 0}, {0.3f, 0.7f, "later", 0.7f}}) {
        mixer.setInputWeight(0, c.earlier);
        mixer.setInputWeight(1, c.later);
        mixer.behaviour()->processFrame(mixer, {}, &label);
        EXPECT_EQ(text.text, c.text) << c.earlier << "/" << c.later;
        EXPECT_EQ(text.color, (Color{1, 1, 1, c.alpha}));
    }
    Playable& other = graph.create<SubtitleTrackMixer>(1);
    other.behaviour()->onGraphStart(other, &notALabel);
    other.behaviour()->processFrame(other, {}, &notALabel);  // bound to no label: writes nothing, breaks nothing
}

struct Cutscene : ::testing::Test {
    // Must stay first: the members below are references into its scene.
    StoryEngine e;
    TimelineManager& manager = e.get<TimelineManager>("Cutscenes");
    PlayableDirector& director = e.get<PlayableDirector>("Cutscenes");
    Text& subtitle = e.get<Text>("HUD/Subtitle");
};

TEST_F(Cutscene, PlaysWithTheHudAwayAndSubtitlesFadingThroughItsClips) {
    manager.PlayCutScene(0);
    EXPECT_TRUE(e.active("Intro"));
    EXPECT_TRUE(e.controlsOff());
    EXPECT_TRUE(e.active("HUD/Skip"));
    EXPECT_TRUE(e.active("HUD/Subtitle"));
    e.frames(18);  // 0.3 s: half way through the first clip's ease-in
    EXPECT_EQ(subtitle.text, "The city sleeps.");
    EXPECT_NEAR(subtitle.color.a, 0.5f, 0.05f);
    e.frames(60);  // 1.3 s: in the gap between the clips
    EXPECT_EQ(subtitle.text, "");
    EXPECT_EQ(subtitle.color.a, 0);
    // 96 frames in all, 1.6 s: inside the second clip.
    e.frames(18);
    EXPECT_EQ(subtitle.text, "Not for long.");
    // 156 frames, 2.6 s: past the end, reached by playing on, with no skip.
    e.frames(60);
    EXPECT_FALSE(e.active("Intro"));
    EXPECT_FALSE(e.controlsOff());
    EXPECT_FALSE(e.active("HUD/Skip"));
    EXPECT_FALSE(e.active("HUD/Subtitle"));
    EXPECT_EQ(e.said(), std::vector<std::string>{"Say intro over"});
}

TEST_F(Cutscene, TheSkipButtonAndEscapeJumpToTheEnd) {
    manager.PlayCutScene(0);
    e.frames(10);
    e.get<Button>("HUD/Skip").click();
    // No frame has run since the click, so the jump to the end and the clean-up happen within it.
    EXPECT_FLOAT_EQ(director.time(), director.duration());
    EXPECT_FALSE(e.active("Intro"));
    EXPECT_FALSE(e.controlsOff());
    EXPECT_EQ(e.said(), std::vector<std::string>{"Say intro over"});

    manager.PlayCutScene(0);
    e.frames(10);
    e.tap(KeyCode::Escape);
    EXPECT_FLOAT_EQ(director.time(), director.duration());
    EXPECT_FALSE(e.active("Intro"));
    // One hook call for each of the two runs: skipping neither loses the call nor doubles it.
    EXPECT_EQ(e.said().size(), 2u);
}

TEST_F(Cutscene, IndicesOutsideTheListAreIgnoredAndAnEmptyEntryIsLogged) {
    // Loading the hub already logs a report about Unflagged, which would fail the check for an
    // empty log.
    e.log().clear();
    // The list has entries 0 to 2, so these are the nearest indices outside it on either side.
    for (int index : {-1, 3}) manager.PlayCutScene(index);
    EXPECT_TRUE(e.log().lines().empty());
    manager.PlayCutScene(1);
    // Matched letter for letter, spelling and double space included, so the message and this text
    // have to change together.
    EXPECT_TRUE(e.log().contains("no playable assest present in 1 index of  list"));
    EXPECT_EQ(director.state(), PlayState::Stopped);
}

TEST(CutsceneLoad, ACutsceneWithNoEndFlagIsReportedAndStillGivesTheControlsBack) {
    StoryEngine e;
    EXPECT_TRUE(e.log().contains("TimeLineEvents on 'Unflagged': neither isCarCinematicEnd nor normalCinematic is set"));
    e.get<TimelineManager>("Cutscenes").PlayCutScene(2);
    EXPECT_TRUE(e.controlsOff());
    EXPECT_FALSE(e.active("HUD/Skip")) << "not skippable";
    e.frames(70);
    EXPECT_FALSE(e.active("Unflagged"));
    EXPECT_FALSE(e.controlsOff());
}

TEST(CutsceneSubtitles, TheSettingKeepsTheSubtitleLineHidden) {
    StoryEngine e;
    // Added after the scene has loaded, so the setting has to be looked up when the cutscene
    // plays, not at load.
    e.addSystem<SubtitleSettings>().enabled = false;
    e.get<TimelineManager>("Cutscenes").PlayCutScene(0);
    EXPECT_TRUE(e.active("Intro"));
    EXPECT_FALSE(e.active("HUD/Subtitle"));
}

}  // namespace
