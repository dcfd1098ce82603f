/*
 * Counts a shown number up or down to a target, one ReachValue run per step. SetTargetValue stores
 * the target and direction and starts the first run; a run waits, steps and starts the next until
 * the target is met. CurrentValue is the starting point, so SetCurrentValue belongs before
 * SetTargetValue.
 */
#include "progression/animated_text_controller.h"
#include "shared/play_sound.h"

#include <algorithm>

void AnimatedTextController::Describe(platform::ClassBuilder<AnimatedTextController>& c) {
    c.Field("TextPrefix", &AnimatedTextController::TextPrefix);
    c.Field("TextSuffix", &AnimatedTextController::TextSuffix);
    c.Field("CurrentValue", &AnimatedTextController::CurrentValue);
    c.Field("TargetValue", &AnimatedTextController::TargetValue);
    c.Field("TextComponent", &AnimatedTextController::TextComponent);
    c.Field("CurrencyAudio", &AnimatedTextController::CurrencyAudio);
    c.Field("Ascending", &AnimatedTextController::Ascending);
    c.Operation("SetCurrentValue", &AnimatedTextController::SetCurrentValue);
    c.Operation("SetTargetValue", &AnimatedTextController::SetTargetValue);
    c.Operation("AnimationStep", &AnimatedTextController::AnimationStep);
    c.Sequence("ReachValue", &AnimatedTextController::ReachValue);
}

void AnimatedTextController::Show(int value) {
    CurrentValue = value;
    if (TextComponent != nullptr) {
        TextComponent->SetText(TextPrefix + std::to_string(value) + TextSuffix);
    }
}

void AnimatedTextController::SetCurrentValue(int value) {
    Show(value);
}

void AnimatedTextController::SetTargetValue(int value, std::string direction) {
    TargetValue = value;
    Ascending = direction == "asc";
    StartSequence("ReachValue");
}

// A share of the way left, rounded down but at least 1, so the count cannot stall. Counting from 0
// to 100 with 10, the number goes to 10, 19, 27 and on in shrinking steps.
int AnimatedTextController::AnimationStep(int percentage) {
    const int distance = Ascending ? TargetValue - CurrentValue : CurrentValue - TargetValue;
    const int step = distance / percentage;
    return step < 2 ? 1 : step;
}

platform::Sequence AnimatedTextController::ReachValue() {
    const int distance = Ascending ? TargetValue - CurrentValue : CurrentValue - TargetValue;
    // Nothing to count: the number stays as it is, and no step is left waiting for ever.
    if (distance <= 0) {
        co_return;
    }
    // A distance of 10 waits 0.08 s; from 32 upwards the floor of 0.025 s holds.
    co_await platform::WaitSeconds{std::max(0.8f / static_cast<float>(distance), 0.025f)};
    // Looked at again, as the value, target or direction may have been set anew during the wait.
    if (Ascending ? CurrentValue >= TargetValue : CurrentValue <= TargetValue) {
        co_return;
    }
    if (CurrencyAudio != nullptr) {
        PlaySoundUpwards(object(), CurrencyAudio);
    }
    const int step = AnimationStep(10);
    const int next = Ascending ? CurrentValue + step : CurrentValue - step;
    if (Ascending ? next >= TargetValue : next <= TargetValue) {
        Show(TargetValue);
        co_return;
    }
    Show(next);
    StartSequence("ReachValue");
}
