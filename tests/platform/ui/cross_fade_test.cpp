/*
 * Checks how an image's tint fades over time, by starting a fade and running frames of chosen
 * length. The tint is separate from the image's own colour and starts as opaque white; the drawn
 * colour is the product of the two. The cases cover interpolation, paused game time, and a new
 * fade replacing one under way.
 */
#include <gtest/gtest.h>

#include "platform/ui/image.h"
#include "platform/ui/toolkit_fixture.h"

namespace platform {
namespace {

using testing::Toolkit;

// Compares with a small tolerance, since the faded channels are results of float arithmetic.
void ExpectColor(Color actual, Color expected) {
    EXPECT_NEAR(actual.r, expected.r, 1e-4);
    EXPECT_NEAR(actual.g, expected.g, 1e-4);
    EXPECT_NEAR(actual.b, expected.b, 1e-4);
    EXPECT_NEAR(actual.a, expected.a, 1e-4);
}

TEST(CrossFadeTest, TintMovesFromStartThroughMiddleToTarget) {
    Toolkit ui;
    auto* image = ui.runtime.CreateObject("Image")->AddComponent<Image>();
    image->Color = {1, 0, 0, 1};
    image->CrossFadeColor({0, 0, 0, 0.5f}, 1.0f, false);
    ExpectColor(image->tint(), {1, 1, 1, 1});
    // A quarter of the way, the colour is 1 - 0.25 = 0.75 and alpha, which goes from 1 to 0.5, is
    // 1 - 0.5 * 0.25 = 0.875.
    ui.driver.RunFrame(0.25f);
    ExpectColor(image->tint(), {0.75f, 0.75f, 0.75f, 0.875f});
    ui.driver.RunFrame(0.25f);
    ExpectColor(image->tint(), {0.5f, 0.5f, 0.5f, 0.75f});
    // This brings the total to 1.25 s for a fade of 1 s, so the tint must stop at its target and
    // not overshoot.
    ui.driver.RunFrame(0.75f);
    ExpectColor(image->tint(), {0, 0, 0, 0.5f});
    // The colour of the scene stays; the tint multiplies it.
    ExpectColor(image->Color, {1, 0, 0, 1});
    ExpectColor(image->drawColor(), {0, 0, 0, 0.5f});
}

TEST(CrossFadeTest, PausedGameTimeHoldsTheFadeUnlessItIgnoresTimeScale) {
    for (bool ignoreTimeScale : {false, true}) {
        SCOPED_TRACE(ignoreTimeScale ? "unscaled" : "game time");
        Toolkit ui;
        ui.runtime.SetTimeScale(0);
        auto* image = ui.runtime.CreateObject("Image")->AddComponent<Image>();
        image->CrossFadeColor({0, 0, 0, 1}, 1.0f, ignoreTimeScale);
        ui.driver.RunFrame(0.5f);
        ExpectColor(image->tint(),
                    ignoreTimeScale ? Color{0.5f, 0.5f, 0.5f, 1} : Color{1, 1, 1, 1});
    }
}

TEST(CrossFadeTest, ANewFadeStartsFromWhereTheOldOneIsAndAlphaOnlyKeepsColour) {
    Toolkit ui;
    auto* image = ui.runtime.CreateObject("Image")->AddComponent<Image>();
    image->CrossFadeColor({0, 0, 0, 1}, 1.0f, true);
    ui.driver.RunFrame(0.5f);
    // The alpha fade starts at 1 and is half done after 0.25 of its 0.5 s. The colour stays at
    // 0.5, which shows that the earlier fade no longer runs.
    image->CrossFadeAlpha(0, 0.5f, true);
    ui.driver.RunFrame(0.25f);
    ExpectColor(image->tint(), {0.5f, 0.5f, 0.5f, 0.5f});
    // Without useAlpha the alpha stays where it is.
    image->CrossFadeColor({1, 1, 1, 1}, 0, true, false);
    // No frame has run since the call: a duration of zero takes effect at once.
    ExpectColor(image->tint(), {1, 1, 1, 0.5f});
}

}  // namespace
}  // namespace platform
