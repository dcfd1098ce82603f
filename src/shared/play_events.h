#pragma once

// Moments of play that no stored counter records (a pair found, a tile made, a level without a
// wrong guess), reported by the games and heard by whoever follows the player's progress. The
// hub lives as long as the runtime, so a report made during a scene change is never lost to a
// dangling listener: listeners hold scoped connections.

#include <string_view>

#include "platform/core/event.h"
#include "platform/core/runtime.h"

class PlayEvents : public platform::RuntimeService {
  public:
    explicit PlayEvents(platform::Runtime&) {}

    // The moment's name ("memory.pair", "merge.tile", ...) and a number that measures it.
    platform::Event<std::string_view, int>& reported() { return reported_; }

  private:
    platform::Event<std::string_view, int> reported_;
};

// Names of the moments the games report, with what their number means.
namespace PlayEvent {
inline constexpr std::string_view kPairFound = "memory.pair";                // 1
inline constexpr std::string_view kFlawlessLevel = "memory.flawless_level";  // the level
inline constexpr std::string_view kTrophy = "memory.trophy";                 // 1 silver, 2 gold
// A full run that earns its mode a better trophy than the mode held when the game began.
inline constexpr std::string_view kTrophyReached = "memory.trophy_reached";  // 1 silver, 2 gold
inline constexpr std::string_view kLevelStarted = "memory.level_started";    // the level
inline constexpr std::string_view kLevelCleared = "memory.level_cleared";    // the level
inline constexpr std::string_view kFullRun = "memory.full_run";              // the levels played
inline constexpr std::string_view kOutOfFlips = "memory.out_of_flips";       // the level
inline constexpr std::string_view kTimeUp = "memory.time_up";                // the level
// An end screen shows a record better than the one stored before the game: the best level of
// the memory game's mode, the merge game's highscore. The number is the new record.
inline constexpr std::string_view kNewBest = "records.new_best";
// A mastery level newly reached, shown by an end screen's XP panel; the number is the level.
inline constexpr std::string_view kMasteryReached = "progression.mastery";
inline constexpr std::string_view kMergeGameOver = "merge.game_over";  // the final score
// A move of the merge game that raised the score; the number is what it added.
inline constexpr std::string_view kMoveGain = "merge.move_gain";
inline constexpr std::string_view kTileMade = "merge.tile";  // the number the tile shows
// A finished merge game in which no phaser was spent; the number is its score.
inline constexpr std::string_view kGameWithoutPhaser = "merge.game_without_phaser";
}  // namespace PlayEvent

inline void ReportPlay(platform::Runtime& runtime, std::string_view moment, int measure) {
    runtime.Service<PlayEvents>().reported().Broadcast(moment, measure);
}
