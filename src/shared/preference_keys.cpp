/*
 * Joins store keys and holds the rules for the values under them: yes/no flags, counters, XP
 * totals and a mode's best results. State lives in the Preferences passed in, so each function
 * works on what the store holds at that moment.
 */
#include "shared/preference_keys.h"

#include <cstdint>

#include "platform/core/preferences.h"

namespace PreferenceKeys {

std::string Compose(std::string_view prefix, std::string_view suffix) {
    std::string key;
    key.reserve(prefix.size() + suffix.size());
    key.append(prefix).append(suffix);
    return key;
}

bool ReadYesNo(const platform::Preferences& prefs, std::string_view key, bool whenAbsent) {
    return prefs.GetInt(key, whenAbsent ? 1 : 0) == 1;
}

void WriteYesNo(platform::Preferences& prefs, std::string_view key, bool value) {
    prefs.SetInt(key, value ? 1 : 0);
}

int AddToCounter(platform::Preferences& prefs, std::string_view key, int amount) {
    return prefs.AddInt(key, amount);
}

int AddEarnedXP(platform::Preferences& prefs, std::string_view mode, int points) {
    // The store adds; what was there before is the sum less these points (another copy of the
    // game may have added its own meanwhile).
    const int after = prefs.AddInt(Compose(mode, kTotalEarnedXP), points);
    // With 500 stored and 80 points, the store returns 580 and this gives back 500. The
    // subtraction runs in 64 bits so that it cannot overflow.
    return static_cast<int>(static_cast<int64_t>(after) - points);
}

void RecordCompletedLevel(platform::Preferences& prefs, std::string_view mode, int level,
                          float clock, int flips) {
    const std::string levelKey = Compose(mode, kBestLevel);
    const std::string timeKey = Compose(mode, kBestTime);
    const std::string flipsKey = Compose(mode, kBestFlips);
    if (prefs.GetInt(levelKey) < level) {
        prefs.SetInt(levelKey, level);
        prefs.SetFloat(timeKey, clock);
        prefs.SetInt(flipsKey, flips);
    }
    // The level is read again, so a record just written above counts as equal and the comparisons
    // below find nothing to improve.
    if (level < prefs.GetInt(levelKey)) {
        return;
    }
    if (clock < prefs.GetFloat(timeKey)) {
        prefs.SetFloat(timeKey, clock);
    }
    if (flips < prefs.GetInt(flipsKey)) {
        prefs.SetInt(flipsKey, flips);
    }
}

}  // namespace PreferenceKeys
