#pragma once

#include "platform/core/component.h"
#include "platform/core/reflection.h"

namespace platform {

// Settings for a whole part of an interface: Alpha multiplies everything drawn below the object;
// Interactable off makes every control below inert (drawn in its disabled colours);
// BlocksRaycasts off lets taps pass through everything below to what lies underneath.
class CanvasGroup : public Component {
    PLATFORM_COMPONENT(CanvasGroup);

    float Alpha = 1;
    bool Interactable = true;
    bool BlocksRaycasts = true;

    void SetAlpha(float alpha) { Alpha = alpha; }
};

// What the groups above an object allow (the product of their alphas, and whether all of them
// let controls work and taps through).
struct GroupState {
    float alpha = 1;
    bool interactable = true;
    bool blocksRaycasts = true;
};
GroupState GroupStateOf(const class Object& object);

}  // namespace platform
