/*
 * Makes the memory game known to the platform by adding its component classes and the two steps
 * that catalogue its pictures to the registry passed in. The picture steps are only handed over
 * here; the registry holds them as callbacks.
 */
#include "memory/register.h"

#include "memory/achievement_pictures.h"
#include "memory/memory_pictures.h"
#include "memory/play/card_board_controller.h"
#include "memory/play/card_button.h"
#include "memory/play/card_controller.h"
#include "memory/play/level_controller.h"
#include "memory/play/level_indicator_controller.h"
#include "memory/play/main_screen_controller.h"
#include "memory/shell/achievement_board_controller.h"
#include "memory/shell/achievement_tracker.h"
#include "memory/shell/end_game_controller.h"
#include "memory/shell/guide_controller.h"
#include "memory/shell/main_controller.h"
#include "memory/shell/stain_controller.h"
#include "memory/shell/statistics_controller.h"
#include "memory/shell/stats_box_controller.h"
#include "platform/core/reflection.h"

// A new component class of the game needs its header above and an Add line here.
void RegisterMemoryComponents(platform::ClassRegistry& registry) {
    registry.Add<MainScreenController>();
    registry.Add<LevelIndicatorController>();
    registry.Add<CardButton>();
    registry.Add<CardController>();
    registry.Add<CardBoardController>();
    registry.Add<LevelController>();
    registry.Add<EndGameController>();
    registry.Add<StatisticsController>();
    registry.Add<StatsBoxController>();
    registry.Add<MainController>();
    registry.Add<AchievementBoardController>();
    registry.Add<GuideController>();
    registry.Add<StainController>();
    registry.Add<AchievementTracker>();
    // The pictures are catalogued process-wide; a runtime asks for them by name when a scene
    // refers to one.
    registry.AddAssetKind([](platform::Assets&) { AddMemoryPictures(); });
    // The callbacks capture nothing, so they hold no reference that could outlive this call, and
    // they ignore the Assets argument because the catalogue is shared by the whole process.
    registry.AddAssetKind([](platform::Assets&) { AddAchievementPictures(); });
}
