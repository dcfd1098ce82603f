// The memory scene driven the way testers and level designers drive it: the halvorn executable
// with a console script, every tap through the real input path.

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

#include <gtest/gtest.h>

#include "app/console_session.h"
#include "support/temp_folder.h"

namespace {

using consoletest::Outcome;

// Writes the script into a temporary folder that also serves as the game's data directory, so a
// run starts apart from the records of other runs. The folder lives until this function returns,
// so the script and the data stay in place while the game runs.
Outcome RunScript(const std::string& script) {
    const testsupport::TempFolder dir("memory-console");
    dir.Write("script.txt", script);
    const Outcome run =
        consoletest::RunGame("--headless --scene memory --seed 1 --clock-ms 0 --data-dir " +
                             dir.path().string() + " --script " + (dir / "script.txt").string());
    return run;
}

}  // namespace

// The third tap arrives while the first two cards are being judged. The counter must fall from 14
// to 12 and not to 11, because a refused tap costs no flip. After the replay it reads 14 again, so
// spent flips do not carry over into the next game.
TEST(MemoryConsole, APlayerTurnsCardsGivesUpAndPlaysTheSameModeAgain) {
    const Outcome run = RunScript(R"(
frames 3
tap Memory/Screens/MainScreen/Normal
frames 3
played
expect-visible Memory/Screens/LevelScreen
expect-hidden Memory/Screens/MainScreen
expect-text Memory/Screens/LevelScreen/Hud/Flips "14 flips left"
expect-text Memory/Screens/LevelScreen/Hud/Clock 00:00
# two cards up, and a third one while they are judged, which the board refuses
tap Memory/Screens/LevelScreen/Container/Layout/Board0/Cards/Card0/Body
tap Memory/Screens/LevelScreen/Container/Layout/Board0/Cards/Card1/Body
tap Memory/Screens/LevelScreen/Container/Layout/Board0/Cards/Card2/Body
wait 1
expect-text Memory/Screens/LevelScreen/Hud/Flips "12 flips left"
get Memory/Screens/LevelScreen/Container/Layout/Board0/Cards/Card2 CardController flipped
expect-text Memory/Screens/LevelScreen/Hud/Clock 00:01
tap Memory/Screens/LevelScreen/GiveUp
frames 2
expect-visible Memory/Screens/EndGameScreen/LossResult
expect-hidden Memory/Screens/EndGameScreen/Buttons/Share
expect-hidden Memory/Screens/LevelScreen
wait 1.5
tap Memory/Screens/EndGameScreen/Buttons/PlayAgain
frames 3
expect-visible Memory/Screens/LevelScreen
expect-text Memory/Screens/LevelScreen/Hud/Flips "14 flips left"
)");
    EXPECT_EQ(run.status, 0) << run.output;
    // The script's get line prints the flipped value of Card2 without stating an expectation, so
    // the answer is looked for in the output here.
    EXPECT_NE(run.output.find("ok false"), std::string::npos) << "the third card stays down\n"
                                                              << run.output;
    EXPECT_NE(run.output.find("Memory/Effects:click"), std::string::npos)
        << "a pressed button clicks\n"
        << run.output;
}
