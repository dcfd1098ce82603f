// Where the window opens: the first size on each kind of display, a kept window put back onto the
// displays of today, and the settings file that keeps it.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <unistd.h>

#include "platform/window/window_placement.h"
#include "support/temp_folder.h"

namespace {

using platform::WindowRect;

// Compared as text such as "540x960+690+60", so a failing case prints both rectangles in full.
std::string Show(const WindowRect& r) {
    return std::to_string(r.width) + "x" + std::to_string(r.height) + "+" + std::to_string(r.x) +
           "+" + std::to_string(r.y);
}

// The window keeps the 540:960 shape and fractions are dropped. On 1366x768, nine tenths of the
// height is 691.2, so the window is 691 high and 388 wide, at x = (1366 - 388) / 2 = 489 and y =
// (768 - 691) / 2 = 38. The origin of the usable area is added on top: below the panel, y = 27 +
// 37 = 64.
TEST(WindowPlacement, TheFirstWindowIsPortraitAtMostNineTenthsOfTheUsableAreaAndCentred) {
    const struct {
        const char* display;
        WindowRect usable;
        WindowRect window;
    } cases[] = {
        {"full HD: the preferred size fits", {0, 0, 1920, 1080}, {690, 60, 540, 960}},
        {"1366x768 laptop", {0, 0, 1366, 768}, {489, 38, 388, 691}},
        {"1366x768 with a panel on top", {0, 27, 1366, 741}, {496, 64, 374, 666}},
        {"small landscape", {0, 0, 800, 480}, {278, 24, 243, 432}},
        {"second display to the right", {1920, 0, 1280, 1024}, {2301, 51, 518, 921}},
        {"portrait display", {0, 0, 1080, 1920}, {270, 480, 540, 960}},
        {"narrow and tall: the width binds", {0, 0, 500, 2000}, {25, 600, 450, 800}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Show(platform::FirstWindow(c.usable, 540, 960)), Show(c.window)) << c.display;
    }
}

// A window that is too large shrinks by one factor in both directions and is then moved just far
// enough to lie inside. On the laptop alone 540x960 becomes 432x768 and x falls from 2000 to 1366
// - 432 = 934; with the monitor still in the list the same window is left as it was.
TEST(WindowPlacement, AKeptWindowIsPutWhollyOntoADisplayThereIsNow) {
    const WindowRect laptop{0, 0, 1366, 768};
    const WindowRect monitor{1366, 0, 1920, 1080};
    const struct {
        const char* how;
        WindowRect saved;
        std::vector<WindowRect> displays;
        WindowRect window;
    } cases[] = {
        {"inside: as it was", {100, 50, 400, 700}, {laptop}, {100, 50, 400, 700}},
        {"over the right edge", {1200, 50, 400, 700}, {laptop}, {966, 50, 400, 700}},
        {"taller than the display", {100, 0, 600, 1000}, {laptop}, {100, 0, 460, 768}},
        {"on a monitor since unplugged", {2000, 100, 540, 960}, {laptop}, {934, 0, 432, 768}},
        {"on the monitor still there",
         {2000, 100, 540, 960},
         {laptop, monitor},
         {2000, 100, 540, 960}},
        {"above and left of everything", {-300, -50, 540, 900}, {laptop}, {0, 0, 460, 768}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Show(platform::RestoredWindow(c.saved, c.displays)), Show(c.window)) << c.how;
    }
}

TEST(WindowPlacement, TheSettingsFileKeepsTheWindowAndABrokenOneIsSetAsideWithItsName) {
    const testsupport::TempFolder dir("window");
    const auto file = dir / "window.json";
    std::string error;
    // A file that does not exist yet is not a failure: nothing is read and the message stays
    // empty.
    EXPECT_FALSE(platform::ReadWindowState(file, error));
    EXPECT_EQ(error, "");

    const platform::WindowState kept{{-20, 35, 410, 730}, true};
    ASSERT_TRUE(platform::WriteWindowState(file, kept, error)) << error;
    EXPECT_EQ(platform::ReadWindowState(file, error), kept);

    // These fail at different points: broken syntax, an array where an object is needed, a width
    // that is text, a width of zero and a missing "fullscreen".
    for (const char* text :
         {"{", "[]", R"({"x":1,"y":2,"width":"wide","height":5,"fullscreen":false})",
          R"({"x":1,"y":2,"width":0,"height":5,"fullscreen":false})",
          R"({"x":1,"y":2,"width":4,"height":5})"}) {
        // The temporary stream closes at the end of this statement, so the text is written out
        // before it is read back.
        std::ofstream(file) << text;
        // Emptied in each round, or the path found below could be left over from the round before.
        error.clear();
        EXPECT_FALSE(platform::ReadWindowState(file, error)) << text;
        EXPECT_NE(error.find(file.string()), std::string::npos) << text;
    }
}

}  // namespace
