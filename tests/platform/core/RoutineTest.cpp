/*
 * Checks coroutines run by a component: when each kind of wait resumes, what stops a routine and
 * what does not. A routine runs inside startRoutine up to its first wait and is then resumed by
 * the engine's frames. The routines leave marks on their Runner, so the tests read timing and
 * order from that list. The last test covers the fixed steps, which follow scaled time too.
 */
#include <gtest/gtest.h>

#include "support/Probe.h"

using namespace test;

namespace {

struct Runner : Component {
    std::vector<std::string> marks;
};

// The first mark is set before any wait and so shows that the body ran at the call; the second
// needs a full second of scaled time.
Routine scaledThenReal(Runner& r) {
    r.marks.push_back("begin");
    co_await WaitForSeconds{1.0f};
    r.marks.push_back("scaled");
}

Routine realWait(Runner& r) {
    co_await WaitForSecondsRealtime{1.0f};
    r.marks.push_back("real");
}

Routine frames(Runner& r) {
    co_await NextFrame{};
    r.marks.push_back("next");
    co_await WaitForEndOfFrame{};
    r.marks.push_back("eof");
    // The routine's own two marks are not enough; the test has to add at least four to let it go
    // on.
    co_await WaitUntil{[&r] { return r.marks.size() > 5; }};
    r.marks.push_back("until");
}

TEST(Routine, BodyRunsAtOnceUpToItsFirstWait) {
    TestEngine e;
    auto& r = e.instantiateEmpty("r").addComponent<Runner>();
    RoutineHandle h = r.startRoutine(scaledThenReal(r));
    EXPECT_TRUE(h);
    EXPECT_EQ(r.marks, std::vector<std::string>{"begin"});
}

TEST(Routine, ScaledWaitsCrawlUnderATinyTimeScaleAndRealWaitsDoNot) {
    TestEngine e;
    auto& r = e.instantiateEmpty("r").addComponent<Runner>();
    e.time().timeScale = 0.001f;
    r.startRoutine(scaledThenReal(r));
    r.startRoutine(realWait(r));
    // At a scale of 0.001 these 61 frames bring the scaled wait only about a millisecond further.
    e.frames(61);  // a little over one real second
    EXPECT_EQ(r.marks, (std::vector<std::string>{"begin", "real"}));
    e.time().timeScale = 1;
    // Back at full scale the wait still needs nearly its whole second, which the extra frame over
    // 60 covers.
    e.frames(61);
    EXPECT_EQ(r.marks, (std::vector<std::string>{"begin", "real", "scaled"}));
}

TEST(Routine, FrameEndOfFrameAndConditionWaits) {
    TestEngine e;
    auto& r = e.instantiateEmpty("r").addComponent<Runner>();
    r.startRoutine(frames(r));
    EXPECT_TRUE(r.marks.empty());
    e.frames(1);
    EXPECT_EQ(r.marks, (std::vector<std::string>{"next", "eof"}));
    // The condition stays false over these frames, so nothing is added.
    e.frames(3);
    EXPECT_EQ(r.marks.size(), 2u);
    for (int i = 0; i < 4; ++i) r.marks.push_back("x");
    e.frames(1);
    EXPECT_EQ(r.marks.back(), "until");
}

TEST(Routine, EndOfFrameWaitsResumeOnlyAtTheEndOfAFrame) {
    struct Marker : Runner {
        void update() override { marks.push_back("update"); }
        void lateUpdate() override { marks.push_back("late"); }
    };
    struct Twice {
        static Routine run(Runner& r) {
            co_await WaitForEndOfFrame{};
            r.marks.push_back("end 1");
            co_await WaitForEndOfFrame{};
            r.marks.push_back("end 2");
        }
    };
    TestEngine e;
    auto& r = e.instantiateEmpty("r").addComponent<Marker>();
    // Gets the component past its start, so the frames below show only the regular hooks.
    e.frames(1);
    r.marks.clear();
    r.startRoutine(Twice::run(r));
    e.frames(2);
    // The second wait starts at the end of a frame and must last until the end of the next one,
    // not resume at once in the same pass.
    EXPECT_EQ(r.marks, (std::vector<std::string>{"update", "late", "end 1", "update", "late", "end 2"}));
}

TEST(Routine, StoppedByHandleDestructionAndDeactivation) {
    TestEngine e;
    auto& a = e.instantiateEmpty("a").addComponent<Runner>();
    auto& b = e.instantiateEmpty("b").addComponent<Runner>();
    auto& c = e.instantiateEmpty("c").addComponent<Runner>();
    RoutineHandle h = a.startRoutine(scaledThenReal(a));
    b.startRoutine(scaledThenReal(b));
    c.startRoutine(scaledThenReal(c));
    a.stopRoutine(h);
    e.destroy(b.object());
    c.object().setActive(false);
    // Stopping by handle and deactivating the object remove a routine at once, while destruction
    // waits for the end of the frame.
    EXPECT_EQ(e.routines().size(), 1u);  // b's routine lives until the frame ends
    e.frames(1);
    EXPECT_EQ(e.routines().size(), 0u);
    // Activating again does not bring the routine back. Two seconds would be plenty for its
    // one-second wait, yet only "begin" is there.
    c.object().setActive(true);
    e.frames(120);
    EXPECT_EQ(a.marks.size(), 1u);
    EXPECT_EQ(c.marks.size(), 1u);
}

TEST(Routine, DisablingTheComponentDoesNotStopItsRoutines) {
    TestEngine e;
    auto& r = e.instantiateEmpty("r").addComponent<Runner>();
    r.startRoutine(scaledThenReal(r));
    r.setEnabled(false);
    e.frames(61);
    EXPECT_EQ(r.marks.back(), "scaled");
}

TEST(Routine, DelayedCallsAndARoutineThatStopsItself) {
    TestEngine e;
    auto& r = e.instantiateEmpty("r").addComponent<Runner>();
    int calls = 0;
    r.invoke(0.5f, [&] { ++calls; });
    // Half a second is 30 frames: not yet called after 29, called by 31, and not repeated in the
    // second that follows.
    e.frames(29);
    EXPECT_EQ(calls, 0);
    e.frames(2);
    EXPECT_EQ(calls, 1);
    e.frames(60);
    EXPECT_EQ(calls, 1);

    struct Self {
        static Routine run(Runner& r, RoutineHandle* h) {
            // This wait must come before the handle is read. The body starts inside startRoutine,
            // and the caller's handle is assigned only when that returns.
            co_await NextFrame{};
            r.stopRoutine(*h);  // stopping the routine that is running ends it at its next wait
            co_await NextFrame{};
            r.marks.push_back("after stop");
        }
    };
    RoutineHandle h;
    h = r.startRoutine(Self::run(r, &h));
    e.frames(3);
    EXPECT_TRUE(r.marks.empty());
    EXPECT_FALSE(e.routines().running(h));
}

TEST(Routine, ExceptionStopsOnlyThatRoutine) {
    TestEngine e;
    auto& r = e.instantiateEmpty("r").addComponent<Runner>();
    struct Bad {
        static Routine run() {
            co_await NextFrame{};
            throw std::runtime_error("routine failed");
        }
    };
    r.startRoutine(Bad::run());
    r.startRoutine(realWait(r));
    e.frames(61);
    EXPECT_TRUE(e.log().contains("routine failed"));
    // The routine started after the failing one still completes its wait.
    EXPECT_EQ(r.marks, std::vector<std::string>{"real"});
}

TEST(Time, FixedStepsFollowScaledTime) {
    struct Counter : Component {
        int steps = 0;
        void fixedUpdate() override { ++steps; EXPECT_FLOAT_EQ(time().deltaTime, 0.02f); }
    };
    TestEngine e;
    auto& c = e.instantiateEmpty("c").addComponent<Counter>();
    e.frames(1);  // the start runs in this frame's start pass, after the fixed steps
    // Drops any steps from the first frame, so that the counts below start at zero.
    c.steps = 0;
    e.runFrames(10, 0.1f);
    // 10 * 0.1 s is one second, or 50 steps of 0.02 s. At half speed the same frames give 25 more,
    // 75 in all.
    EXPECT_EQ(c.steps, 50);
    e.time().timeScale = 0.5f;
    e.runFrames(10, 0.1f);
    EXPECT_EQ(c.steps, 75);
    e.runFrames(1, 5.0f);  // a long frame is clamped to the maximum frame delta
    // The scale is still 0.5, so 5 s unclamped would mean 2.5 / 0.02 = 125 steps; the clamp allows
    // no more than 9.
    EXPECT_LE(c.steps, 75 + 9);
    EXPECT_GT(e.time().frameCount, 0);
}

}  // namespace
