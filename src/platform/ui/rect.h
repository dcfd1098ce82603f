#pragma once

#include <string>

#include "platform/core/math.h"

namespace platform {

// An axis-aligned rectangle in canvas units, y growing upward: (x, y) is the lower-left corner.
struct Rect {
    float x = 0;
    float y = 0;
    float w = 0;
    float h = 0;
    Vec2 min() const { return {x, y}; }
    Vec2 max() const { return {x + w, y + h}; }
    Vec2 size() const { return {w, h}; }
    Vec2 centre() const { return {x + w * 0.5f, y + h * 0.5f}; }
    bool Contains(Vec2 p) const { return p.x >= x && p.x <= x + w && p.y >= y && p.y <= y + h; }
    friend bool operator==(const Rect&, const Rect&) = default;
};

// Where content sits inside a rectangle, named as scene files write it: "UpperLeft",
// "MiddleCenter", "LowerRight" and the six others.
struct Alignment {
    float x = 0.5f;  // 0 left, 0.5 centre, 1 right
    float y = 0.5f;  // 0 lower, 0.5 middle, 1 upper
    // Unknown names fall back to the centre.
    static Alignment Parse(const std::string& name);
};

}  // namespace platform
