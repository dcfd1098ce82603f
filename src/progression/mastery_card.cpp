/*
 * Fills a mastery card from the stored XP total of one mode: level, portrait and bar limits are
 * worked out from that one number, so they agree. The counters are read under keys made of the
 * mode and their own suffix.
 */
#include "progression/mastery_card.h"

#include "platform/core/preferences.h"
#include "platform/ui/image.h"
#include "platform/ui/slider.h"
#include "platform/ui/text.h"
#include "progression/mastery_levels_controller.h"
#include "shared/preference_keys.h"

namespace {

void Show(platform::Text* label, std::string text) {
    if (label != nullptr) {
        label->SetText(std::move(text));
    }
}

}  // namespace

void FillMasteryCard(const platform::Preferences& prefs, MasteryLevelsController& rules,
                     std::string_view mode, const MasteryCardView& view,
                     std::span<const MasteryCardCounter> counters) {
    using PreferenceKeys::Compose;
    // A mode with no stored total counts as 0, which is level 0.
    const int total = prefs.GetInt(Compose(mode, PreferenceKeys::kTotalEarnedXP), 0);
    const int level = rules.CalculateLevel(total);
    Show(view.level, std::to_string(level));
    Show(view.totalXP, std::to_string(total) + " XP");
    for (const MasteryCardCounter& counter : counters) {
        Show(counter.label, std::to_string(prefs.GetInt(Compose(mode, counter.suffix), 0)));
    }
    if (view.portrait != nullptr) {
        view.portrait->SetPicture(rules.GetMasteryPortrait(level));
    }
    if (view.progress != nullptr) {
        // With the default factor 0.5 a total of 20 is level 2, so the bar runs from 16 to 36 and
        // stands at 20.
        view.progress->MinValue = rules.XPForCurrentLevel(total);
        view.progress->MaxValue = rules.XPForNextLevel(total);
        view.progress->SetValueWithoutNotify(static_cast<float>(total));
    }
}
