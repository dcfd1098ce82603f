#pragma once

#include <string>

#include "platform/core/math.h"

namespace platform {

// Rect, the rectangle itself, is in core/math.h: drawing uses it too.

// Where content sits inside a rectangle, named as scene files write it: "UpperLeft",
// "MiddleCenter", "LowerRight" and the six others.
struct Alignment {
    float x = 0.5f;  // 0 left, 0.5 centre, 1 right
    float y = 0.5f;  // 0 lower, 0.5 middle, 1 upper
    // Unknown names fall back to the centre.
    static Alignment Parse(const std::string& name);
};

}  // namespace platform
