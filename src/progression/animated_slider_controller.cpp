/*
 * Moves the XP bar from an old total to a new one as a chain of short sequences. Init sets up the
 * old total's band and starts ReachValue, which waits, takes one step and starts itself again. At
 * the band's end it hands over to LevelUp, which announces the next level, sets the next band and
 * starts ReachValue once more. CurrentValue, TargetValue and FinalTargetValue carry the state from
 * one sequence to the next, and the chain ends once CurrentValue reaches FinalTargetValue.
 */
#include "progression/animated_slider_controller.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

#include "platform/core/log.h"
#include "progression/mastery_levels_controller.h"
#include "shared/play_events.h"
#include "shared/play_sound.h"
#include "shared/scene_lookup.h"

void AnimatedSliderController::Describe(platform::ClassBuilder<AnimatedSliderController>& c) {
    c.Field("CurrentValue", &AnimatedSliderController::CurrentValue);
    c.Field("TargetValue", &AnimatedSliderController::TargetValue);
    c.Field("FinalTargetValue", &AnimatedSliderController::FinalTargetValue);
    c.Field("SliderComponent", &AnimatedSliderController::SliderComponent);
    c.Field("CurrencyAudio", &AnimatedSliderController::CurrencyAudio);
    c.Field("MasteryLevels", &AnimatedSliderController::MasteryLevels);
    c.Field("currentLevel", &AnimatedSliderController::currentLevel);
    c.Field("nextLevel", &AnimatedSliderController::nextLevel);
    c.Field("CurrentMode", &AnimatedSliderController::CurrentMode);
    c.Operation("Init", &AnimatedSliderController::Init);
    c.Operation("UpdateMastery", &AnimatedSliderController::UpdateMastery);
    c.Operation("SetTargetValue", &AnimatedSliderController::SetTargetValue);
    c.Operation("AnimationStep", &AnimatedSliderController::AnimationStep);
    // The two sequences are started by these names, so a rename has to reach the StartSequence
    // calls too.
    c.Sequence("ReachValue", &AnimatedSliderController::ReachValue);
    c.Sequence("LevelUp", &AnimatedSliderController::LevelUp);
}

// The XP panel ships as a template, which cannot name the scene's rules.
void AnimatedSliderController::Awake() {
    if (MasteryLevels == nullptr) {
        MasteryLevels = SceneLookup::FindInScene<::MasteryLevelsController>(runtime());
    }
}

void AnimatedSliderController::Show(float value) {
    CurrentValue = value;
    if (SliderComponent != nullptr) {
        SliderComponent->SetValueWithoutNotify(value);
    }
}

void AnimatedSliderController::ShowBand(int xp) {
    if (SliderComponent != nullptr && MasteryLevels != nullptr) {
        SliderComponent->MinValue = MasteryLevels->XPForCurrentLevel(xp);
        SliderComponent->MaxValue = MasteryLevels->XPForNextLevel(xp);
    }
}

void AnimatedSliderController::Init(int currentXP, int targetXP) {
    if (SliderComponent == nullptr || MasteryLevels == nullptr) {
        platform::log::Error("AnimatedSliderController on \"" + object().Path() +
                             "\" needs its SliderComponent and MasteryLevels");
        return;
    }
    UpdateMastery(currentXP);
    CurrentValue = static_cast<float>(currentXP);
    FinalTargetValue = targetXP;
    ShowBand(currentXP);
    Show(static_cast<float>(currentXP));
    // Comes last: ShowBand has just put the band's end into MaxValue, and ReachValue reads the
    // CurrentValue and FinalTargetValue set above.
    SetTargetValue(SliderComponent->MaxValue);
}

void AnimatedSliderController::UpdateMastery(int levelXP) {
    if (MasteryLevels == nullptr) {
        return;
    }
    const int level = MasteryLevels->CalculateLevel(levelXP);
    const platform::Picture* portrait = MasteryLevels->GetMasteryPortrait(level);
    object().SendMessageUpwards("SetLevel", level);
    object().SendMessageUpwards("SetPortrait", static_cast<const platform::Asset*>(portrait));
}

void AnimatedSliderController::SetTargetValue(float value) {
    TargetValue = value;
    StartSequence("ReachValue");
}

// The percentage is a divisor: 10 gives a tenth of the way left, raised to 1 while some is left,
// and 0 at or past the end. With a final total of 100, a bar at 20 moves by 8 and one at 95 by 1
// instead of 0.5.
float AnimatedSliderController::AnimationStep(float percentage) {
    // Measured to the final total, not to the band's end, so early bands go by in large strides.
    const float x = (static_cast<float>(FinalTargetValue) - CurrentValue) / percentage;
    if (x > 1) {
        return x;
    }
    return x > 0 ? 1.0f : 0.0f;
}

platform::Sequence AnimatedSliderController::ReachValue() {
    const float final = static_cast<float>(FinalTargetValue);
    if (CurrentValue >= final) {
        co_return;
    }
    // Near the end the pauses grow: 10 XP away waits 0.08 s, while from 32 XP upwards the floor of
    // 0.025 s holds.
    co_await platform::WaitSeconds{std::max(0.8f / (final - CurrentValue), 0.025f)};
    if (CurrentValue >= TargetValue) {
        co_return;
    }
    float next = CurrentValue + AnimationStep(10);
    // Past 2^24 a float may not hold CurrentValue + 1; without this the bar would step for ever.
    if (next <= CurrentValue) {
        next = std::nextafter(CurrentValue, std::numeric_limits<float>::infinity());
    }
    if (next >= TargetValue) {
        // Stops exactly at the band's end, dropping what the step had over; LevelUp goes on from
        // there.
        Show(TargetValue);
        StartSequence("LevelUp");
    } else if (next >= final) {
        // The last step lands on the total itself and starts nothing more.
        Show(final);
    } else {
        Show(next);
        StartSequence("ReachValue");
    }
}

platform::Sequence AnimatedSliderController::LevelUp() {
    co_await platform::WaitSeconds{0.3f};
    if (SliderComponent == nullptr) {
        co_return;
    }
    // The first total of the next band; kept within 32 bits when the band ends at the very top.
    const auto above = static_cast<int64_t>(SliderComponent->MaxValue) + 1;
    // One above the band's end, since a total must exceed a threshold to reach its level. With the
    // default factor 0.5 a band ending at 16 gives 17, which is level 2; 16 itself is still level
    // 1 and would bring the same band back.
    const int xp = static_cast<int>(std::min<int64_t>(above, std::numeric_limits<int>::max()));
    UpdateMastery(xp);
    if (MasteryLevels != nullptr) {
        ReportPlay(runtime(), PlayEvent::kMasteryReached, MasteryLevels->CalculateLevel(xp));
    }
    if (CurrencyAudio != nullptr) {
        PlaySoundUpwards(object(), CurrencyAudio);
    }
    ShowBand(xp);
    // CurrentValue still stands at the old band's end, so the bar goes on from the start of the
    // new band.
    SetTargetValue(SliderComponent->MaxValue);
}
