// A merge game played from a script of the automation console, through the real executable:
// the player's taps, keys and drags from the title screen to a finished game on the end screen,
// the records it leaves, the phaser, and the title screen's way to the other game.

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/console_session.h"
#include "support/temp_folder.h"

namespace {

using consoletest::Outcome;

// Writes the script beside the game's data, plays it through the executable and returns what came
// of it. The stream is a temporary, so it is flushed and closed at the end of its own statement,
// before the game starts and reads the file. The folder must exist already and outlive the call.
// The fixed seed makes the tests' tile positions repeatable.
Outcome RunScript(const std::filesystem::path& data, const std::string& script) {
    const std::filesystem::path file = data / "merge.txt";
    std::ofstream(file) << script;
    return consoletest::RunGame("--headless --scene merge --seed 4 --clock-ms 0 --data-dir " +
                                data.string() + " --script " + file.string());
}

// Splits on newlines and drops them. A newline at the very end adds no empty entry, so counting
// back from the end starts at the last reply.
std::vector<std::string> Lines(const std::string& output) {
    std::vector<std::string> lines;
    std::istringstream in(output);
    for (std::string line; std::getline(in, line);) {
        lines.push_back(line);
    }
    return lines;
}

// Reads the integer after the last space: "ok int 12" gives 12. Without a space, npos + 1 wraps to
// 0 and the whole reply is parsed. A reply that does not end in a number makes stoi throw, which
// fails the test.
int Number(const std::string& reply) {
    return std::stoi(reply.substr(reply.find_last_of(' ') + 1));
}

TEST(MergeConsole, TitleToPlayToTheEndScreen) {
    const testsupport::TempFolder temp("merge-console");
    const std::filesystem::path& data = temp.path();
    // The moves counter carries this script: two keys make 2, the straight drag leaves it there,
    // the diagonal one makes 3. The end screen must repeat that 3, and playing again must bring
    // the counter back to 0.
    const Outcome run = RunScript(data, R"(
expect-visible Merge/Screens/MainScreen
expect-hidden Merge/Screens/LevelScreen
tap Merge/Screens/MainScreen/Play
played
expect-visible Merge/Screens/LevelScreen
expect-hidden Merge/Screens/MainScreen
expect-text Merge/Screens/LevelScreen/Hud/Score/Value 0
key w
wait 0.4
key s
wait 0.4
expect-text Merge/Screens/LevelScreen/Hud/Moves/Value 2
# a drag straight across the screen is no move
drag 200 900 900 900 6
expect-log "No Swipe Detected!"
expect-text Merge/Screens/LevelScreen/Hud/Moves/Value 2
# one diagonal step past the threshold, lifted at once
drag 540 900 570 930 1
wait 0.4
expect-text Merge/Screens/LevelScreen/Hud/Moves/Value 3
call Merge/Screens/LevelScreen GameControllerTovik EndGame
expect-visible Merge/Screens/EndGameScreen
expect-hidden Merge/Screens/LevelScreen
expect-text Merge/Screens/EndGameScreen/Rows/Moves/Value 3
expect-text Merge/Screens/EndGameScreen/Rows/Time/Value ???
expect-pref easy_gamesPlayed 1
tap Merge/Screens/EndGameScreen/Buttons/Again
expect-visible Merge/Screens/LevelScreen
expect-text Merge/Screens/LevelScreen/Hud/Moves/Value 0
)");
    EXPECT_EQ(run.status, 0) << run.output;
    EXPECT_NE(run.output.find("Merge/Audio/Effects:click"), std::string::npos)
        << "a pressed button clicks\n"
        << run.output;
}

// Seed 4 opens with tiles on cells 2 and 8. Both become 1024s and meet in the second move; the
// phaser then spends its stock on three tiles; keys and swipes in all four directions play on
// until no move is left.
TEST(MergeConsole, AGamePlayedToItsEndLeavesItsRecords) {
    const testsupport::TempFolder temp("merge-console");
    const std::filesystem::path& data = temp.path();
    const std::string grid = "Merge/Screens/LevelScreen/Board/PlayGrid/";
    const std::string phaser = "Merge/Screens/LevelScreen/Phaser";
    std::string script = "tap Merge/Screens/MainScreen/Play\n";
    // The argument is a value step, not the number on the tile: step 9 is a 1024.
    script += "call " + grid + "Cell2/Fill FillTovik FillValueUpdate 9\n";
    script += "call " + grid + "Cell8/Fill FillTovik FillValueUpdate 9\n";
    for (const char* key : {"w", "a", "s", "d", "w", "a", "s", "d"}) {
        script += std::string("key ") + key + "\nwait 0.5\n";
    }
    script += "expect-pref easy_mothersBuilt 1\n";
    script += "tap " + phaser + "\n";
    // These cells hold tiles only with this seed and exactly the keys above. Visibility is checked
    // before each tap so that a changed course of play fails here, not as a wrong phaser count
    // later.
    for (const char* cell : {"Cell4", "Cell7", "Cell10"}) {
        script += "expect-visible " + grid + cell + "/Fill\n";
        script += "tap " + grid + cell + "/Fill\nframes 2\n";
        script += "exists " + grid + cell + "/Fill\n";
    }
    script += "get " + phaser + " PhaserControllerTovik isPhaserOn\n";
    script += "expect-text " + phaser + "/Count/Value 0\n";
    // With the stock spent the toggle no longer switches the phaser on.
    script += "tap " + phaser + "\nget " + phaser + " PhaserControllerTovik isPhaserOn\n";
    // One drag into each diagonal quadrant, 40 units along both axes.
    const char* swipes[] = {"drag 540 900 580 940 1", "drag 540 900 580 860 1",
                            "drag 540 900 500 860 1", "drag 540 900 500 940 1"};
    // 150 rounds of four keys and four swipes make 1200 attempts, more than the game lasts. Those
    // left over fall on a finished game and must not change its counts.
    for (int round = 0; round < 150; ++round) {
        for (int i = 0; i < 4; ++i) {
            script += std::string("key ") + "wasd"[i] + "\nwait 0.3\n";
            script += std::string(swipes[i]) + "\nwait 0.3\n";
        }
    }
    script += "expect-visible Merge/Screens/EndGameScreen\n";
    // From here on the order matters: three queries and four preferences give the seven last
    // replies, which are read below by their distance from the end.
    script += "text Merge/Screens/LevelScreen/Hud/Score/Value\n";
    script += "get Merge/Screens/LevelScreen GameControllerTovik moves\n";
    script += "text Merge/Screens/EndGameScreen/Rows/Moves/Value\n";
    for (const char* key :
         {"easy_highscore", "easy_gamesPlayed", "easy_mothersBuilt", "easy_totalEarnedXP"}) {
        script += std::string("pref ") + key + "\n";
    }
    const Outcome run = RunScript(data, script);
    ASSERT_EQ(run.status, 0) << run.output;
    const std::vector<std::string> lines = Lines(run.output);
    // Stops the test before last() could subtract past the start of the list.
    ASSERT_GT(lines.size(), 7u);
    const auto last = [&](size_t back) { return lines[lines.size() - back]; };

    const int score = Number(last(7));
    EXPECT_GT(score, 1024 + 1000) << "the grand tile and a game's worth of merges";
    const int moves = Number(last(6));
    EXPECT_GT(moves, 8);
    EXPECT_EQ(Number(last(5)), moves) << "the end screen shows every attempt, the last one too";
    EXPECT_EQ(last(4), "ok int " + std::to_string(score));
    EXPECT_EQ(last(3), "ok int 1");
    EXPECT_EQ(last(2), "ok int 1");
    EXPECT_EQ(last(1), "ok int " + std::to_string(score)) << "the score is the XP of a first game";

    // Collects the bare true and false replies in script order: three from "exists" after the
    // shots, then two from isPhaserOn, before and after the extra tap. Another yes-or-no query in
    // the script would lengthen this string.
    std::string phaserReplies;
    for (const std::string& line : lines) {
        if (line == "ok true" || line == "ok false") {
            phaserReplies += line.substr(3) + " ";
        }
    }
    EXPECT_EQ(phaserReplies, "false false false false false ")
        << "three tiles gone, then the phaser off by itself and staying off";
}

TEST(MergeConsole, TheTitleScreenLeadsToTheMemoryGame) {
    const testsupport::TempFolder temp("merge-console");
    const std::filesystem::path& data = temp.path();
    const Outcome run = RunScript(data, R"(
tap Merge/Screens/MainScreen/Memory
scene
wait 3
scene
)");
    EXPECT_EQ(run.status, 0) << run.output;
    // Four commands, four replies. The first "scene" still finds the lead-in, and three seconds
    // later the second finds the game itself.
    EXPECT_EQ(Lines(run.output),
              (std::vector<std::string>{"ok", "ok lead-memory", "ok", "ok memory"}));
}

}  // namespace
