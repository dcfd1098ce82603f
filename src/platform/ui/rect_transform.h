#pragma once

#include <cstdint>

#include "platform/core/component.h"
#include "platform/core/reflection.h"
#include "platform/ui/rect.h"

namespace platform {

// A rectangle anchored in its parent's rectangle. The anchors (0..1 of the parent) give a box in
// the parent; offsetMin and offsetMax move its lower-left and upper-right corners, in canvas
// units. The pivot (0..1 of the rectangle) is the point the object's transform places, turns and
// scales around.
//
// The object's local position is the pivot's place in the parent: the layout writes it. Moving
// the object by other means (an animation, a game's code) is taken as moving the offsets, so both
// stay one state.
class RectTransform : public Component {
    PLATFORM_COMPONENT(RectTransform);

    Vec2 AnchorMin{0.5f, 0.5f};
    Vec2 AnchorMax{0.5f, 0.5f};
    Vec2 Pivot{0.5f, 0.5f};
    Vec2 OffsetMin{-50, -50};
    Vec2 OffsetMax{50, 50};

    // Setters mark the object and its parent for the layout (Object::MarkLayoutStale). Scene
    // files set the fields directly on new objects, which are marked anyway; code that writes a
    // field of a rectangle already laid out uses the setters, or the layout does not see it.
    void SetAnchors(Vec2 min, Vec2 max);
    void SetPivot(Vec2 pivot);
    void SetOffsets(Vec2 min, Vec2 max);
    Vec2 size() const { return {rect_.w, rect_.h}; }
    // The rectangle in the object's own space (the pivot at the origin), as last laid out.
    const Rect& rect() const { return rect_; }
    // The four corners on the canvas, through the object's world transform: lower-left,
    // lower-right, upper-right, upper-left.
    void WorldCorners(Vec2 out[4]) const;
    // Whether a point on the canvas is inside the rectangle as the object's transform shows it.
    bool ContainsWorldPoint(Vec2 canvasPoint) const;

    // Lays the rectangle out in the parent's rectangle (given in the parent's space). Does nothing
    // unless something changed since the last call; returns whether the rectangle's size or
    // place changed, so callers know whether children need a look.
    bool Refresh(const Rect& parentRect);
    // A root canvas covers the screen: its rectangle is the canvas itself, lower-left at 0.
    bool RefreshAsRoot(Vec2 canvasSize);
    // How many times the rectangle was recomputed (tests check that clean layouts cost nothing).
    uint64_t computeCount() const { return computeCount_; }
    // How many times the layout looked at the rectangle, changed or not (tests check that the
    // layout skips what is not marked).
    uint64_t refreshCount() const { return refreshCount_; }

  private:
    struct Inputs {
        Vec2 anchorMin, anchorMax, pivot, offsetMin, offsetMax;
        Rect parent;
        friend bool operator==(const Inputs&, const Inputs&) = default;
    };
    void AdoptOutsideMove();
    void MarkStale();

    Rect rect_;
    Inputs last_{};
    bool computed_ = false;
    Vec2 writtenPosition_;
    uint32_t seenVersion_ = 0;
    uint64_t computeCount_ = 0;
    uint64_t refreshCount_ = 0;
};

}  // namespace platform
