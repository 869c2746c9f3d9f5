// The HUD over the Final Showdown's opening cutscene: the subtitle box stands only behind a line, and the key
// hints stay away for the whole cutscene, subtitles on or off.
#include <gtest/gtest.h>

#include "platform/ui/SubtitleSettings.h"
#include "platform/ui/Ui.h"
#include "support/GameEngine.h"

using namespace test;

namespace {

// Level 9 from its start, with the player's subtitles choice.
struct FinalShowdownStart {
    GameEngine e;
    std::int64_t start = 0;

    explicit FinalShowdownStart(bool subtitles) {
        e.addRunSystems();
        e.system<SubtitleSettings>()->enabled = subtitles;
        e.prefs().setInt("Level", 9);
        e.scenes().loadNow("Gameplay");
        start = e.time().frameCount;
        e.frames(2);
    }
    // On to `t` seconds after the level started.
    void until(float t) { e.frames(static_cast<int>(start + t * 60 - e.time().frameCount)); }
    bool hintsShown() { return e.at("HUD/Canvas/KeyHints").activeInHierarchy(); }
    float boxAlpha() { return e.get<Image>("HUD/StoryCanvas/Subtitle").color.a; }
    const Text& line() { return e.get<Text>("HUD/StoryCanvas/Subtitle/Text"); }
};

// The timeline's lines: 0.4-3.6 s, 3.9-6.9 s, 7.1-9.8 s, each easing in and out over 0.3 s.
TEST(OpeningCutscene, TheSubtitleBoxShowsOnlyBehindALineAndFadesWithIt) {
    FinalShowdownStart run(true);
    run.until(0.2f);
    EXPECT_TRUE(run.e.at("HUD/StoryCanvas/Subtitle").activeInHierarchy());
    EXPECT_EQ(run.boxAlpha(), 0) << "before the first line";
    run.until(2);
    ASSERT_FALSE(run.line().text.empty());
    EXPECT_FLOAT_EQ(run.boxAlpha(), 1) << "behind a line at full weight";
    run.until(3.45f);
    EXPECT_GT(run.boxAlpha(), 0.2f) << "easing out with the line";
    EXPECT_LT(run.boxAlpha(), 0.8f);
    EXPECT_FLOAT_EQ(run.boxAlpha(), run.line().color.a);
    run.until(3.75f);
    EXPECT_EQ(run.line().text, "");
    EXPECT_EQ(run.boxAlpha(), 0) << "between two lines";
}

TEST(OpeningCutscene, KeyHintsStayAwayWhileItPlays) {
    for (const bool subtitles : {true, false}) {
        SCOPED_TRACE(subtitles ? "subtitles on" : "subtitles off");
        FinalShowdownStart run(subtitles);
        EXPECT_FALSE(run.hintsShown()) << "as it starts";
        run.until(5);
        EXPECT_FALSE(run.hintsShown()) << "midway";
        run.until(11);
        EXPECT_FALSE(run.e.at("Levels/9 Final Showdown/Cutscene").activeInHierarchy());
        EXPECT_TRUE(run.hintsShown()) << "after it";
    }
}

}  // namespace
