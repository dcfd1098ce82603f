#pragma once

#include "platform/anim/motion.h"
#include "platform/core/component.h"
#include "platform/core/reflection.h"

namespace platform {

// How the controls at and below its object answer a finger: Press plays when a control is
// pressed (a little squash), Release when the finger lets go (the spring back), Check on a
// toggle's mark when the player turns it on. One on a canvas gives every control of it the same
// feel; a nearer one overrides it for the controls below. Motions play on the control's own
// object (a slider's on its handle).
class PressMotion : public Component {
    PLATFORM_COMPONENT(PressMotion);

    const Motion* Press = nullptr;
    const Motion* Release = nullptr;
    const Motion* Check = nullptr;

    // The nearest one at or above an object; nullptr when there is none.
    static const PressMotion* Above(const Object& object);
};

}  // namespace platform
