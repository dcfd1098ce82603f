/*
 * Checks that drawing is repeatable and lazy, and where pictures come from. The gallery tests load
 * a scene, step frames by hand and ask for a screenshot before the frame that has to draw it. The
 * picture test instead fills a temporary assets folder and looks names up through the runtime's
 * assets.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "platform/render/picture.h"
#include "platform/ui/renderer.h"
#include "platform/ui/toolkit_fixture.h"

namespace platform {
namespace {

using testing::Toolkit;
using testsupport::TempFolder;

// Builds a new toolkit on each call, so no state carries over between the two runs compared.
// Without a shot it returns an empty string.
std::string GalleryPng(const std::filesystem::path& file) {
    Toolkit ui(true);
    std::string error;
    EXPECT_TRUE(ui.runtime.LoadSceneNow("gallery", &error)) << error;
    ui.Frames(59);
    // Asked for after 59 frames, so the shot shows the 60th.
    ui.driver.RequestScreenshot();
    ui.Frames(1);
    SurfacePtr shot = ui.driver.TakeScreenshot();
    EXPECT_NE(shot, nullptr);
    if (!shot) {
        return {};
    }
    EXPECT_EQ(shot->w, 1080);
    EXPECT_EQ(shot->h, 1920);
    EXPECT_EQ(shot->format->format, SDL_PIXELFORMAT_RGB24);
    EXPECT_TRUE(SavePng(shot.get(), file.string(), &error)) << error;
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(ScreenshotTest, GalleryGivesTheSameBytesOnEveryRun) {
    TempFolder out;
    const std::string first = GalleryPng(out.path() / "first.png");
    const std::string second = GalleryPng(out.path() / "second.png");
    // Two failed runs would both give empty strings and compare equal.
    ASSERT_GT(first.size(), 10000u);  // a drawn screen, not an empty one
    // Compared inside EXPECT_TRUE so that a mismatch does not print two whole PNGs.
    EXPECT_TRUE(first == second);
}

TEST(ScreenshotTest, HeadlessFramesAreOnlyDrawnWhenSomeoneReadsThem) {
    Toolkit ui(true);
    std::string error;
    ASSERT_TRUE(ui.runtime.LoadSceneNow("gallery", &error)) << error;
    ui.Frames(5);
    EXPECT_EQ(ui.driver.renderer()->framesDrawn(), 0u);
    ui.driver.RequestScreenshot();
    ui.Frames(2);
    // Of the two frames after the request only one is drawn.
    EXPECT_EQ(ui.driver.renderer()->framesDrawn(), 1u);
    EXPECT_NE(ui.driver.TakeScreenshot(), nullptr);
}

TEST(PictureTest, PngFilesComeBeforeDrawnRecipesAndUnknownNamesFail) {
    TempFolder assets;
    SurfacePtr red = NewSurface(4, 3);
    SDL_FillRect(red.get(), nullptr, 0xffff0000);
    std::filesystem::create_directories(assets.path() / "pictures");
    ASSERT_TRUE(SavePng(red.get(), (assets.path() / "pictures" / "card-star.png").string()));
    Toolkit ui(false, assets.path());
    const Picture* fromFile = ui.runtime.assets().Find<Picture>("card-star");
    ASSERT_NE(fromFile, nullptr);
    // The 4 x 3 file was used: a drawn card such as card-heart is 240 wide.
    EXPECT_EQ(fromFile->width(), 4);
    EXPECT_TRUE(fromFile->opaque());
    const Picture* drawn = ui.runtime.assets().Find<Picture>("card-heart");
    ASSERT_NE(drawn, nullptr);
    EXPECT_EQ(drawn->width(), 240);
    EXPECT_FALSE(drawn->opaque());  // rounded corners
    std::string error;
    EXPECT_EQ(ui.runtime.assets().Find<Picture>("card-dragon", &error), nullptr);
    EXPECT_NE(error.find("card-dragon"), std::string::npos);
}

}  // namespace
}  // namespace platform
