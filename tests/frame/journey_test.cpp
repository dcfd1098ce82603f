// The whole application as a player meets it, through the real executable: the gate on a first
// start, a game behind the loading screen, the other game and back, a straight pass on the next
// start, and the gate again once the statistics are erased.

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

class Journey : public ::testing::Test {
  protected:
    // A plain start (no --scene) with the one data folder of this test.
    Outcome Start(const std::string& script) {
        const auto file = dir_ / ("script-" + std::to_string(runs_++) + ".txt");
        std::ofstream(file) << script;
        return consoletest::RunGame("--headless --data-dir " + (dir_ / "data").string() +
                                    " --script " + file.string());
    }

    testsupport::TempFolder dir_{"journey"};
    int runs_ = 0;
};

}  // namespace

TEST_F(Journey, FromTheGateThroughBothGamesAndBackToTheGateAfterErasing) {
    const Outcome first = Start(R"(frames 2
expect-visible Gate/Form
expect-hidden Gate/Splash
# Nothing chosen yet: the confirm button does not take the tap.
tap Gate/Form/Panel/Confirm
expect-text Gate/Form/Panel/Age -
drag 160 1220 420 1220
expect-text Gate/Form/Panel/Age 35
expect-pref UsePersonalizedAds 1
tap Gate/Form/Panel/Terms/Box
tap Gate/Form/Panel/Confirm
expect-pref PlayerAge absent
tap Gate/Form/Panel/Privacy/Box
frames 1
tap Gate/Form/Panel/Confirm
expect-pref PlayerAge 35
expect-pref AgreedTOS 1
expect-pref AgreedPP 1
frames 2
expect-visible Loading
wait 0.8
expect-visible Loading
wait 0.6
expect-hidden Loading
scene
call Memory SceneSwitcher LoadScene lead-merge
wait 1.5
scene
call Merge SceneSwitcher LoadScene lead-memory
wait 1.5
scene
)");
    ASSERT_EQ(first.status, 0) << first.output;
    std::istringstream replies(first.output);
    std::vector<std::string> scenes;
    for (std::string line; std::getline(replies, line);) {
        if (line == "ok memory" || line == "ok merge") {
            scenes.push_back(line.substr(3));
        }
    }
    EXPECT_EQ(scenes, (std::vector<std::string>{"memory", "merge", "memory"}));

    const Outcome second =
        Start("frames 2\nscene\nwait 1.5\nscene\ncall Memory MainController ResetStats\n");
    ASSERT_EQ(second.status, 0) << second.output;
    EXPECT_NE(second.output.find("ok lead-memory"), std::string::npos) << "passes straight through";
    EXPECT_NE(second.output.find("ok memory"), std::string::npos);

    const Outcome third =
        Start("frames 2\nscene\nexpect-visible Gate/Form\nexpect-text Gate/Form/Panel/Age -\n");
    EXPECT_EQ(third.status, 0) << "after erasing, the gate asks again:\n" << third.output;
}

TEST_F(Journey, TheGatesBackKeyQuitsAndTheConsoleSaysSo) {
    // A script ends with the game, successfully, and runs none of its later lines.
    const Outcome script = Start("frames 2\nkey escape\nscene\nexpect-visible Nowhere\n");
    EXPECT_EQ(script.status, 0) << script.output;
    EXPECT_EQ(script.output, "ok\nok\n");

    consoletest::ConsoleSession console(
        {HALVORN_EXECUTABLE, "--headless", "--console", "--data-dir", (dir_ / "console").string()});
    EXPECT_EQ(console.Ask("key escape"), "ok");
    EXPECT_EQ(console.Ask("scene"), "error: the game has quit");
    EXPECT_EQ(console.Ask("quit"), "ok");
}
