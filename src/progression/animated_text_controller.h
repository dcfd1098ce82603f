#pragma once

#include <string>

#include "platform/audio/sound_clip.h"
#include "platform/core/reflection.h"
#include "platform/ui/text.h"

// A number that counts towards a target in steps that shrink as it closes in, each step a timed
// sequence of its own. Shows TextPrefix, the number, TextSuffix.
class AnimatedTextController : public platform::Component {
    PLATFORM_COMPONENT(AnimatedTextController);

    std::string TextPrefix;
    std::string TextSuffix;
    int CurrentValue = 0;
    int TargetValue = 0;
    platform::Text* TextComponent = nullptr;
    const platform::SoundClip* CurrencyAudio = nullptr;  // one sound per step; optional
    bool Ascending = true;

    void SetCurrentValue(int value);
    // direction "asc" counts up; any other word counts down.
    void SetTargetValue(int value, std::string direction);
    int AnimationStep(int percentage);
    platform::Sequence ReachValue();

  private:
    void Show(int value);
};
