#pragma once

#include <string>

#include "platform/audio/sound_clip.h"
#include "platform/core/reflection.h"
#include "platform/ui/slider.h"

class MasteryLevelsController;

// The XP bar: runs from the old total to the new one band by band, and at each band's end
// announces the next level and portrait up the hierarchy ("SetLevel", "SetPortrait").
class AnimatedSliderController : public platform::Component {
    PLATFORM_COMPONENT(AnimatedSliderController);

    float CurrentValue = 0;
    float TargetValue = 0;  // the end of the current leg: the band's maximum
    int FinalTargetValue = 0;
    platform::Slider* SliderComponent = nullptr;
    const platform::SoundClip* CurrencyAudio = nullptr;  // a level-up's sound; optional
    ::MasteryLevelsController* MasteryLevels = nullptr;  // empty: the scene's one
    int currentLevel = 0;
    int nextLevel = 0;
    std::string CurrentMode;

    void Init(int currentXP, int targetXP);
    void UpdateMastery(int levelXP);
    void SetTargetValue(float value);
    float AnimationStep(float percentage);
    platform::Sequence ReachValue();
    platform::Sequence LevelUp();

    void Awake() override;

  private:
    void ShowBand(int xp);
    void Show(float value);
};
