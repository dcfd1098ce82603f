/*
 * Turns an XP total into a level, the limits of that level's band and a portrait. Threshold gives
 * the total a level asks for, LevelOf searches those thresholds, and the two band methods apply
 * Threshold again to the level found, so levels and bars follow from the same formula. Nothing is
 * kept between calls.
 */
#include "progression/mastery_levels_controller.h"

#include <cmath>
#include <limits>

#include "platform/core/preferences.h"
#include "platform/core/runtime.h"
#include "shared/preference_keys.h"

namespace {

double RoundHalfToEven(double x) {
    const double below = std::floor(x);
    const double rest = x - below;
    if (rest > 0.5) {
        return below + 1;
    }
    if (rest < 0.5) {
        return below;
    }
    return std::fmod(below, 2.0) == 0 ? below : below + 1;
}

// A band limit as the bars take it: through a 32-bit integer. A very small factor puts high
// thresholds beyond that range, where a plain conversion is undefined; such a limit stays at the
// largest integer instead.
float AsBarLimit(double threshold) {
    constexpr double kMax = std::numeric_limits<int>::max();
    // Written as a negated less-than so that infinity and NaN, which a factor of 0 gives, end here
    // too.
    if (!(threshold < kMax)) {
        return static_cast<float>(std::numeric_limits<int>::max());
    }
    return static_cast<float>(static_cast<int>(threshold));
}

}  // namespace

void MasteryLevelsController::MasteryPortrait::Describe(
    platform::RecordBuilder<MasteryPortrait>& r) {
    r.Field("Portrait", &MasteryPortrait::Portrait);
    r.Field("MinLevel", &MasteryPortrait::MinLevel);
}

void MasteryLevelsController::Describe(platform::ClassBuilder<MasteryLevelsController>& c) {
    c.Field("MasteryPortraits", &MasteryLevelsController::MasteryPortraits);
    c.Field("XPFactor", &MasteryLevelsController::XPFactor);
    c.Operation("CalculateLevel", &MasteryLevelsController::CalculateLevel);
    c.Operation("XPForCurrentLevel", &MasteryLevelsController::XPForCurrentLevel);
    c.Operation("XPForNextLevel", &MasteryLevelsController::XPForNextLevel);
    c.Operation("GetMasteryPortrait", &MasteryLevelsController::GetMasteryPortrait);
    c.Operation("GetCurrentXP", &MasteryLevelsController::GetCurrentXP);
}

double MasteryLevelsController::Threshold(int level, double factor) {
    return RoundHalfToEven(std::pow(static_cast<double>(level) / factor, 2.0));
}

int MasteryLevelsController::LevelOf(int xp, double factor) {
    const double total = xp;
    int level = 0;
    // Thresholds do not fall as the level rises, so the first one not below the total ends the
    // search. With factor 0.5 they start 4, 16, 36: a total of 16 is level 1 and 17 is level 2.
    for (int k = 1; k <= kMaxLevel; ++k) {
        if (!(Threshold(k, factor) < total)) {
            break;
        }
        level = k;
    }
    return level;
}

int MasteryLevelsController::CalculateLevel(int xp) {
    return LevelOf(xp, XPFactor);
}

float MasteryLevelsController::XPForCurrentLevel(int xp) {
    return AsBarLimit(Threshold(CalculateLevel(xp), XPFactor));
}

float MasteryLevelsController::XPForNextLevel(int xp) {
    return AsBarLimit(Threshold(CalculateLevel(xp) + 1, XPFactor));
}

const platform::Picture* MasteryLevelsController::GetMasteryPortrait(int level) {
    if (MasteryPortraits.empty()) {
        return nullptr;
    }
    // A level below the first MinLevel still gets the first portrait.
    const platform::Picture* portrait = MasteryPortraits.front().Portrait;
    for (const MasteryPortrait& entry : MasteryPortraits) {
        // The last entry before one above the level wins, which is why the list has to ascend:
        // with MinLevel 0, 5 and 10, level 7 stops at 10 and keeps the entry of 5.
        if (entry.MinLevel > level) {
            break;
        }
        portrait = entry.Portrait;
    }
    return portrait;
}

int MasteryLevelsController::GetCurrentXP(std::string CurrentMode) {
    return runtime().prefs().GetInt(
        PreferenceKeys::Compose(CurrentMode, PreferenceKeys::kTotalEarnedXP), 0);
}
