/*
 * Drives scene changes one frame at a time and checks what shows from outside: the load handle,
 * the active scene, objects found by path and the calls noted in the probe journal. The tests
 * start from scene First, loaded at once, then request another load that takes effect only as
 * frames run. The journal is reached through a static call and not through the engine, so it is
 * cleared just before the stretch whose calls are counted.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "support/Probe.h"

using namespace test;

namespace {

TEST(SceneManager, BackgroundLoadHoldsAtNinetyTenthsThenReplacesTheScene) {
    TestEngine e;
    e.scenes().loadNow("First");
    SceneObject& survivor = e.instantiateEmpty("Survivor");
    survivor.dontDestroyOnLoad();
    // This reference is the witness for the old scene: it must hold while activation is held back
    // and turn false once the scene is replaced.
    Ref<SceneObject> oldA(e.find("A"));
    e.frames(1);

    auto load = e.scenes().loadSceneAsync("Second");
    load->allowSceneActivation = false;
    std::vector<float> progress;
    for (int i = 0; i < 4; ++i) {
        e.frames(1);
        progress.push_back(load->progress());
    }
    EXPECT_LT(progress[0], 0.9f);
    EXPECT_FLOAT_EQ(progress[3], 0.9f);
    EXPECT_FALSE(load->isDone());
    EXPECT_TRUE(oldA);

    Probe::journal().clear();
    load->allowSceneActivation = true;
    e.frames(1);
    EXPECT_TRUE(load->isDone());
    EXPECT_FALSE(oldA);
    EXPECT_EQ(e.activeScene().name(), "Second");
    EXPECT_NE(e.find("D"), nullptr);
    EXPECT_NE(e.find("Survivor"), nullptr);
    // The old scene is torn down before the new one wakes.
    ASSERT_GE(Probe::journal().size(), 3u);
    EXPECT_EQ(Probe::journal().front(), "A.onDisable");
    // D.awake is expected second to last, so exactly one journal entry may follow it.
    EXPECT_EQ(Probe::journal()[Probe::journal().size() - 2], "D.awake");
}

TEST(SceneManager, LoadByNameOrPositionAtTheEndOfTheFrame) {
    TestEngine e;
    e.scenes().loadNow("First");
    e.scenes().loadScene(1);
    EXPECT_EQ(e.activeScene().name(), "First");
    e.frames(1);
    EXPECT_EQ(e.activeScene().name(), "Second");
    // An unknown name does not throw here; the request ends as a log line and the active scene
    // stays.
    e.scenes().loadScene("Nowhere");
    e.frames(1);
    EXPECT_EQ(e.activeScene().name(), "Second");
    EXPECT_TRUE(e.log().contains("not in the scene list"));
}

TEST(SceneManager, FailedLoadLeavesTheRunningSceneAlone) {
    TestEngine e;
    e.scenes().loadNow("First");
    auto load = e.scenes().loadSceneAsync("Big");  // in the list, but the file is broken
    e.frames(3);
    EXPECT_TRUE(load->failed());
    EXPECT_TRUE(load->isDone()) << "a waiting loading screen must learn that the load is over";
    EXPECT_NE(load->error().find("Big"), std::string::npos) << load->error();
    EXPECT_EQ(e.activeScene().name(), "First");
    EXPECT_NE(e.find("A"), nullptr);
    EXPECT_THROW(e.scenes().loadNow("Big"), LoadError);
    EXPECT_NE(e.find("A"), nullptr);
}

TEST(SceneManager, ASecondRequestForALoadingSceneLoadsItOnce) {
    TestEngine e;
    e.scenes().loadNow("First");
    auto first = e.scenes().loadSceneAsync("Second");
    e.frames(1);
    // Asked while the first load is still pending, so the same handle comes back and both callers
    // wait on one load.
    auto again = e.scenes().loadSceneAsync("Second");
    EXPECT_EQ(first, again);
    Probe::journal().clear();
    e.frames(4);
    EXPECT_TRUE(first->isDone());
    EXPECT_EQ(std::count(Probe::journal().begin(), Probe::journal().end(), "D.awake"), 1);
    // Once done, a new request loads afresh.
    EXPECT_NE(e.scenes().loadSceneAsync("Second"), first);
}

}  // namespace
