/*
 * Takes timelines from JSON text to playback, checking parse errors, clip weights, the director's
 * clock and the binding of tracks to scene objects. The parsing tests need only an engine's
 * assets, while the director tests load a small scene and step it in frames of 0.1 s. What a
 * timeline does is read from its effects: whether Shot is active, where the camera stands, and
 * which calls the Gadget has recorded. Signals reach that Gadget through the SignalReceiver's
 * reactions, so the recorded calls show both which markers fired and in what order.
 */
#include <gtest/gtest.h>

#include "platform/timeline/PlayableDirector.h"
#include "platform/timeline/TimelineAsset.h"
#include "support/Probe.h"

using namespace test;

namespace {

// Returns the text of the parse error, or an empty string when the document is accepted, so a
// search for an expected message then fails. Exceptions that are not a std::runtime_error pass
// through and fail the test.
std::string problemsOf(const char* doc) {
    TestEngine e;
    try {
        TimelineAsset::parse(json::parse(doc), "Bad", "Bad.json", e.assets());
    } catch (const std::runtime_error& error) {
        return error.what();
    }
    return {};
}

TEST(TimelineAsset, ReportsEveryProblemWithTheTrackClipAndField) {
    // Eight mistakes sit in one document, so parsing has to gather them all instead of stopping at
    // the first. The last one comes from the Transform clip: it has no start, so it runs from 0 to
    // 4 s, past the stated duration of 2.
    const std::string problems = problemsOf(R"({"tracks": [
        {"type": "Activation", "name": "Shot", "clips": [{"start": 1}, {"start": 0.5, "duration": 1, "colour": 2}]},
        {"type": "Wobble"},
        {"type": "Signal", "markers": [{"signal": "Go"}], "clips": []},
        {"type": "Transform", "clips": [{"duration": 4}, {"start": 1, "duration": 1}]}
      ], "duration": 2})");
    for (const char* expected : {"Bad.json:", "tracks[0] (Shot).clips[0].duration: a clip needs a duration above 0",
                                 "tracks[0] (Shot).clips[1].colour: unknown field of a Activation clip",
                                 "tracks[0] (Shot).clips[1].start: clips must be listed by start time",
                                 "tracks[1].type: unknown track type \"Wobble\"", "tracks[2].markers[0].time: a marker needs a time",
                                 "tracks[2].clips: a Signal track has markers, not clips",
                                 "tracks[3].clips[1]: a clip may not lie wholly inside the clip before it",
                                 "duration: ends at 2.000000 s, before its content (4.000000 s)"})
        EXPECT_NE(problems.find(expected), std::string::npos) << expected << "\n" << problems;
}

TEST(TimelineAsset, OverlappingClipsCrossFadeAndEasesRamp) {
    TestEngine e;
    // The first clip covers 0 to 2 s and the second 1 to 3 s, so they overlap from 1 to 2. No
    // duration is given, so the timeline takes the end of its last clip, 3.
    auto timeline = TimelineAsset::parse(json::parse(R"({"tracks": [{"type": "Activation", "clips": [
        {"start": 0, "duration": 2, "easeIn": 0.5},
        {"start": 1, "duration": 2, "easeOut": 1}]}]})"),
                                         "Fade", "Fade.json", e.assets());
    const auto& clips = timeline->tracks[0]->clips;
    EXPECT_FLOAT_EQ(timeline->duration, 3);
    struct Case { float time, first, second; };
    // At 0.25 the first clip is halfway through its 0.5 s ease in. At 1.3 the overlap is 0.3 done,
    // giving 0.7 and 0.3, and the two weights add up to 1 throughout it. At 2.5 the second clip is
    // halfway through its 1 s ease out.
    for (const Case c : {Case{0, 0, 0}, {0.25f, 0.5f, 0}, {0.5f, 1, 0}, {1, 1, 0}, {1.3f, 0.7f, 0.3f},
                         {1.75f, 0.25f, 0.75f}, {2, 0, 1}, {2.5f, 0, 0.5f}, {3, 0, 0}}) {
        EXPECT_NEAR(clips[0].weightAt(c.time), c.first, 1e-5) << c.time;
        EXPECT_NEAR(clips[1].weightAt(c.time), c.second, 1e-5) << c.time;
    }
}

struct DirectorScene : ::testing::Test {
    TestEngine e;
    PlayableDirector* director = nullptr;
    Gadget* cues = nullptr;

    DirectorScene() {
        // Shot starts inactive, so only the timeline can make it active. Its object, the camera
        // and the receiver on Cues are the targets the timeline's tracks bind to.
        activateTestScene(e, json::parse(R"({"objects": [
          {"name": "Director", "components": [{"type": "PlayableDirector", "playableAsset": "Shot"}]},
          {"name": "Shot", "active": false},
          {"name": "Camera"},
          {"name": "Cues", "components": [{"type": "Gadget"}, {"type": "SignalReceiver", "reactions": [
            {"signal": "Start", "reaction": [{"target": "Cues", "component": "Gadget", "operation": "Say", "argument": "start"}]},
            {"signal": "Boom", "reaction": [{"target": "Cues", "component": "Gadget", "operation": "Say", "argument": "boom"}]}]}]}
        ]})"));
        director = e.find("Director")->getComponent<PlayableDirector>();
        cues = e.find("Cues")->getComponent<Gadget>();
    }
    // Shot begins each test inactive, so this lookup has to find inactive objects too.
    bool shotActive() { return e.activeScene().find("Shot")->activeSelf(); }
    float cameraX() { return e.find("Camera")->transform().position().x; }
    // Frames of 0.1 s of game time.
    void run(int frames) { e.runFrames(frames, 0.1f); }
};

TEST_F(DirectorScene, PlaysTracksOverTimeAndStopsAtTheEnd) {
    director->play();
    // The signal arrives inside play(), before any frame has run.
    EXPECT_EQ(cues->calls, std::vector<std::string>{"Say start"}) << "a marker at the start fires as playing starts";
    EXPECT_FALSE(shotActive());
    run(6);
    EXPECT_NEAR(director->time(), 0.6f, 1e-4);
    EXPECT_TRUE(shotActive());
    EXPECT_NEAR(cameraX(), 3, 1e-3);
    // This brings the clock to 1.1 s. Boom lies after 0.7 s, since the skipping test has not
    // received it by then.
    run(5);
    EXPECT_EQ(cues->calls, (std::vector<std::string>{"Say start", "Say boom"}));
    director->pause();
    run(5);
    EXPECT_NEAR(director->time(), 1.1f, 1e-4) << "paused";
    // Playing after a pause carries on from 1.1 s and does not send the start signal again, which
    // the final count of two calls confirms.
    director->play();
    run(10);
    EXPECT_FALSE(shotActive()) << "the activation clip ended at 2 s";
    EXPECT_EQ(director->state(), PlayState::Playing);
    // The clock would reach 3.1 s here, so it is held at the duration of 3 and the director stops
    // by itself.
    run(10);
    EXPECT_EQ(director->state(), PlayState::Stopped);
    EXPECT_FLOAT_EQ(director->time(), director->duration()) << "a finished timeline rests at its end";
    EXPECT_NEAR(cameraX(), 10, 1e-3) << "the last frame's pose stays";
    EXPECT_EQ(cues->calls.size(), 2u);
}

TEST_F(DirectorScene, SkippingJumpsToTheEndWithoutTheMarkersOnTheWay) {
    director->play();
    run(7);
    ASSERT_TRUE(shotActive());
    // Setting the time to the end finishes the timeline within the call: Shot is released and the
    // state is Stopped before the next frame. The two frames that follow must change nothing.
    director->setTime(director->duration());
    EXPECT_FLOAT_EQ(director->time(), director->duration());
    EXPECT_FLOAT_EQ(director->time(), 3);
    EXPECT_FALSE(shotActive());
    EXPECT_EQ(director->state(), PlayState::Stopped);
    run(2);
    EXPECT_FLOAT_EQ(director->time(), director->duration());
    EXPECT_EQ(cues->calls, std::vector<std::string>{"Say start"}) << "the jump passed Boom without sending it";
    director->play();
    EXPECT_NEAR(director->time(), 0, 1e-6) << "playing a finished timeline starts it over";
}

TEST_F(DirectorScene, StoppingMidwayLetsGoOfTheActivatedObject) {
    director->play();
    run(8);
    ASSERT_TRUE(shotActive());
    // Stopping returns the clock to 0, unlike reaching the end, which leaves it at the duration.
    director->stop();
    EXPECT_FALSE(shotActive());
    EXPECT_FLOAT_EQ(director->time(), 0);
    director->extrapolationMode = DirectorWrapMode::Loop;
    director->play();
    // 3.2 s on a timeline of 3 s wraps once and leaves 0.2 s.
    run(32);
    EXPECT_NEAR(director->time(), 0.2f, 1e-4);
    EXPECT_EQ(director->state(), PlayState::Playing);
}

// Each scene lacks one thing its timeline needs: a bound object, a component on a bound object, or
// the timeline file itself. No case calls play(), so the error has to come from loading the scene.
TEST(TimelineBindings, AreResolvedWhenTheSceneLoadsAndReportedThere) {
    struct Case { const char* timeline; const char* objects; const char* expected; };
    for (const Case c : {Case{"Shot", R"({"name": "Camera"}, {"name": "Cues"})",
                              "test.json: object 'Director': field 'PlayableDirector.playableAsset.tracks[0].binding': "
                              "no object at path 'Shot'"},
                         {"Shot", R"({"name": "Shot"}, {"name": "Camera"}, {"name": "Cues"})",
                          "field 'PlayableDirector.playableAsset.tracks[2].binding': object 'Cues' has no SignalReceiver"},
                         {"NeedsAudio", R"({"name": "Shot"})", "object 'Shot' has no AudioSource"},
                         {"Missing", "{\"name\": \"Shot\"}", "timelines/Missing.json"}}) {
        TestEngine e;
        // The first piece must be a std::string, because the case's fields are plain character
        // pointers and could not be joined to a literal with +.
        const std::string doc = std::string(R"({"objects": [{"name": "Director", "components": [{"type": "PlayableDirector",
            "playableAsset": ")") + c.timeline + "\"}]}, " + c.objects + "]}";
        try {
            activateTestScene(e, json::parse(doc));
            // Reached only when the load succeeds. It records a failure without throwing, so the
            // remaining cases still run.
            ADD_FAILURE() << c.expected;
        } catch (const LoadError& error) {
            EXPECT_NE(std::string(error.what()).find(c.expected), std::string::npos) << error.what();
        }
    }
}

}  // namespace
