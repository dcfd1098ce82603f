#pragma once

#include "platform/anim/animated_look.h"

namespace platform {

// How animations change what the interface shows: the alpha of an object's CanvasGroup, else of
// its Graphic's colour; its Graphic's colour; its Image's picture; a RectTransform's offsets.
// A change that changes nothing touches nothing, and a graphic that changed is marked so.
const AnimatedLook& GraphicLook();

}  // namespace platform
