// The automation console through the real executable: scripts against the shipped demo and
// gallery scenes, played through the same input path as a player's touches.

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <unistd.h>

#include "app/console_session.h"
#include "support/temp_folder.h"

namespace {

using consoletest::Outcome;

// Writes a script into a temporary folder, runs the game on it and returns the exit status and the
// printed replies. The folder belongs to the fixture, so each test has its own.
class Automation : public ::testing::Test {
  protected:
    // Runs a script against a scene, in a fresh data folder of its own unless `data` is given.
    Outcome Script(const std::string& scene, const std::string& text,
                   const std::string& name = "run", const std::string& extra = "") {
        // The script and data folder are named after `name`. Calls within one test that keep the
        // default therefore share "run-data"; passing different names keeps their saved data
        // apart.
        const auto script = dir_ / (name + ".txt");
        dir_.Write(name + ".txt", text);
        const auto data = dir_ / (name + "-data");
        return consoletest::RunGame("--headless --scene " + scene + " --data-dir " + data.string() +
                                    " " + extra + " --script " + script.string());
    }
    std::string File(const std::string& name) { return dir_.Read(name); }
    std::string Path(const std::string& name) { return (dir_ / name).string(); }

    testsupport::TempFolder dir_{"automation"};
};

// The final line end adds no empty entry: "ok\nok 1\n" gives two lines. Blank lines in between are
// kept, so stray output shows up in a comparison.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        lines.push_back(line);
    }
    return lines;
}

const char* kControls = "Gallery/Controls/Rows/";

}  // namespace

// Eleven commands give eleven reply lines, in order. The drag uses fixed coordinates, so "where"
// first confirms that the slider is at 700 307; if the layout moves, that reply differs as well.
// The drag takes the value from 0.85 to 1. Paths with spaces, such as "Dropdown List", must be
// quoted in the script. The closing "exists" shows that the list is gone once an item is picked.
TEST_F(Automation, TapsDragsAndPicksReachTheControlsThroughTheInputPath) {
    const std::string c = kControls;
    const Outcome run = Script("gallery", "get " + c +
                                              "SoundRow/Toggle Toggle IsOn\n"
                                              "tap " +
                                              c +
                                              "SoundRow/Toggle\n"
                                              "get " +
                                              c +
                                              "SoundRow/Toggle Toggle IsOn\n"
                                              "get " +
                                              c +
                                              "MusicRow/Slider Slider Value\n"
                                              "where " +
                                              c +
                                              "MusicRow/Slider\n"
                                              "drag 700 307 1000 307\n"
                                              "get " +
                                              c +
                                              "MusicRow/Slider Slider Value\n"
                                              "tap " +
                                              c +
                                              "LevelRow/Dropdown\n"
                                              "tap \"" +
                                              c +
                                              "LevelRow/Dropdown/Dropdown List/Item 2\"\n"
                                              "get " +
                                              c +
                                              "LevelRow/Dropdown Dropdown Value\n"
                                              "exists \"" +
                                              c + "LevelRow/Dropdown/Dropdown List\"\n");
    // Stops here on a failed run and prints its output, since the replies would be incomplete.
    ASSERT_EQ(run.status, 0) << run.output;
    EXPECT_EQ(Lines(run.output),
              (std::vector<std::string>{"ok false", "ok", "ok true", "ok 0.85", "ok 700 307", "ok",
                                        "ok 1", "ok", "ok", "ok 2", "ok false"}));
}

TEST_F(Automation, AHiddenObjectRefusesATapAndAFailedExpectationStopsWithItsLine) {
    const Outcome hidden = Script("gallery", "frames 2\ntap \"" + std::string(kControls) +
                                                 "LevelRow/Dropdown/List\"\nframes 1\n");
    EXPECT_EQ(hidden.status, 2);
    EXPECT_EQ(Lines(hidden.output).back(),
              "error: line 2: \"Gallery/Controls/Rows/LevelRow/Dropdown/List\" is hidden");

    const Outcome failed = Script(
        "demo", "frames 1\nexpect-log \"demo: count 1\"\nexpect-log \"demo: count 9\"\nframes 1\n");
    EXPECT_EQ(failed.status, 1);
    EXPECT_EQ(Lines(failed.output).back(),
              "error: line 3: expected the log line \"demo: count 9\", found no lines");

    const Outcome unknown = Script("demo", "frames 1\njump\n");
    EXPECT_EQ(unknown.status, 2);
    EXPECT_EQ(Lines(unknown.output).back(), "error: line 2: unknown command jump");
}

TEST_F(Automation, WaitRunsGameTimeExactly) {
    // The launcher places a piece in the first frame and one every half second after it: frames
    // 1, 31 and 61 at 60 frames a second.
    const Outcome run =
        Script("demo",
               "frames 1\nget Demo DemoCounter Count\nwait 0.48\nget Demo DemoCounter Count\n"
               "wait 0.0166667\nget Demo DemoCounter Count\nwait 0.5\n"
               "expect-log \"demo: count 3\"\n");
    ASSERT_EQ(run.status, 0) << run.output;
    EXPECT_EQ(Lines(run.output),
              (std::vector<std::string>{"ok", "ok 1", "ok", "ok 1", "ok", "ok 2", "ok", "ok"}));
}

TEST_F(Automation, TheSameSeedAndClockGiveTheSameRepliesAndScreenshotBytes) {
    // The wait runs 0.7 seconds of game time before the picture, so anything that depends on the
    // clock or on chance has time to make two runs differ.
    const std::string script = "tap " + std::string(kControls) +
                               "SoundRow/Toggle\nwait 0.7\n"
                               "children Gallery\nscreenshot " +
                               Path("shot.png") + "\n";
    const Outcome first = Script("gallery", script, "first", "--seed 7 --clock-ms 1234");
    ASSERT_EQ(first.status, 0) << first.output;
    // Both runs write to the same path, which keeps their scripts identical. The first picture
    // must therefore be read before the second run overwrites it.
    const std::string firstShot = File("shot.png");
    // A different name gives this run an empty data folder, so nothing the first run saved can
    // affect it.
    const Outcome second = Script("gallery", script, "second", "--seed 7 --clock-ms 1234");
    ASSERT_EQ(second.status, 0) << second.output;
    EXPECT_EQ(first.output, second.output);
    // Keeps two empty or nearly empty pictures from counting as a match.
    EXPECT_GT(firstShot.size(), 10000u);
    // A plain comparison inside EXPECT_TRUE, because EXPECT_EQ would print the binary contents of
    // both pictures on a mismatch.
    EXPECT_TRUE(firstShot == File("shot.png")) << "screenshots differ between identical runs";
}
