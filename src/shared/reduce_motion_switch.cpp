/*
 * Carries one yes/no preference between the store, a toggle and the animation system. Awake pushes
 * the stored value out to both, while a change comes in through SetReduceMotion, which stores it
 * before applying it. GetReduceMotion asks the store each time, as no copy is held here.
 */
#include "shared/reduce_motion_switch.h"

#include "platform/anim/animation_system.h"
#include "platform/core/runtime.h"
#include "platform/ui/toggle.h"
#include "shared/preference_keys.h"

void ReduceMotionSwitch::Describe(platform::ClassBuilder<ReduceMotionSwitch>& c) {
    c.Field("Switch", &ReduceMotionSwitch::Switch);
    c.Operation("SetReduceMotion", &ReduceMotionSwitch::SetReduceMotion);
    c.Operation("GetReduceMotion", &ReduceMotionSwitch::GetReduceMotion);
}

void ReduceMotionSwitch::Awake() {
    const bool reduce =
        PreferenceKeys::ReadYesNo(runtime().prefs(), PreferenceKeys::kReduceMotion, false);
    if (Switch != nullptr) {
        // Set without notifying, since a toggle bound to SetReduceMotion would write back the
        // value just read.
        Switch->SetIsOnWithoutNotify(reduce);
    }
    Apply(reduce);
}

void ReduceMotionSwitch::SetReduceMotion(bool reduce) {
    PreferenceKeys::WriteYesNo(runtime().prefs(), PreferenceKeys::kReduceMotion, reduce);
    Apply(reduce);
}

bool ReduceMotionSwitch::GetReduceMotion() {
    return PreferenceKeys::ReadYesNo(runtime().prefs(), PreferenceKeys::kReduceMotion, false);
}

void ReduceMotionSwitch::Apply(bool reduce) {
    // Without an animation system nothing is applied, but the stored choice stays.
    if (auto* system = platform::AnimationSystem::Of(runtime())) {
        system->SetReducedMotion(reduce);
    }
}
