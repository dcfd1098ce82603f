/*
 * Enters the merge game's component classes in the given registry, after adding the recipes for
 * the pictures the game draws itself.
 */
#include "merge/register.h"

#include "merge/cell_tovik.h"
#include "merge/end_game_controller_tovik.h"
#include "merge/fill_tovik.h"
#include "merge/game_controller_tovik.h"
#include "merge/main_controller_tovik.h"
#include "merge/mastery_card_controller_tovik.h"
#include "merge/moves_display_tovik.h"
#include "merge/phaser_controller_tovik.h"
#include "merge/settings_controller_tovik.h"
#include "merge/swipe_detector.h"
#include "merge/tile_pictures.h"
#include "platform/core/reflection.h"

void RegisterMergeComponents(platform::ClassRegistry& registry) {
    // Can stay inside a call that runs once per registry: AddMergePictures adds its recipes once
    // per process, while the Add calls below repeat for each registry.
    AddMergePictures();
    registry.Add<CellTovik>();
    registry.Add<FillTovik>();
    registry.Add<GameControllerTovik>();
    registry.Add<PhaserControllerTovik>();
    registry.Add<EndGameControllerTovik>();
    registry.Add<SwipeDetector>();
    registry.Add<MovesDisplayTovik>();
    registry.Add<MainControllerTovik>();
    registry.Add<SettingsControllerTovik>();
    registry.Add<MasteryCardControllerTovik>();
}
