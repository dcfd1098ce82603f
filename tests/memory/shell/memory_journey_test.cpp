// Whole games of the memory scene played through the console the way a player with a perfect
// memory plays them: look at the cards of the board in play, tap each pair, wait for the board.
// One run of the executable serves the whole journey, because starting it costs more than
// playing.

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/console_session.h"
#include "support/temp_folder.h"

namespace {

const std::string kLevelScreen = "Memory/Screens/LevelScreen";
const std::string kLayout = kLevelScreen + "/Container/Layout";
const std::string kFlips = kLevelScreen + "/Hud/Flips";
const std::string kClock = kLevelScreen + "/Hud/Clock";
const std::string kEnd = "Memory/Screens/EndGameScreen";
const std::string kCard = "Memory/Screens/MainScreen/Card";

std::vector<std::string> SplitTabs(const std::string& text) {
    std::vector<std::string> parts;
    size_t start = 0;
    while (start <= text.size()) {
        const size_t tab = text.find('\t', start);
        const size_t end = tab == std::string::npos ? text.size() : tab;
        if (end > start)
            parts.push_back(text.substr(start, end - start));
        if (tab == std::string::npos)
            break;
        start = tab + 1;
    }
    return parts;
}

std::string Quoted(const std::string& text) {
    return "\"" + text + "\"";
}

// The executable in console mode, one command a line, one reply a line.
class Console {
  public:
    explicit Console(const std::filesystem::path& dataDir)
        : session_({HALVORN_EXECUTABLE, "--headless", "--scene", "memory", "--seed", "3",
                    "--clock-ms", "0", "--data-dir", dataDir.string(), "--console"}) {}

    std::string Send(const std::string& command) { return session_.Ask(command); }

    // The value of an "ok" reply; any other reply fails the test and names the command.
    std::string Ok(const std::string& command) {
        const std::string reply = Send(command);
        EXPECT_EQ(reply.rfind("ok", 0), 0u) << command << " -> " << reply;
        return reply.size() > 3 ? reply.substr(3) : "";
    }

    std::string Text(const std::string& path) { return Ok("text " + path); }
    std::string Pref(const std::string& key) { return Ok("pref " + key); }
    bool Visible(const std::string& path) { return Ok("visible " + path) == "true"; }
    void Tap(const std::string& path) { Ok("tap " + path); }
    void Wait(double seconds) { Ok("wait " + std::to_string(seconds)); }

  private:
    consoletest::ConsoleSession session_;
};

struct Board {
    std::string path;
    std::map<std::string, std::vector<std::string>> cardsByPicture;
};

// What a player sees of the level in play: its boards and, for each, which cards show which
// picture (the player's memory of every card, without turning one).
std::vector<Board> LookAtLevel(Console& console) {
    // A placed layout shows its cards from its first frame on.
    console.Ok("frames 3");
    std::vector<Board> boards;
    for (const std::string& boardName : SplitTabs(console.Ok("children " + kLayout))) {
        Board board{kLayout + "/" + boardName, {}};
        for (const std::string& row : SplitTabs(console.Ok("children " + board.path))) {
            if (row != "Cards")
                continue;
            const std::string rowPath = board.path + "/" + row;
            for (const std::string& card : SplitTabs(console.Ok("children " + rowPath))) {
                if (card.rfind("Card", 0) != 0)
                    continue;
                const std::string cardPath = rowPath + "/" + card;
                const std::string picture =
                    console.Ok("get " + cardPath + "/Body/Front/Character Image Picture");
                board.cardsByPicture[picture].push_back(cardPath);
            }
        }
        boards.push_back(board);
    }
    return boards;
}

int PairsOf(const std::vector<Board>& boards) {
    int pairs = 0;
    for (const Board& board : boards)
        pairs += static_cast<int>(board.cardsByPicture.size());
    return pairs;
}

// Taps every pair of the level in play, board after board, and waits until the board has
// reported the level's end. Returns the number of pairs found.
int ClearLevel(Console& console) {
    const std::vector<Board> boards = LookAtLevel(console);
    for (const Board& board : boards) {
        for (const auto& [picture, cards] : board.cardsByPicture) {
            EXPECT_EQ(cards.size(), 2u) << picture << " on " << board.path;
            if (cards.size() != 2)
                continue;
            console.Tap(Quoted(cards[0] + "/Body"));
            console.Tap(Quoted(cards[1] + "/Body"));
            console.Wait(0.6);
        }
        // The next board opens 0.25 s after its predecessor is cleared, the level ends 0.7 s
        // after its last pair.
        console.Wait(0.8);
    }
    return PairsOf(boards);
}

// The XP rule of a game: every level's number, plus at every completed level the pair XP of the
// whole game so far, each pair worth the number of the level it was found on.
int EarnedXP(const std::vector<int>& pairsPerLevel, int levelsCompleted) {
    int pairXP = 0;
    int earned = 0;
    for (int level = 1; level <= levelsCompleted; ++level) {
        pairXP += level * pairsPerLevel[level - 1];
        earned += level + pairXP;
    }
    return earned;
}

int MasteryLevelOf(int xp) {
    int level = 0;
    while (4 * (level + 1) * (level + 1) < xp)
        ++level;
    return level;
}

std::string TimeText(double seconds) {
    const int whole = static_cast<int>(std::floor(seconds));
    char text[16];
    std::snprintf(text, sizeof text, "%02d:%02d", whole / 60, whole % 60);
    return text;
}

struct ModeRun {
    std::string mode;
    std::string button;
    std::string flipsWord;  // how the flip counter reads after a number
    std::string titleKey;   // the end screen's title
};

class MemoryJourney : public ::testing::Test {
  protected:
    testsupport::TempFolder dir_{"memory-journey"};
};

TEST_F(MemoryJourney, PlayersWinEveryModeLoseTwiceEraseTheirRecordsAndLeaveForMerge) {
    Console console(dir_.path());
    ASSERT_EQ(console.Send("frames 3"), "ok");

    // A game of Limited Flips that turns only mismatching cards spends level 1's 14 flips and is
    // lost 1.1 s after the last one: the loss screen, nothing stored.
    console.Tap("Memory/Screens/MainScreen/Normal");
    {
        const std::vector<Board> boards = LookAtLevel(console);
        ASSERT_GE(boards.front().cardsByPicture.size(), 2u);
        const std::string first = boards.front().cardsByPicture.begin()->second.front();
        const std::string other = std::next(boards.front().cardsByPicture.begin())->second.front();
        for (int attempt = 0; attempt < 7; ++attempt) {
            console.Tap(Quoted(first + "/Body"));
            console.Tap(Quoted(other + "/Body"));
            console.Wait(attempt < 6 ? 0.8 : 0.1);
        }
        EXPECT_EQ(console.Text(kFlips), "0 flips left");
        EXPECT_TRUE(console.Visible(kLevelScreen));
        console.Wait(1.2);
        EXPECT_TRUE(console.Visible(kEnd + "/LossResult"));
        EXPECT_FALSE(console.Visible(kEnd + "/WinResult"));
        EXPECT_FALSE(console.Visible(kLevelScreen));
        EXPECT_EQ(console.Pref("normal_finishedLevels"), "absent");
        EXPECT_EQ(console.Pref("normalBestLevel"), "absent");
        EXPECT_EQ(console.Pref("normal_totalEarnedXP"), "absent");
    }

    // Time Attack: level 1 cleared, then the count-down of level 2 (30 s) runs out. The results
    // show level 2 and the XP of level 1 is added.
    console.Wait(2);
    console.Tap(kEnd + "/Buttons/Menu");
    console.Tap("Memory/Screens/MainScreen/Hard");
    const int hardLevelOnePairs = ClearLevel(console);
    EXPECT_EQ(console.Text(kClock), "00:30");
    console.Wait(29.5);
    EXPECT_TRUE(console.Visible(kLevelScreen));
    console.Wait(1);
    EXPECT_TRUE(console.Visible(kEnd + "/WinResult"));
    EXPECT_EQ(console.Text(kEnd + "/WinResult/Stat1/Value"), "2");
    const int hardLossXP = EarnedXP({hardLevelOnePairs}, 1);
    EXPECT_EQ(console.Pref("hard_totalEarnedXP"), "int " + std::to_string(hardLossXP));
    EXPECT_EQ(console.Pref("hard_finishedLevels"), "int 1");
    EXPECT_EQ(console.Pref("hard_fullRuns"), "absent");
    EXPECT_EQ(console.Pref("hardBestLevel"), "int 1");
    console.Wait(3);

    const std::vector<ModeRun> runs = {
        {"easy", "Easy", " flips", "mode_relaxed"},
        {"normal", "Normal", " flips left", "mode_flip"},
        {"hard", "Hard", " flips", "mode_time_attack"},
    };
    for (const ModeRun& run : runs) {
        SCOPED_TRACE(run.mode);
        console.Tap(kEnd + "/Buttons/Menu");
        ASSERT_TRUE(console.Visible("Memory/Screens/MainScreen"));
        console.Tap("Memory/Screens/MainScreen/" + run.button);
        ASSERT_TRUE(console.Visible(kLevelScreen));

        std::vector<int> pairsPerLevel;
        int flips = 0;
        for (int level = 1; level <= 12; ++level) {
            SCOPED_TRACE("level " + std::to_string(level));
            if (run.mode == "normal") {
                const std::string budget = console.Text(kFlips);
                const int pairs = ClearLevel(console);
                const int left = std::stoi(budget) - 2 * pairs;
                if (level < 12) {
                    // The next level has already set its own budget; the old one was not spent.
                    EXPECT_GT(left, 0);
                } else {
                    EXPECT_EQ(console.Text(kFlips), std::to_string(left) + run.flipsWord);
                }
                pairsPerLevel.push_back(pairs);
            } else {
                pairsPerLevel.push_back(ClearLevel(console));
            }
            flips += 2 * pairsPerLevel.back();
            if (run.mode != "normal") {
                EXPECT_EQ(console.Text(kFlips), std::to_string(flips) + run.flipsWord);
            }
            if (level < 12) {
                ASSERT_TRUE(console.Visible(kLevelScreen)) << "the game ended early";
                EXPECT_EQ(console.Ok("get " + kLevelScreen + " LevelController Level"),
                          std::to_string(level + 1));
            }
        }

        int pairs = 0;
        for (int n : pairsPerLevel)
            pairs += n;
        EXPECT_EQ(pairs, 133);
        const int earned = EarnedXP(pairsPerLevel, 12);
        const int total = earned + (run.mode == "hard" ? hardLossXP : 0);
        const int levelsBefore = run.mode == "hard" ? 1 : 0;

        EXPECT_TRUE(console.Visible(kEnd));
        EXPECT_TRUE(console.Visible(kEnd + "/WinResult"));
        EXPECT_FALSE(console.Visible(kLevelScreen));
        EXPECT_EQ(console.Text(kEnd + "/WinResult/Stat1/Value"), "12");
        EXPECT_EQ(console.Text(kEnd + "/WinResult/Stat2/Value"), std::to_string(flips));
        const std::string bestTime = console.Pref(run.mode + "BestTime");
        ASSERT_EQ(bestTime.rfind("float ", 0), 0u) << bestTime;
        EXPECT_EQ(console.Text(kEnd + "/WinResult/Stat3/Value"),
                  TimeText(std::stod(bestTime.substr(6))));

        EXPECT_EQ(console.Pref(run.mode + "BestLevel"), "int 12");
        EXPECT_EQ(console.Pref(run.mode + "BestFlips"), "int " + std::to_string(flips));
        EXPECT_EQ(console.Pref(run.mode + "_finishedLevels"),
                  "int " + std::to_string(12 + levelsBefore));
        EXPECT_EQ(console.Pref(run.mode + "_fullRuns"), "int 1");
        EXPECT_EQ(console.Pref(run.mode + "_matchedPairs"),
                  "int " + std::to_string(pairs + (run.mode == "hard" ? hardLevelOnePairs : 0)));
        EXPECT_EQ(console.Pref(run.mode + "_totalEarnedXP"), "int " + std::to_string(total));

        // The rows and buttons have faded in once the XP panel is under way.
        console.Wait(3);
        EXPECT_TRUE(console.Visible(kEnd + "/Buttons/Menu"));
        EXPECT_EQ(console.Text(kEnd + "/Title"),
                  console.Ok("call Memory LanguageBroker GetWords " + run.titleKey));
    }

    // The mode choice's mastery card shows the shared easy total and the easy counters.
    console.Tap(kEnd + "/Buttons/Menu");
    const int easyXP = std::stoi(console.Pref("easy_totalEarnedXP").substr(4));
    EXPECT_EQ(console.Text(kCard + "/Level/Value"), std::to_string(MasteryLevelOf(easyXP)));
    EXPECT_EQ(console.Text(kCard + "/Total"), std::to_string(easyXP) + " XP");
    EXPECT_EQ(console.Text(kCard + "/FullRuns/Value"), "1");
    EXPECT_EQ(console.Text(kCard + "/FinishedLevels/Value"), "12");
    EXPECT_EQ(console.Text(kCard + "/MatchedPairs/Value"), "133");

    // The records show every mode; erasing them empties the store and the screen.
    console.Tap("Memory/Screens/MainScreen/Records");
    for (const char* mode : {"easy", "normal", "hard"}) {
        EXPECT_TRUE(console.Visible("Memory/Screens/StatisticsScreen/" + std::string(mode) +
                                    "StatsHolder/Stats"))
            << mode;
    }
    console.Tap("Memory/Screens/StatisticsScreen/Reset");
    EXPECT_NE(console.Pref("easyBestLevel"), "absent") << "Reset asks first";
    console.Tap("Memory/Screens/StatisticsScreen/Confirm/Box/Yes");
    for (const char* key :
         {"easyBestLevel", "easyBestTime", "easyBestFlips", "easy_finishedLevels", "easy_fullRuns",
          "easy_matchedPairs", "easy_totalEarnedXP", "normal_totalEarnedXP", "hardBestLevel",
          "hard_totalEarnedXP", "MusicVolume", "LangCode"}) {
        EXPECT_EQ(console.Pref(key), "absent") << key;
    }
    for (const char* mode : {"easy", "normal", "hard"}) {
        const std::string holder =
            "Memory/Screens/StatisticsScreen/" + std::string(mode) + "StatsHolder";
        EXPECT_TRUE(console.Visible(holder + "/Undiscovered")) << mode;
        EXPECT_FALSE(console.Visible(holder + "/Stats")) << mode;
    }
    console.Tap("Memory/Screens/StatisticsScreen/Back");
    EXPECT_EQ(console.Text(kCard + "/Total"), "0 XP");
    EXPECT_EQ(console.Text(kCard + "/MatchedPairs/Value"), "0");

    // The title screen's way to the other game: the scene that leads there, behind the loading
    // screen, then the merge game itself.
    EXPECT_EQ(console.Text("Memory/Screens/MainScreen/Merge/Label"), "Merge");
    console.Tap("Memory/Screens/MainScreen/Merge");
    EXPECT_EQ(console.Ok("scene"), "lead-merge");
    console.Ok("frames 2");
    EXPECT_TRUE(console.Visible("Loading"));
    console.Wait(3);
    EXPECT_EQ(console.Ok("scene"), "merge");
}

}  // namespace
