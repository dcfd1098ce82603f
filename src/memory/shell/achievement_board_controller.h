#pragma once

#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/reflection.h"
#include "platform/render/picture.h"

// The list on the achievements screen: one entry per configured achievement, below its object,
// showing the locked face (title and description), the hidden face for a secret one, or, once
// unlocked, the unlocked face with the date, title, description and icon. A counter under the
// list says how many are unlocked, and a bar shows that share in percent.
//
// An entry is a copy of Template, whose children by position are the locked face (description
// text, title text), the unlocked face (date text, description text, title text, icon image)
// and the hidden face. Titles and descriptions may be keys of the language tables; they are shown
// in the capitals of the stored interface language.
//
// The board is rebuilt from scratch by EvaluateAchievements, which the scene calls (a control, or
// the control that shows the screen); nothing else builds it.
class AchievementBoardController : public platform::Component {
    PLATFORM_COMPONENT(AchievementBoardController);

    struct Achievement {
        const platform::Picture* Icon = nullptr;  // on the unlocked face
        std::string Uid;                          // the store's keys end with it
        std::string Title;
        std::string Description;
        bool isHidden = false;  // a secret: locked, it shows the hidden face
        static void Describe(platform::RecordBuilder<Achievement>& r);
    };

    // A shown or hidden object elsewhere in the screen (not below the board), copied once per
    // achievement; each copy is shown.
    platform::Object* Template = nullptr;
    platform::Object* SliderText = nullptr;  // its texts show "unlocked / all"
    platform::Object* SliderFill = nullptr;  // its Slider shows the unlocked percent, 0 to 100
    std::vector<Achievement> AchievementPool;
    int AchievementsCounter = 0;  // unlocked entries found by the last build

    // Removes the previous entries at once and builds one per achievement, in pool order, then
    // updates the counter and the bar.
    void EvaluateAchievements();
    // The counter text ("3 / 10") and the bar (30): whole percent, rounded down.
    void EvaluateSlider();
};
