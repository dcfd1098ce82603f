/*
 * Fixes the names and meaning of the values kept between sessions: how keys are joined, how yes/no
 * flags are read, how totals grow and when a best record is replaced. Each test that stores
 * something opens its own in-memory preferences, so none sees another's values. Expected keys are
 * mostly written out as literals, so changing a key constant, which would cut players off from
 * their stored values, fails here.
 */
#include "shared/preference_keys.h"

#include <gtest/gtest.h>

#include <ostream>

#include "platform/core/preferences.h"
#include "support/case_names.h"

namespace {

using namespace PreferenceKeys;

// Any separator belongs to the constant itself: the full-runs suffix brings its underscore, the
// best-level suffix has none.
TEST(PreferenceKeys, CompositeKeysJoinWithNothingInBetween) {
    EXPECT_EQ(Compose("easy", kFullRuns), "easy_fullRuns");
    EXPECT_EQ(Compose("easy", kBestLevel), "easyBestLevel");
    EXPECT_EQ(Compose(kMergeMode, kTotalEarnedXP), "easy_totalEarnedXP");
    EXPECT_EQ(Compose(kAchievementDate, "first_pair"), "AchievementDatefirst_pair");
}

// The default counts only while the key is absent; once stored, 0, 2 and -1 all read as no, even
// with a default of yes.
TEST(PreferenceKeys, OnlyAStoredOneReadsAsYes) {
    auto prefs = platform::Preferences::OpenInMemory();
    EXPECT_TRUE(ReadYesNo(*prefs, kUseVibration, true)) << "absent falls to the reader's default";
    EXPECT_FALSE(ReadYesNo(*prefs, kUseVibration, false));
    for (int stored : {0, 2, -1}) {
        prefs->SetInt(kUseVibration, stored);
        EXPECT_FALSE(ReadYesNo(*prefs, kUseVibration, true)) << stored;
    }
    WriteYesNo(*prefs, kUseVibration, true);
    EXPECT_EQ(prefs->GetInt(kUseVibration), 1);
    WriteYesNo(*prefs, kUseVibration, false);
    // The fallback 7 proves that no is stored as 0 and not by removing the key.
    EXPECT_EQ(prefs->GetInt(kUseVibration, 7), 0);
}

// The return values differ: AddToCounter gives the new count, AddEarnedXP the total before adding.
// Adding 30 and then 120 returns 0 and 30 and leaves 150.
TEST(PreferenceKeys, CountersAndTotalsAddUp) {
    auto prefs = platform::Preferences::OpenInMemory();
    EXPECT_EQ(AddToCounter(*prefs, "hard_fullRuns", 1), 1);
    EXPECT_EQ(AddToCounter(*prefs, "hard_fullRuns", 1), 2);
    // Both games add to the one easy total, and each hands back the total it started from.
    EXPECT_EQ(AddEarnedXP(*prefs, "easy", 30), 0);
    EXPECT_EQ(AddEarnedXP(*prefs, kMergeMode, 120), 30);
    EXPECT_EQ(prefs->GetInt("easy_totalEarnedXP"), 150);
    EXPECT_FALSE(prefs->HasKey("normal_totalEarnedXP"));
}

// The level, clock and flips describe the finished run; the three best fields are what must be
// stored afterwards.
struct RecordCase {
    const char* what;
    int level;
    float clock;
    int flips;
    int bestLevel;
    float bestTime;
    int bestFlips;
    friend void PrintTo(const RecordCase& c, std::ostream* out) {
        *out << c.what << ": level " << c.level << " in " << c.clock << " s with " << c.flips
             << " flips";
    }
};

class CompletedLevel : public testing::TestWithParam<RecordCase> {};

// Stored before each case: best level 5 in 90 seconds with 28 flips.
TEST_P(CompletedLevel, KeepsTheBestRecords) {
    const RecordCase& c = GetParam();
    auto prefs = platform::Preferences::OpenInMemory();
    prefs->SetInt("normalBestLevel", 5);
    prefs->SetFloat("normalBestTime", 90.0f);
    prefs->SetInt("normalBestFlips", 28);
    RecordCompletedLevel(*prefs, "normal", c.level, c.clock, c.flips);
    EXPECT_EQ(prefs->GetInt("normalBestLevel"), c.bestLevel) << c.what;
    EXPECT_EQ(prefs->GetFloat("normalBestTime"), c.bestTime) << c.what;
    EXPECT_EQ(prefs->GetInt("normalBestFlips"), c.bestFlips) << c.what;
}

// At the same level, time and flips are judged separately, so 95 seconds with 20 flips keeps the
// 90 but lowers the flips to 20. A higher level replaces all three, even with the worse 200
// seconds and 99 flips, because records belong to the best level.
INSTANTIATE_TEST_SUITE_P(
    Records, CompletedLevel,
    testing::Values(RecordCase{"faster, more flips", 5, 80.0f, 30, 5, 80.0f, 28},
                    RecordCase{"slower, fewer flips", 5, 95.0f, 20, 5, 90.0f, 20},
                    RecordCase{"a tie keeps both", 5, 90.0f, 28, 5, 90.0f, 28},
                    RecordCase{"a lower level changes nothing", 4, 10.0f, 2, 5, 90.0f, 28},
                    RecordCase{"a higher level replaces all", 6, 200.0f, 99, 6, 200.0f, 99}),
    [](const testing::TestParamInfo<RecordCase>& tested) {
        return testsupport::CaseName(tested.param.what);
    });

// Absent records must not be compared as zeros: a best time of 0 would beat 12.5 and no first time
// would ever be stored.
TEST(PreferenceKeys, FirstCompletedLevelSetsAllThreeRecords) {
    auto prefs = platform::Preferences::OpenInMemory();
    RecordCompletedLevel(*prefs, "easy", 1, 12.5f, 6);
    EXPECT_EQ(prefs->GetInt("easyBestLevel"), 1);
    EXPECT_EQ(prefs->GetFloat("easyBestTime"), 12.5f);
    EXPECT_EQ(prefs->GetInt("easyBestFlips"), 6);
}

}  // namespace
