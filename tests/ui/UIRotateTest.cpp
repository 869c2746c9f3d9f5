/*
 * Checks a looping rotation tween against the frame count, through hiding and showing its object.
 */
#include <gtest/gtest.h>

#include "support/Probe.h"
#include "ui/UIRotate.h"

using namespace test;

namespace {

TEST(UIRotate, SpinsEveryTwoSecondsWhileShownAndStopsWhereItStandsWhenHidden) {
    TestEngine e;
    SceneObject& spinner = e.instantiateEmpty("Spinner");
    spinner.setActive(false);
    auto& rotate = spinner.addComponent<game::UIRotate>();
    rotate.rot = {0, 0, 90};
    spinner.setActive(true);
    // Half of a 120-frame turn to 90 degrees.
    e.frames(60);
    EXPECT_NEAR(spinner.transform().eulerAngles().z, 45.0f, 0.5f);
    // Frame 126 is 6 into the next turn: 90 * 6 / 120 = 4.5.
    e.frames(66);  // a little into the second turn, which starts again from 0
    EXPECT_NEAR(spinner.transform().eulerAngles().z, 4.5f, 0.5f);
    EXPECT_TRUE(rotate.tween.running());

    spinner.setActive(false);
    EXPECT_FALSE(rotate.tween.running());
    const Quat stoppedAt = spinner.transform().rotation();
    e.frames(30);
    EXPECT_EQ(spinner.transform().rotation(), stoppedAt);

    spinner.setActive(true);  // a new spin from where it stopped
    // The target stays 90, so halfway from 4.5 is 47.25.
    e.frames(60);
    EXPECT_NEAR(spinner.transform().eulerAngles().z, 47.25f, 0.5f);
}

}  // namespace
