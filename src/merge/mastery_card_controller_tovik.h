#pragma once

#include <string>

#include "platform/core/reflection.h"

namespace platform {
class Image;
class Slider;
class Text;
}  // namespace platform
class MasteryLevelsController;

// The merge game's mastery card: level, total XP, portrait, progress to the next level, and the
// games played, special tiles built and high score, read afresh each time the card is shown.
class MasteryCardControllerTovik : public platform::Component {
    PLATFORM_COMPONENT(MasteryCardControllerTovik);

    ::MasteryLevelsController* MasteryLevelsController = nullptr;
    platform::Image* MasteryPortrait = nullptr;
    platform::Text* MasteryLevel = nullptr;
    platform::Text* TotalXP = nullptr;
    platform::Text* GamesPlayed = nullptr;
    platform::Text* MothersBuilt = nullptr;
    platform::Slider* LevelProgress = nullptr;
    platform::Text* Highscore = nullptr;
    std::string Mode = "easy";  // the merge game records under the mode word easy

    // Reads the counters again: after the shell erases the store, a card on show would keep
    // the erased values.
    void Refresh();

    void OnEnable() override;
};
