/*
 * Works out how many screen pixels one canvas unit takes, and whether a canvas has its own place
 * in the drawing order. The overload with a mode answers "Expand" and "Shrink" itself and hands
 * every other string to the blend between width and height.
 */
#include "platform/ui/canvas.h"

#include <algorithm>
#include <cmath>

#include "platform/core/object.h"

namespace platform {

void Canvas::Describe(ClassBuilder<Canvas>& c) {
    c.Field("ReferenceResolution", &Canvas::ReferenceResolution);
    c.Field("ScreenMatchMode", &Canvas::ScreenMatchMode);
    c.Field("MatchWidthOrHeight", &Canvas::MatchWidthOrHeight);
    c.Field("SortingLayer", &Canvas::SortingLayer);
    c.Field("SortingOrder", &Canvas::SortingOrder);
    c.Field("OverrideSorting", &Canvas::OverrideSorting);
}

float Canvas::ScaleFactor(Vec2 screen, Vec2 reference, float matchWidthOrHeight) {
    if (screen.x <= 0 || screen.y <= 0 || reference.x <= 0 || reference.y <= 0) {
        return 1;
    }
    const float match = std::clamp(matchWidthOrHeight, 0.0f, 1.0f);
    // Blending the logarithms gives a weighted geometric mean. Ratios of 2 and 0.5 at match 0.5
    // become 1 and -1, so the result is exp2(0) = 1, where a plain average would give 1.25.
    const float logW = std::log2(screen.x / reference.x);
    const float logH = std::log2(screen.y / reference.y);
    return std::exp2(logW + (logH - logW) * match);
}

float Canvas::ScaleFactor(Vec2 screen, Vec2 reference, std::string_view mode,
                          float matchWidthOrHeight) {
    if (screen.x <= 0 || screen.y <= 0 || reference.x <= 0 || reference.y <= 0) {
        return 1;
    }
    if (mode == "Expand") {
        return std::min(screen.x / reference.x, screen.y / reference.y);
    }
    if (mode == "Shrink") {
        return std::max(screen.x / reference.x, screen.y / reference.y);
    }
    return ScaleFactor(screen, reference, matchWidthOrHeight);
}

bool Canvas::isSortingRoot() const {
    const Object* parent = object().parent();
    // The null test has to come first, as the last term goes through parent.
    return parent == nullptr || OverrideSorting ||
           parent->GetComponentInParent<Canvas>() == nullptr;
}

}  // namespace platform
