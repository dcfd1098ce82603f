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
inline constexpr std::string_view kTileMade = "merge.tile";  // the number the tile shows
// A finished merge game in which no phaser was spent; the number is its score.
inline constexpr std::string_view kGameWithoutPhaser = "merge.game_without_phaser";
}  // namespace PlayEvent

inline void ReportPlay(platform::Runtime& runtime, std::string_view moment, int measure) {
    runtime.Service<PlayEvents>().reported().Broadcast(moment, measure);
}
