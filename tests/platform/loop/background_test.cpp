// A game in the background stands still: its clocks, its sequences and its count-downs wait for
// the player to come back.

#include <gtest/gtest.h>

#include "platform/core/runtime.h"
#include "platform/demo/demo_components.h"
#include "platform/loop/driver.h"
#include "registry/register_all.h"

// Frames are driven by hand at a fixed 1/60 s, so the expected counts follow from the number of
// frames alone. The first frame brings the count to 1.
TEST(Background, FramesInTheBackgroundRunNothingAndTheGameGoesOnWhenItReturns) {
    platform::RuntimeOptions options;
    options.assetRoot = HALVORN_SOURCE_ASSETS;
    platform::Runtime runtime(AllComponents(), options);
    platform::Driver driver(runtime, {});
    std::string error;
    ASSERT_TRUE(runtime.LoadSceneNow("demo", &error)) << error;
    auto* counter = runtime.FindObject("Demo")->GetComponent<platform::DemoCounter>();
    driver.RunFrame(1.0 / 60);
    ASSERT_EQ(counter->Count, 1);

    driver.SetBackground(true);
    // These 120 frames would be two seconds of game time, four times the half-second wait, so a
    // clock still running would show in the count.
    for (int i = 0; i < 120; ++i) {
        driver.RunFrame(1.0 / 60);
    }
    EXPECT_EQ(runtime.time().frameCount, 1u);
    EXPECT_DOUBLE_EQ(runtime.time().time, 1.0 / 60);
    EXPECT_EQ(counter->Count, 1) << "the launcher's half-second wait does not run out";

    driver.SetBackground(false);
    // Thirty frames of 1/60 s make exactly the half second, enough for one more count.
    for (int i = 0; i < 30; ++i) {
        driver.RunFrame(1.0 / 60);
    }
    EXPECT_EQ(counter->Count, 2) << "it resumes where it stood";
}
