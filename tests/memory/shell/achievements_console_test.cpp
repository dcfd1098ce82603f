// Achievements earned the way a player earns them: a program drives the game through the
// automation console, plays a memory level without a wrong guess and a merge game to its end,
// then reads the achievements screen of each game, and finally erases the statistics.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "app/console_session.h"
#include "support/temp_folder.h"

namespace {

using consoletest::ConsoleSession;
using consoletest::ListOf;

// 2027-01-03 at noon UTC, so the unlock date is the same in every nearby time zone.
constexpr const char* kNoonMs = "1798977600000";
// Has to list the whole pool, 18 uids: its size is compared with the number of entries on both
// screens, and a uid missing here would not be counted in the store.
constexpr const char* kUids[] = {
    "first_pair",  "first_level", "easy_run",  "normal_run",    "hard_run",    "silver_trophy",
    "gold_trophy", "sharp_eyes",  "mastery",   "perfect_level", "first_merge", "tile_512",
    "tile_1024",   "tile_2048",   "tile_4096", "high_score",    "bare_hands",  "regular"};

// Escapes nothing, so the path itself must not contain a quote.
std::string Quoted(const std::string& path) {
    return "\"" + path + "\"";
}

class AchievementsConsole : public ::testing::Test {
  protected:
    void SetUp() override {
        // The fixed seed and clock make the deal and the unlock date the same on every run, and
        // the temporary data folder starts without stored progress.
        game_ = std::make_unique<ConsoleSession>(std::vector<std::string>{
            HALVORN_EXECUTABLE, "--headless", "--scene", "memory", "--seed", "3", "--clock-ms",
            kNoonMs, "--data-dir", data_.path().string(), "--console"});
    }
    void TearDown() override { game_.reset(); }
    std::string Ask(const std::string& command) { return game_->Ask(command); }
    // Returns void because ASSERT_EQ requires it. A failed assertion ends this helper only, not
    // the test that called it.
    void Ok(const std::string& command) { ASSERT_EQ(Ask(command), "ok") << command; }
    // Strips the "ok " in front of an answer, so "ok int 1" becomes "int 1". Any other reply comes
    // back whole, which puts an error text into the failed comparison.
    std::string Value(const std::string& command) {
        const std::string reply = Ask(command);
        return reply.rfind("ok ", 0) == 0 ? reply.substr(3) : reply;
    }
    bool Visible(const std::string& path) { return Value("visible " + Quoted(path)) == "true"; }
    // Asks for each uid in turn. Only the exact answer "int 1" adds to the count, so a missing key
    // or another type counts as locked.
    int UnlockedInStore() {
        int unlocked = 0;
        for (const char* uid : kUids) {
            unlocked += Value(std::string("pref Achievement") + uid) == "int 1";
        }
        return unlocked;
    }

    // Turns every pair of the level's first board, pair by pair, reading the faces first.
    void PlayFirstBoardWithoutAWrongGuess() {
        const std::string board = "Memory/Screens/LevelScreen/Container/Layout/Board0";
        std::map<std::string, std::vector<std::string>> byFace;
        for (const std::string& row : ListOf(Ask("children " + board))) {
            if (row != "Cards") {
                continue;
            }
            for (const std::string& card : ListOf(Ask("children " + board + "/" + row))) {
                const std::string path = board + "/" + row + "/" + card;
                // A card does not hold its face directly: Character is the path of another object,
                // and the picture on that object's Image is what two matching cards share.
                const std::string character = Value("get " + path + " CardController Character");
                byFace[Value("get " + Quoted(character) + " Image Picture")].push_back(path);
            }
        }
        // Without this an empty board would skip the loop below and the helper would pass without
        // a single tap.
        ASSERT_FALSE(byFace.empty());
        bool first = true;
        for (const auto& [face, cards] : byFace) {
            // Checked before both cards are indexed. A face with more than two cards would make
            // the pairing ambiguous.
            ASSERT_EQ(cards.size(), 2u) << face;
            Ok("tap " + cards[0] + "/Body");
            Ok("tap " + cards[1] + "/Body");
            // Gives the game time to accept the pair before the next card is tapped.
            Ok("wait 1");
            if (first) {
                // The first pair is an achievement of its own: its notice and its chime.
                EXPECT_EQ(Value("text Memory/AchievementNotice/Banner/Title"), "FIRST PAIR");
                EXPECT_NE(Value("played").find("Memory/AchievementNotice:achievement"),
                          std::string::npos);
                first = false;
            }
        }
    }

    // Declared before the session, so the folder is removed only after the session that writes
    // into it is gone.
    testsupport::TempFolder data_{"achievements"};
    std::unique_ptr<ConsoleSession> game_;
};

// One long run, because each stage builds on the store left by the one before: memory level,
// memory board, merge game, merge board, then the erasure.
TEST_F(AchievementsConsole, PlayUnlocksThemInBothGamesAndErasingLocksThemAgain) {
    Ok("frames 3");
    Ok("tap Memory/Screens/MainScreen/Easy");
    Ok("frames 3");
    PlayFirstBoardWithoutAWrongGuess();
    Ok("wait 2");
    EXPECT_EQ(Value("pref Achievementfirst_pair"), "int 1");
    EXPECT_EQ(Value("pref Achievementfirst_level"), "int 1");
    EXPECT_EQ(Value("pref Achievementperfect_level"), "int 1");
    EXPECT_EQ(Value("pref AchievementDatefirst_pair"), "text 2027-01-03");
    // Exactly the three checked above, so playing one board without a mistake must not unlock
    // anything else.
    EXPECT_EQ(UnlockedInStore(), 3);

    Ok("tap Memory/Screens/LevelScreen/GiveUp");
    Ok("wait 4");
    Ok("tap Memory/Screens/EndGameScreen/Buttons/Menu");
    Ok("frames 3");
    Ok("tap Memory/Screens/MainScreen/Achievements");
    Ok("frames 2");
    const std::string memoryBoard = "Memory/Screens/AchievementsScreen/List/Board";
    EXPECT_EQ(ListOf(Ask("children " + memoryBoard)).size(), std::size(kUids));
    EXPECT_EQ(Value("text Memory/Screens/AchievementsScreen/Header/Progress/Counter"), "3 / 18");
    // 3 of 18 is 16.67 percent, shown without the fraction.
    EXPECT_EQ(Value("get Memory/Screens/AchievementsScreen/Header/Progress/Bar Slider Value"),
              "16");
    EXPECT_TRUE(Visible(memoryBoard + "/first_pair/Unlocked"));
    EXPECT_FALSE(Visible(memoryBoard + "/first_pair/Locked"));
    // Stored as 2027-01-03 and shown with the month first.
    EXPECT_EQ(Value("text " + memoryBoard + "/first_pair/Unlocked/Date"), "01/03/2027");
    EXPECT_EQ(Value("text " + memoryBoard + "/first_pair/Unlocked/Title"), "FIRST PAIR");
    EXPECT_TRUE(Visible(memoryBoard + "/easy_run/Locked"));
    // Secrets: hidden until earned, then shown like any other.
    EXPECT_TRUE(Visible(memoryBoard + "/tile_4096/Hidden"));
    EXPECT_FALSE(Visible(memoryBoard + "/tile_4096/Locked"));
    EXPECT_TRUE(Visible(memoryBoard + "/perfect_level/Unlocked"));
    EXPECT_FALSE(Visible(memoryBoard + "/perfect_level/Hidden"));

    // Over to the merge game, by its button on the memory game's title screen.
    Ok("tap Memory/Screens/AchievementsScreen/Footer/Back");
    Ok("frames 2");
    Ok("tap Memory/Screens/MainScreen/Merge");
    // The change of scene takes a while, so the name is polled for at most 40 * 0.5 = 20 seconds
    // of game time.
    for (int i = 0; i < 40 && Value("scene") != "merge"; ++i) {
        Ok("wait 0.5");
    }
    ASSERT_EQ(Value("scene"), "merge");
    Ok("wait 1");
    Ok("tap Merge/Screens/MainScreen/Play");
    Ok("frames 3");
    // Round after round of all four directions, until the grid is full and stuck.
    for (int round = 0; round < 250 && !Visible("Merge/Screens/EndGameScreen"); ++round) {
        for (const char* key : {"w", "a", "s", "d"}) {
            Ok(std::string("key ") + key);
            Ok("wait 0.2");
        }
    }
    ASSERT_TRUE(Visible("Merge/Screens/EndGameScreen"));
    EXPECT_EQ(Value("pref Achievementfirst_merge"), "int 1");
    const int unlocked = UnlockedInStore();
    // The three from the memory game plus the first merge. How many more the merge game brings
    // depends on the tiles reached, so the counter below is compared with the store instead of a
    // fixed number.
    EXPECT_GE(unlocked, 4);
    Ok("wait 4");
    Ok("tap Merge/Screens/EndGameScreen/Buttons/Menu");
    Ok("frames 3");
    Ok("tap Merge/Screens/MainScreen/Achievements");
    Ok("frames 2");
    const std::string mergeBoard = "Merge/Screens/AchievementsScreen/List/Board";
    EXPECT_EQ(Value("text Merge/Screens/AchievementsScreen/Header/Progress/Counter"),
              std::to_string(unlocked) + " / 18");
    EXPECT_TRUE(Visible(mergeBoard + "/first_merge/Unlocked"));
    EXPECT_EQ(Value("text " + mergeBoard + "/first_merge/Unlocked/Date"), "01/03/2027");
    // Earned in the memory game but shown here: both games read the same store.
    EXPECT_TRUE(Visible(mergeBoard + "/perfect_level/Unlocked"));

    // Erasing the statistics takes every achievement with it.
    Ok("tap Merge/Screens/AchievementsScreen/Footer/Back");
    Ok("frames 2");
    Ok("tap Merge/Screens/MainScreen/Settings");
    Ok("frames 2");
    // Erase only opens a confirmation; nothing is expected to be gone until Yes is tapped.
    Ok("tap Merge/Screens/SettingsScreen/Panel/Erase");
    Ok("frames 2");
    Ok("tap Merge/Screens/SettingsScreen/Confirm/Box/Yes");
    Ok("frames 2");
    Ok("tap Merge/Screens/SettingsScreen/Panel/Close");
    Ok("frames 2");
    // The store is checked before the board is opened again, so a failure shows whether the
    // erasure or the display went wrong.
    EXPECT_EQ(UnlockedInStore(), 0);
    Ok("tap Merge/Screens/MainScreen/Achievements");
    Ok("frames 2");
    EXPECT_EQ(Value("text Merge/Screens/AchievementsScreen/Header/Progress/Counter"), "0 / 18");
    EXPECT_EQ(Value("get Merge/Screens/AchievementsScreen/Header/Progress/Bar Slider Value"), "0");
    EXPECT_TRUE(Visible(mergeBoard + "/first_pair/Locked"));
    // A secret achievement goes back to its hidden face, not to the locked one.
    EXPECT_TRUE(Visible(mergeBoard + "/perfect_level/Hidden"));
    EXPECT_EQ(ListOf(Ask("children " + mergeBoard)).size(), std::size(kUids));
}

}  // namespace
