/*
 * Fills one mode's mastery card each time the component is enabled. It makes sure of the level
 * rules first, then passes its labels and three counters to FillMasteryCard. Totals that change
 * while the card is showing appear at the next enabling.
 */
#include "progression/mastery_card_controller.h"

#include "platform/core/log.h"
#include "platform/core/runtime.h"
#include "progression/mastery_card.h"
#include "progression/mastery_levels_controller.h"
#include "shared/preference_keys.h"
#include "shared/scene_lookup.h"

void MasteryCardController::Describe(platform::ClassBuilder<MasteryCardController>& c) {
    // The field has the same name as its class, which is why the class is written with a leading
    // :: inside the methods.
    c.Field("MasteryLevelsController", &MasteryCardController::MasteryLevelsController);
    c.Field("MasteryPortrait", &MasteryCardController::MasteryPortrait);
    c.Field("MasteryLevel", &MasteryCardController::MasteryLevel);
    c.Field("TotalXP", &MasteryCardController::TotalXP);
    c.Field("FullRuns", &MasteryCardController::FullRuns);
    c.Field("FinishedLevels", &MasteryCardController::FinishedLevels);
    c.Field("LevelProgress", &MasteryCardController::LevelProgress);
    c.Field("MatchedPairs", &MasteryCardController::MatchedPairs);
    c.Field("Mode", &MasteryCardController::Mode);
}

void MasteryCardController::OnEnable() {
    // A card placed from a template cannot name the scene's rules.
    if (MasteryLevelsController == nullptr) {
        // The result is kept in the field, so later enablings skip the search.
        MasteryLevelsController = SceneLookup::FindInScene<::MasteryLevelsController>(runtime());
    }
    if (MasteryLevelsController == nullptr) {
        platform::log::Error("MasteryCardController on \"" + object().Path() +
                             "\" has no MasteryLevelsController");
        return;
    }
    // Pairs each label with the suffix of its key; a label left null is passed along and skipped
    // during the filling.
    const MasteryCardCounter counters[] = {
        {FullRuns, PreferenceKeys::kFullRuns},
        {FinishedLevels, PreferenceKeys::kFinishedLevels},
        {MatchedPairs, PreferenceKeys::kMatchedPairs},
    };
    // The braces fill MasteryCardView by position, so their order must follow its fields: level
    // and total are both text labels, and swapping them would still compile.
    FillMasteryCard(runtime().prefs(), *MasteryLevelsController, Mode,
                    {MasteryPortrait, MasteryLevel, TotalXP, LevelProgress}, counters);
}
