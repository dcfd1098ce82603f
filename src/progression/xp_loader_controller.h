#pragma once

#include "platform/core/reflection.h"
#include "platform/render/picture.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"

class AnimatedSliderController;
class AnimatedTextController;

// The XP panel of both end screens: counts the XP a game earned while the bar runs from the old
// total to the new one, showing each level reached and its portrait.
class XPLoaderController : public platform::Component {
    PLATFORM_COMPONENT(XPLoaderController);

    AnimatedTextController* XPCounter = nullptr;
    AnimatedSliderController* XPSlider = nullptr;
    platform::Text* LevelText = nullptr;
    platform::Image* MasteryPortrait = nullptr;

    // currentXP: the stored total before this game; earnedXP: what this game earned.
    void Init(int currentXP, int earnedXP);
    void SetLevel(int level);
    void SetPortrait(const platform::Picture* portrait);
};
