#include "shared/preference_keys.h"

#include "platform/prefs/preferences.h"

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
    const int raised = prefs.GetInt(key, 0) + amount;
    prefs.SetInt(key, raised);
    return raised;
}

int AddEarnedXP(platform::Preferences& prefs, std::string_view mode, int points) {
    const std::string key = Compose(mode, kTotalEarnedXP);
    const int before = prefs.GetInt(key, 0);
    prefs.SetInt(key, before + points);
    return before;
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
