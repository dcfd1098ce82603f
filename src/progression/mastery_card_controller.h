#pragma once

#include <string>

#include "platform/core/reflection.h"
#include "platform/ui/image.h"
#include "platform/ui/slider.h"
#include "platform/ui/text.h"

class MasteryLevelsController;

// The memory game's card of one mode: level, total XP, portrait, progress to the next level and
// the mode's runs, levels and pairs. Refreshes itself each time it is shown.
class MasteryCardController : public platform::Component {
    PLATFORM_COMPONENT(MasteryCardController);

    ::MasteryLevelsController* MasteryLevelsController = nullptr;
    platform::Image* MasteryPortrait = nullptr;
    platform::Text* MasteryLevel = nullptr;
    platform::Text* TotalXP = nullptr;
    platform::Text* FullRuns = nullptr;
    platform::Text* FinishedLevels = nullptr;
    platform::Slider* LevelProgress = nullptr;
    platform::Text* MatchedPairs = nullptr;
    std::string Mode;

    void OnEnable() override;
};
