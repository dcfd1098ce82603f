/*
 * Fills the mastery card from the stored preferences whenever the card is enabled or Refresh is
 * called. Refresh gathers the texts and their preference keys and leaves the writing to the shared
 * FillMasteryCard, so the class keeps no values of its own between calls.
 */
#include "merge/mastery_card_controller_tovik.h"

#include "platform/core/log.h"
#include "platform/core/object.h"
#include "platform/core/runtime.h"
#include "platform/ui/image.h"
#include "platform/ui/slider.h"
#include "platform/ui/text.h"
#include "progression/mastery_card.h"
#include "progression/mastery_levels_controller.h"
#include "shared/preference_keys.h"

void MasteryCardControllerTovik::Describe(platform::ClassBuilder<MasteryCardControllerTovik>& c) {
    c.Field("MasteryLevelsController", &MasteryCardControllerTovik::MasteryLevelsController);
    c.Field("MasteryPortrait", &MasteryCardControllerTovik::MasteryPortrait);
    c.Field("MasteryLevel", &MasteryCardControllerTovik::MasteryLevel);
    c.Field("TotalXP", &MasteryCardControllerTovik::TotalXP);
    c.Field("GamesPlayed", &MasteryCardControllerTovik::GamesPlayed);
    c.Field("MothersBuilt", &MasteryCardControllerTovik::MothersBuilt);
    c.Field("LevelProgress", &MasteryCardControllerTovik::LevelProgress);
    c.Field("Highscore", &MasteryCardControllerTovik::Highscore);
    c.Field("Mode", &MasteryCardControllerTovik::Mode);
    c.Operation("Refresh", &MasteryCardControllerTovik::Refresh);
}

void MasteryCardControllerTovik::OnEnable() {
    Refresh();
}

void MasteryCardControllerTovik::Refresh() {
    // Must come before the dereference below; a card without the controller logs its path and
    // keeps whatever it already shows.
    if (MasteryLevelsController == nullptr) {
        platform::log::Error("MasteryCardControllerTovik on \"" + object().Path() +
                             "\" has no MasteryLevelsController");
        return;
    }
    // Another plain counter needs only a row here, its field and its entry in Describe.
    const MasteryCardCounter counters[] = {
        {GamesPlayed, PreferenceKeys::kGamesPlayed},
        {MothersBuilt, PreferenceKeys::kMothersBuilt},
        {Highscore, PreferenceKeys::kHighscore},
    };
    FillMasteryCard(runtime().prefs(), *MasteryLevelsController, Mode,
                    {MasteryPortrait, MasteryLevel, TotalXP, LevelProgress}, counters);
}
