#pragma once

// What both games' mastery cards show: the level, total, portrait and progress bar of a mode,
// and a few counters of that mode, all read afresh from the preference store.

#include <span>
#include <string>
#include <string_view>

namespace platform {
class Image;
class Preferences;
class Slider;
class Text;
}  // namespace platform
class MasteryLevelsController;

// One counter of a card: the label and the suffix of its key after the mode word.
struct MasteryCardCounter {
    platform::Text* label = nullptr;
    std::string_view suffix;
};

struct MasteryCardView {
    platform::Image* portrait = nullptr;
    platform::Text* level = nullptr;
    platform::Text* totalXP = nullptr;
    platform::Slider* progress = nullptr;
};

// Fills a card for a mode; labels left empty in the scene are skipped.
void FillMasteryCard(const platform::Preferences& prefs, MasteryLevelsController& rules,
                     std::string_view mode, const MasteryCardView& view,
                     std::span<const MasteryCardCounter> counters);
