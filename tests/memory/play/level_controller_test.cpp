// The level flow: mode rules, clock and count-down, flip budget, XP, records and the game's end.

#include "memory/play/level_controller.h"

#include <gtest/gtest.h>

#include "memory/play/card_board_controller.h"
#include "memory/play/play_helpers.h"
#include "memory/shell/end_game_controller.h"
#include "platform/ui/text.h"

namespace memorytest {
namespace {

// Fractions are cut, not rounded, so 59.99 stays at 59 seconds. There is no hours field: 3725 is
// 62 minutes and 5 seconds, and 6000 simply makes the minutes three digits wide.
TEST(TimeText, MinutesAndSecondsEachTakeAtLeastTwoDigits) {
    const std::pair<float, const char*> cases[] = {{0, "00:00"},     {59.99f, "00:59"},
                                                   {61.5f, "01:01"}, {600, "10:00"},
                                                   {3725, "62:05"},  {6000, "100:00"}};
    for (const auto& [seconds, text] : cases) {
        EXPECT_EQ(LevelController::GetConvertedTime(seconds), text) << seconds;
    }
}

class LevelFlow : public ::testing::Test {
  protected:
    void Play(const std::vector<LayoutSpec>& levels, const std::string& mode) {
        world.LoadPlayScene(levels);
        StartGame(world, mode);
    }
    LevelController& flow() { return world.Get<LevelController>("Shell/Screens/Level"); }
    std::string FlipText() {
        return world.Get<platform::Text>("Shell/Screens/Level/Flips").Content;
    }
    std::string ClockText() {
        return world.Get<platform::Text>("Shell/Screens/Level/Clock").Content;
    }
    platform::Color FlipColor() {
        return world.Get<platform::Text>("Shell/Screens/Level/Flips").Color;
    }
    platform::Color ClockColor() {
        return world.Get<platform::Text>("Shell/Screens/Level/Clock").Color;
    }
    // Reads the messages on the probe and not the flow's own state, since the flow returns to
    // level 1 when a game is over.
    bool Ended() { return world.probe().Count("ToggleScreen") > 0; }
    // Gives one card from each of the first two pairs, so pressing both is a miss. Board 0 must
    // hold at least two pairs.
    std::pair<CardController*, CardController*> Mismatch() {
        const auto pairs = PairsOfBoard(world, 0);
        return {pairs[0].first, pairs[1].first};
    }

    const platform::Color red{1, 0, 0, 1};
    const platform::Color white{1, 1, 1, 1};
    MemoryWorld world;
};

// Five misses make 10 flips, and clearing the two pairs of level one adds 4, hence 14. The wait of
// 0.8 s after each miss gives the cards time to turn back so that the same two can be pressed
// again.
TEST_F(LevelFlow, EasyCountsFlipsAcrossLevelsAndTheClockUpAndNeverEndsEarly) {
    Play({{"one", {2}}, {"two", {2}}, {"three", {2}}}, "easy");
    EXPECT_EQ(FlipText(), "0flips_made") << "the number joined to its text without a separator";
    EXPECT_EQ(FlipColor(), white);
    EXPECT_EQ(ClockColor(), white);
    const auto [a, b] = Mismatch();
    for (int i = 0; i < 5; ++i) {
        Press(*a);
        Press(*b);
        world.Seconds(0.8);
    }
    EXPECT_EQ(FlipText(), "10flips_made");
    ClearLevel(world, 1);
    EXPECT_EQ(flow().Level, 2);
    EXPECT_EQ(FlipText(), "14flips_made") << "flips of the whole game";
    world.Seconds(65);
    EXPECT_FALSE(Ended());
    // Only the minutes are compared, because the seconds depend on how long the misses and the
    // cleared level took before the wait of 65.
    EXPECT_EQ(ClockText().substr(0, 3), "01:") << "the game clock runs on across levels";
}

// Three pairs need six flips and the budget is six, so the flip that finds the last pair also
// brings the counter to zero. Clearing the board has to win over the spent budget.
TEST_F(LevelFlow, NormalCountsDownTheBudgetAndAFlawlessLevelWithTheLastFlipGoesOn) {
    Play({{"one", {3}, 6}, {"two", {2}, 9}}, "normal");
    EXPECT_EQ(FlipText(), "6flips_left");
    EXPECT_EQ(FlipColor(), red) << "the counter that can end the game";
    std::vector<std::string> shown;
    for (auto& pair : PairsOfBoard(world, 0)) {
        Press(*pair.first);
        shown.push_back(FlipText());
        Press(*pair.second);
        world.Seconds(0.55);
        shown.push_back(FlipText());
    }
    EXPECT_EQ(shown, (std::vector<std::string>{"5flips_left", "4flips_left", "3flips_left",
                                               "2flips_left", "1flips_left", "0flips_left"}));
    // With the 0.55 s of the last round this is about 2 s after the clearing flip, well past the
    // 1.1 s after which a spent budget loses the game.
    world.Seconds(1.5);
    EXPECT_FALSE(Ended());
    EXPECT_EQ(flow().Level, 2);
    EXPECT_EQ(flow().Moves, 9) << "each level brings its own budget";
    EXPECT_EQ(FlipText(), "9flips_left");
}

TEST_F(LevelFlow, NormalLosesAMomentAfterALastFlipThatDoesNotClearTheBoard) {
    Play({{"one", {3}, 1}}, "normal");
    const auto [a, b] = Mismatch();
    Press(*a);
    EXPECT_EQ(FlipText(), "0flips_left");
    // The two waits bracket the delay of 1.1 s: at 1.05 s the game still runs, at 1.15 s it is
    // lost.
    world.Seconds(1.05);
    EXPECT_FALSE(Ended());
    world.Seconds(0.1);
    EXPECT_EQ(world.probe().seen.back(), "ToggleScreen:EndGame") << "1.1 s after the last flip";
    // The last three messages have a fixed order: the music is set to none, then to the loss
    // music, and the end screen comes last.
    EXPECT_EQ(world.probe().seen[world.probe().seen.size() - 3], "MusicChanger:none");
    EXPECT_EQ(world.probe().seen[world.probe().seen.size() - 2], "MusicChanger:loss");
}

TEST_F(LevelFlow, NormalLosesAtOnceOnAFlipBeyondTheBudgetAndEndsOnlyOnce) {
    Play({{"one", {3}, 1}}, "normal");
    const auto [a, b] = Mismatch();
    Press(*a);
    // Half a second is inside the 1.1 s wait that the first flip started, so the second flip
    // arrives while that loss is still pending.
    world.Seconds(0.5);
    Press(*b);
    EXPECT_TRUE(Ended()) << "a flip beyond the budget ends the game at once";
    world.Seconds(2);
    EXPECT_EQ(world.probe().Count("ToggleScreen"), 1) << "the pending wait must not end it again";
}

// Level one has two pairs and four flips, so its clearing flip leaves a budget of zero behind just
// before level two brings its own ten.
TEST_F(LevelFlow, NormalAQuickFirstFlipOnTheNextLevelIsNotJudgedByTheLastLevelsBudget) {
    Play({{"one", {2}, 4}, {"two", {3}, 10}}, "normal");
    ClearLevel(world, 0);  // no waiting: play the pairs by hand
    const auto pairs = PairsOfBoard(world, 0);
    PlayPair(world, pairs[0]);
    Press(*pairs[1].first);
    Press(*pairs[1].second);
    world.Seconds(0.5);   // accepted: the budget is spent by the clearing flip
    world.Seconds(0.75);  // level 2 is in place, its cards start
    ASSERT_EQ(flow().Level, 2);
    world.Frames(2);
    Press(*CardsOfBoard(world, 0)[0]);
    // Leaves time for a loss judged on level one's empty budget to show itself. The text must then
    // read 9, ten less the one flip made here.
    world.Seconds(1);
    EXPECT_FALSE(Ended());
    EXPECT_EQ(FlipText(), "9flips_left");
}

TEST_F(LevelFlow, HardCountsDownEachLevelFromItsLimitAndLosesJustAfterZero) {
    Play({{"one", {2}, 10, 30}, {"two", {2}, 10, 20}}, "hard");
    EXPECT_EQ(ClockColor(), red);
    EXPECT_EQ(FlipColor(), white);
    world.Frames(1);
    // CountDown starts one second above the limit and the text cuts fractions. With a limit of 30
    // it runs from 31, so 30.08 after 0.9 s still shows 30, and 29.88 after 1.1 s shows 29.
    EXPECT_EQ(ClockText(), "00:30") << "the full limit for the first second";
    world.Seconds(0.9);
    EXPECT_EQ(ClockText(), "00:30");
    world.Seconds(0.2);
    EXPECT_EQ(ClockText(), "00:29");

    ClearLevel(world, 1);
    ASSERT_EQ(flow().Level, 2);
    const float clockAtLevelTwo = flow().Timer;
    world.Frames(1);
    EXPECT_EQ(ClockText(), "00:20") << "a new count-down per level";
    // Run until the game ends and see how long level 2 lasted.
    float elapsed = 21.0f - flow().CountDown;
    // Taken before each frame, so after the loop it holds the text that stood there just before
    // the frame that ended the game.
    std::string lastShown;
    // The bound of 30 s stops the loop if the game never ends, and the check after it then fails
    // instead of hanging.
    while (!Ended() && elapsed < 30) {
        lastShown = ClockText();
        world.Frames(1);
        elapsed += 1.0f / 60.0f;
    }
    EXPECT_TRUE(Ended());
    // For level two CountDown runs from 21. It drops below 1 after 20 s, which shows 00:00, and
    // the loss follows at 0.9, after 20.1 s. The tolerance is a little more than one frame of 1/60
    // s.
    EXPECT_NEAR(elapsed, 20.1f, 0.02f) << "0.1 s after 00:00 is first shown";
    EXPECT_EQ(lastShown, "00:00");
    EXPECT_GT(clockAtLevelTwo, 1.0f) << "the game clock ran on across the level";
}

TEST_F(LevelFlow, AGameLostOnLevelOneChangesNoRecordCounterOrXP) {
    Play({{"one", {3}, 1}, {"two", {2}}}, "normal");
    const auto [a, b] = Mismatch();
    Press(*a);
    world.Seconds(1.2);
    ASSERT_TRUE(Ended());
    // The keys must be absent altogether, not stored as zero. Each one starts with the word of the
    // mode.
    for (const char* key :
         {"normalBestLevel", "normalBestTime", "normalBestFlips", "normal_finishedLevels",
          "normal_fullRuns", "normal_matchedPairs", "normal_totalEarnedXP"}) {
        EXPECT_FALSE(world.prefs().HasKey(key)) << key;
    }
    EXPECT_EQ(flow().Level, 1);
    // One flip was made, so the zero shows that the flow has already been reset for the next game.
    EXPECT_EQ(flow().Flips, 0);
}

TEST_F(LevelFlow, XPConfirmsTheRunningPairXPAtEveryCompletedLevel) {
    // 3 pairs on level 1, 4 on level 2: a game ending on level 3 earns 3 + 1 + 11 + 2 = 17.
    Play({{"one", {3}}, {"two", {4}}, {"three", {2}}}, "easy");
    ClearLevel(world, 1);
    // A pair is worth the number of its level: 3 pairs at 1 give 3, then 4 pairs at 2 bring the
    // running sum to 11. LevelXP grows by the level number too, from 1 to 3.
    EXPECT_EQ(flow().PairXP, 3);
    EXPECT_EQ(flow().LevelXP, 1);
    EXPECT_EQ(flow().ConfirmedPairXP, 3);
    ClearLevel(world, 1);
    EXPECT_EQ(flow().PairXP, 11);
    EXPECT_EQ(flow().LevelXP, 3);
    // The whole running sum is added at each completed level, not just the new pairs, so level one
    // counts twice: 3 + 11 = 14. With LevelXP 3 that makes the 17 stored at the end.
    EXPECT_EQ(flow().ConfirmedPairXP, 14);
    // This pair raises only the running sum. Level three is never completed, so nothing confirms
    // it.
    PlayPair(world, PairsOfBoard(world, 0)[0]);
    flow().EndGame();
    EXPECT_EQ(world.prefs().GetInt("easy_totalEarnedXP"), 17)
        << "pairs of the lost level do not count";
}

TEST_F(LevelFlow, ALossOnLevelTwoEarnsOnlyWhatLevelOneConfirmed) {
    Play({{"one", {3}}, {"two", {4}}, {"three", {2}}}, "easy");
    ClearLevel(world, 1);
    PlayPair(world, PairsOfBoard(world, 0)[0]);
    PlayPair(world, PairsOfBoard(world, 0)[1]);
    // Ended by a direct call, since an easy game does not lose by itself. Level one left 3
    // confirmed plus 1 for the level, and the two pairs of level two are dropped.
    flow().EndGame();
    EXPECT_EQ(world.prefs().GetInt("easy_totalEarnedXP"), 4);
    EXPECT_EQ(world.Get<platform::Text>("Shell/Screens/EndGame/Level").Content, "2")
        << "the level in play when the game ended";
}

TEST_F(LevelFlow, AWonGameStoresItsCountersAndRecordsAndHandsOnTheFinalLevel) {
    Play({{"one", {2}}, {"two", {2}}}, "hard");
    ClearLevel(world, 1);
    // Records and the level counter are written as each level is completed, not first at the end
    // of the game. Two pairs without a miss are 4 flips, and two such levels are 8.
    EXPECT_EQ(world.prefs().GetInt("hard_finishedLevels"), 1);
    EXPECT_EQ(world.prefs().GetInt("hardBestLevel"), 1);
    EXPECT_EQ(world.prefs().GetInt("hardBestFlips"), 4);
    const float timeAtLevelOne = world.prefs().GetFloat("hardBestTime");
    EXPECT_GT(timeAtLevelOne, 0.5f);
    ClearLevel(world, 1);
    EXPECT_EQ(world.prefs().GetInt("hard_finishedLevels"), 2);
    EXPECT_EQ(world.prefs().GetInt("hard_fullRuns"), 1);
    EXPECT_EQ(world.prefs().GetInt("hardBestLevel"), 2);
    EXPECT_EQ(world.prefs().GetInt("hardBestFlips"), 8);
    // A higher best level replaces time and flips even though both are larger than before. They
    // are compared only when the level is the same.
    EXPECT_GT(world.prefs().GetFloat("hardBestTime"), timeAtLevelOne);
    EXPECT_EQ(world.Get<platform::Text>("Shell/Screens/EndGame/Level").Content, "2");
    EXPECT_EQ(world.Get<platform::Text>("Shell/Screens/EndGame/Flips").Content, "8");
    // The end screen shows 2 while the flow is back at 1, so the screen must get its numbers
    // before the reset.
    EXPECT_EQ(flow().Level, 1) << "ready for the next game";
}

TEST_F(LevelFlow, AnEqualBestLevelImprovesTimeAndFlipsEachOnItsOwn) {
    Play({{"one", {2}}, {"two", {2}}, {"three", {2}}}, "normal");
    // Planted after the game has started, so the comparison has to use what is stored when the
    // level is completed. A time of 0.1 s cannot be beaten here, while 40 flips are beaten by 4.
    world.prefs().SetInt("normalBestLevel", 1);
    world.prefs().SetFloat("normalBestTime", 0.1f);
    world.prefs().SetInt("normalBestFlips", 40);
    ClearLevel(world, 1);
    EXPECT_FLOAT_EQ(world.prefs().GetFloat("normalBestTime"), 0.1f) << "slower: kept";
    EXPECT_EQ(world.prefs().GetInt("normalBestFlips"), 4) << "fewer flips: stored";
}

TEST_F(LevelFlow, EachLevelIsAnnouncedAndTheAnnouncementGoesAfterTwoSecondsOrAtTheNextLevel) {
    Play({{"one", {2}}, {"two", {2}}, {"three", {2}}}, "easy");
    platform::Object* first = flow().levelIndicator;
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->child(1)->GetComponent<platform::Text>()->Content, "level");
    EXPECT_EQ(first->child(2)->GetComponent<platform::Text>()->Content, "1");
    ClearLevel(world, 1);  // within two seconds of its start
    platform::Object& screen = LevelScreen(world);
    int indicators = 0;
    // Counts the direct children of the screen, so an old announcement left beside the new one
    // would give 2.
    for (size_t i = 0; i < screen.childCount(); ++i) {
        indicators += screen.child(i)->name() == "Indicator" ? 1 : 0;
    }
    EXPECT_EQ(indicators, 1) << "replaced at once";
    EXPECT_EQ(flow().levelIndicator->child(2)->GetComponent<platform::Text>()->Content, "2");
    world.Seconds(2.1);
    EXPECT_EQ(flow().levelIndicator, nullptr) << "gone by itself, and forgotten";
    // Level three now starts with no announcement to replace, so the flow has to cope with the
    // null pointer as well.
    ClearLevel(world, 1);
    EXPECT_EQ(flow().levelIndicator->child(2)->GetComponent<platform::Text>()->Content, "3");
}

TEST_F(LevelFlow, TheSettingsScreenStopsTheClockEvenAcrossALevelStart) {
    Play({{"one", {2}}, {"two", {2}}}, "easy");
    world.Seconds(1);
    platform::Object& settings = world.Find("Shell/Settings");
    settings.SetActive(true);
    // Read straight after the screen opens, before another frame runs, so any time added while it
    // is open would break the equality.
    const float stopped = flow().Timer;
    world.Seconds(2);
    EXPECT_FLOAT_EQ(flow().Timer, stopped);
    settings.SetActive(false);
    world.Seconds(1);
    EXPECT_NEAR(flow().Timer, stopped + 1, 0.02f) << "runs on from where it stood";

    // The last pair is found, then the settings open before the next level starts.
    const auto pairs = PairsOfBoard(world, 0);
    PlayPair(world, pairs[0]);
    Press(*pairs[1].first);
    Press(*pairs[1].second);
    // Long enough for the last pair to be accepted but too short for level two to start. The
    // settings must open in this gap, so that the level starts while they are showing.
    world.Seconds(0.6);
    settings.SetActive(true);
    world.Seconds(1);
    ASSERT_EQ(flow().Level, 2);
    EXPECT_TRUE(flow().paused) << "the new level leaves the clock stopped";
    settings.SetActive(false);
    EXPECT_FALSE(flow().paused);
}

TEST_F(LevelFlow, PauseStopsTheClockAndALevelStartReleasesIt) {
    Play({{"one", {2}}, {"two", {2}}}, "easy");
    world.Seconds(1);
    flow().Pause();
    // Here the clock is stopped by a call, with no screen opened, and it must go on from the same
    // value afterwards without catching up the 3 s.
    const float stopped = flow().Timer;
    world.Seconds(3);
    EXPECT_FLOAT_EQ(flow().Timer, stopped);
    flow().Unpause();
    world.Seconds(1);
    EXPECT_NEAR(flow().Timer, stopped + 1, 0.02f);
}

}  // namespace
}  // namespace memorytest
