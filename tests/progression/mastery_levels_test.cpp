/*
 * Checks how an XP total becomes a mastery level, that level's band limits and a portrait. The
 * thresholds asserted here follow (k / XPFactor)², rounded to a whole number, and a level counts
 * once the total is strictly above its threshold. Most tests use a bare controller or its static
 * functions, since that arithmetic needs no scene. Reading a stored total does need one, so the
 * last test loads a small world and goes through its preferences.
 */
#include "progression/mastery_levels_controller.h"

#include <cmath>
#include <ostream>

#include <gtest/gtest.h>

#include "shared/game_world.h"
#include "support/case_names.h"

namespace {

// One XP total with its expected level; from is that level's own threshold and to is the next
// level's, so 17 XP gives level 2 in the band 16 to 36.
struct BandCase {
    int xp;
    int level;
    float from;
    float to;
    friend void PrintTo(const BandCase& c, std::ostream* out) {
        *out << c.xp << " XP: level " << c.level << ", from " << c.from << " to " << c.to;
    }
};

class MasteryBands : public testing::TestWithParam<BandCase> {};

TEST_P(MasteryBands, LevelIsReachedOnceTheTotalExceedsItsThreshold) {
    const BandCase& c = GetParam();
    MasteryLevelsController rules;  // XPFactor 0.5: threshold(k) = 4·k²
    EXPECT_EQ(rules.CalculateLevel(c.xp), c.level);
    EXPECT_EQ(rules.XPForCurrentLevel(c.xp), c.from);
    EXPECT_EQ(rules.XPForNextLevel(c.xp), c.to);
}

// Totals sit on both sides of a threshold: 16 still belongs to level 1, while 17 exceeds 4·2² and
// gives level 2. A negative total falls into the first band. Without the cap, 2147483647 would
// reach a level above 23000; with it the band stays 9999 to 10000.
INSTANTIATE_TEST_SUITE_P(
    DefaultFactor, MasteryBands,
    testing::Values(BandCase{0, 0, 0, 4}, BandCase{4, 0, 0, 4}, BandCase{5, 1, 4, 16},
                    BandCase{16, 1, 4, 16}, BandCase{17, 2, 16, 36}, BandCase{401, 10, 400, 484},
                    BandCase{-50, 0, 0, 4},
                    // The cap: 9999, never 10000.
                    BandCase{4 * 9999 * 9999 + 1, 9999, 4.0f * 9999 * 9999, 4.0f * 10000 * 10000},
                    BandCase{2147483647, 9999, 4.0f * 9999 * 9999, 4.0f * 10000 * 10000}),
    [](const testing::TestParamInfo<BandCase>& tested) {
        return "Xp" + testsupport::CaseName(std::to_string(tested.param.xp));
    });

// The 3.5 case tells rounding from truncation (4, not 3); 8.5 and 10.5 tell it from rounding
// halves up (8 and 10, not 9 and 11).
TEST(MasteryRules, ThresholdsRoundHalvesToTheEvenNeighbour) {
    // Factors whose squares land exactly on halves in double precision: 3.5, 8.5 and 10.5.
    EXPECT_EQ(MasteryLevelsController::Threshold(1, 0.5345224838248488), 4);
    EXPECT_EQ(MasteryLevelsController::Threshold(1, 0.34299717028501764), 8);
    EXPECT_EQ(MasteryLevelsController::Threshold(1, 0.3086066999241838), 10);
    // ...and with f = 2, threshold(k) = k² / 4: 0.25, 1, 2.25, 4, 6.25, 9 round to 0, 1, 2, 4,
    // 6, 9.
    const int expected[] = {0, 0, 1, 2, 4, 6, 9};
    for (int k = 0; k <= 6; ++k) {
        EXPECT_EQ(MasteryLevelsController::Threshold(k, 2.0), expected[k]) << k;
    }
    // With f = 2, threshold(1) rounds to 0, so a total of 1 already reaches level 1.
    EXPECT_EQ(MasteryLevelsController::LevelOf(1, 2.0), 1);
    EXPECT_EQ(MasteryLevelsController::LevelOf(0, 2.0), 0);
}

// Level 46 starts at 46²·10⁶ = 2116000000. Level 47 would need 2209000000, more than an int holds,
// so the upper limit is held at the largest int instead.
TEST(MasteryRules, BandLimitsStayWithinWholeNumbersForTinyFactors) {
    MasteryLevelsController rules;
    rules.XPFactor = 0.001;  // threshold(k) = 10⁶·k²: beyond 32 bits from level 47 on
    EXPECT_EQ(rules.CalculateLevel(2147483647), 46);
    EXPECT_EQ(rules.XPForCurrentLevel(2147483647), 2116000000.0f);
    EXPECT_EQ(rules.XPForNextLevel(2147483647), 2147483647.0f);
}

TEST(MasteryRules, PortraitIsTheLastEntryWhoseMinimumIsReached) {
    // Made-up addresses are enough because the pictures are only compared as pointers; they must
    // not be dereferenced.
    const auto* a = reinterpret_cast<const platform::Picture*>(0x10);
    const auto* b = reinterpret_cast<const platform::Picture*>(0x20);
    const auto* c = reinterpret_cast<const platform::Picture*>(0x30);
    MasteryLevelsController rules;
    rules.MasteryPortraits = {{a, 0}, {b, 5}, {c, 10}};
    EXPECT_EQ(rules.GetMasteryPortrait(4), a);
    EXPECT_EQ(rules.GetMasteryPortrait(5), b);
    EXPECT_EQ(rules.GetMasteryPortrait(12), c);
    rules.MasteryPortraits = {{a, 3}, {b, 5}};
    EXPECT_EQ(rules.GetMasteryPortrait(1), a) << "below every minimum: the first";
    // With 7, the walk meets the minimum 10 second and stops, so the fitting entry with minimum 5
    // behind it is not reached. The list has to be sorted by ascending minimum to give the best
    // match.
    rules.MasteryPortraits = {{a, 0}, {c, 10}, {b, 5}};
    EXPECT_EQ(rules.GetMasteryPortrait(7), a) << "the walk stops at the first entry above";
    rules.MasteryPortraits.clear();
    EXPECT_EQ(rules.GetMasteryPortrait(7), nullptr);
}

TEST(MasteryRules, CurrentXPIsTheModesStoredTotal) {
    gametest::GameWorld world;
    world.Load(R"({"objects": [{"name": "Rules", "components": [
        {"type": "MasteryLevelsController", "XPFactor": 0.25}]}]})");
    auto& rules = world.Get<MasteryLevelsController>("Rules");
    EXPECT_EQ(rules.XPFactor, 0.25);
    world.prefs().SetInt("hard_totalEarnedXP", 77);
    EXPECT_EQ(rules.GetCurrentXP("hard"), 77);
    // A mode with nothing stored reads as 0.
    EXPECT_EQ(rules.GetCurrentXP("normal"), 0);
}

}  // namespace
