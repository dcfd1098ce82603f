#pragma once

#include "platform/core/reflection.h"

namespace platform {
class Toggle;
}

// The player's "reduce motion" choice: read from the store when its object wakes (so a scene
// without a settings screen still honours it) and handed to the animation system, which then
// plays the interface's motions as fades. In a settings screen, Switch shows the choice and its
// OnValueChanged binds to SetReduceMotion.
class ReduceMotionSwitch : public platform::Component {
    PLATFORM_COMPONENT(ReduceMotionSwitch);

    platform::Toggle* Switch = nullptr;

    void SetReduceMotion(bool reduce);
    bool GetReduceMotion();

    void Awake() override;

  private:
    void Apply(bool reduce);
};
