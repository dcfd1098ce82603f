#pragma once

// The one key space of the preference store that both games, the gate and the settings share.
// Every key the system reads or writes is named here once, so a typo cannot split a value in two.

#include <string>
#include <string_view>

namespace platform {
class Preferences;
}

namespace PreferenceKeys {

// --- Gate, settings and language
// ------------------------------------------------------------------
inline constexpr std::string_view kPlayerAge = "PlayerAge";
inline constexpr std::string_view kAgreedTOS = "AgreedTOS";
inline constexpr std::string_view kAgreedPP = "AgreedPP";
inline constexpr std::string_view kUsePersonalizedAds = "UsePersonalizedAds";
inline constexpr std::string_view kUseVibration = "UseVibration";
inline constexpr std::string_view kLangCode = "LangCode";
inline constexpr std::string_view kMusicVolume = "MusicVolume";
inline constexpr std::string_view kSFXVolume = "SFXVolume";
inline constexpr std::string_view kAmbienceVolume = "AmbienceVolume";
// 1: the interface's motions play as fades (absent or anything else: they move).
inline constexpr std::string_view kReduceMotion = "ReduceMotion";

// Defaults that more than one reader shares.
inline constexpr float kDefaultVolume = 0.5f;
inline constexpr std::string_view kDefaultLangCode = "en_US";
// Readers other than the gate treat a missing age as a minor's.
inline constexpr int kDefaultPlayerAge = 1;
inline constexpr int kAdultAge = 18;

// --- Per-mode suffixes (appended to a mode word: easy, normal, hard)
// --------------------------------
inline constexpr std::string_view kBestLevel = "BestLevel";
inline constexpr std::string_view kBestTime = "BestTime";
inline constexpr std::string_view kBestFlips = "BestFlips";
inline constexpr std::string_view kFinishedLevels = "_finishedLevels";
inline constexpr std::string_view kFullRuns = "_fullRuns";
inline constexpr std::string_view kMatchedPairs = "_matchedPairs";
inline constexpr std::string_view kTotalEarnedXP = "_totalEarnedXP";

// --- Merge game (always under the mode word easy)
// ----------------------------------------------------
inline constexpr std::string_view kMergeMode = "easy";
inline constexpr std::string_view kHighscore = "_highscore";
inline constexpr std::string_view kGamesPlayed = "_gamesPlayed";
inline constexpr std::string_view kMothersBuilt = "_mothersBuilt";
inline constexpr std::string_view kMothersBuiltGolden = "_mothersBuiltGolden";

// --- Achievements (prefix + the achievement's Uid)
// ------------------------------------------------
inline constexpr std::string_view kAchievement = "Achievement";
inline constexpr std::string_view kAchievementDate = "AchievementDate";

// A composite key: prefix and suffix joined with nothing in between ("easy" + "_fullRuns").
std::string Compose(std::string_view prefix, std::string_view suffix);

// Yes/no values are stored as 1 and 0; only a stored 1 reads as yes, so a stray 2 or -1 is no.
bool ReadYesNo(const platform::Preferences& prefs, std::string_view key, bool whenAbsent);
void WriteYesNo(platform::Preferences& prefs, std::string_view key, bool value);

// Raises a counter in the store itself (absent counts as 0), so that two copies of the game on
// one data folder never lose each other's increments; returns the new value.
int AddToCounter(platform::Preferences& prefs, std::string_view key, int amount);

// Adds a finished game's points to a mode's XP total; returns the total before the addition,
// which the end screens hand to the XP panel so it can show the level-ups.
int AddEarnedXP(platform::Preferences& prefs, std::string_view mode, int points);

// Keeps a mode's best level, time and flips after a level is completed. A higher level replaces
// all three; at an equal best level, time and flips only improve, each on its own; ties keep what
// is stored.
void RecordCompletedLevel(platform::Preferences& prefs, std::string_view mode, int level,
                          float clock, int flips);

}  // namespace PreferenceKeys
