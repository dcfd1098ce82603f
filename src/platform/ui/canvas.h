#pragma once

#include <string>
#include <string_view>

#include "platform/core/component.h"
#include "platform/core/reflection.h"

namespace platform {

// The root of a drawn interface. A root canvas covers the screen, in canvas units: the reference
// resolution (portrait 1080 x 1920) scaled to the screen by one factor, and the canvas is the
// screen's size divided by that factor, so anchored layouts stretch with the screen.
//
// ScreenMatchMode picks the factor. "Expand" (the games' screens) scales the reference so that it
// fits inside the screen: the canvas is at least 1080 x 1920 units and extends along the longer
// direction, taller on a tall phone and wider on a tablet. "Shrink" makes the reference cover the
// screen instead. "MatchWidthOrHeight" matches the width (MatchWidthOrHeight 0), the height (1)
// or a blend between them in log space (0.5 treats a screen twice as wide and half as tall as the
// reference alike).
//
// Canvases draw in order of their sorting layer, then their sorting order, then hierarchy order.
// A canvas inside another one draws with its parent unless OverrideSorting gives it its own place
// (a drop-down's list above everything).
class Canvas : public Component {
    PLATFORM_COMPONENT(Canvas);

    Vec2 ReferenceResolution{1080, 1920};
    std::string ScreenMatchMode = "MatchWidthOrHeight";
    float MatchWidthOrHeight = 0;
    std::string SortingLayer = "UI";
    int SortingOrder = 0;
    bool OverrideSorting = false;

    // Canvas units to screen pixels for a screen (the viewport) of this size.
    static float ScaleFactor(Vec2 screen, Vec2 reference, float matchWidthOrHeight);
    static float ScaleFactor(Vec2 screen, Vec2 reference, std::string_view mode,
                             float matchWidthOrHeight);
    float ScaleFactorFor(Vec2 screen) const {
        return ScaleFactor(screen, ReferenceResolution, ScreenMatchMode, MatchWidthOrHeight);
    }
    // A root canvas, or one with its own place in the drawing order.
    bool isSortingRoot() const;

    // The size in canvas units the layout last gave this root canvas; the layout keeps it.
    Vec2 laidOutSize() const { return laidOutSize_; }
    void SetLaidOutSize(Vec2 size) { laidOutSize_ = size; }

  private:
    Vec2 laidOutSize_{-1, -1};
};

}  // namespace platform
