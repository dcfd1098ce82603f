/*
 * Turns anchors, pivot and offsets into a rectangle around the pivot and a local position for the
 * object. The setters store inputs and mark the layout stale; Refresh later does the computing,
 * and only when its inputs differ from the last ones. Before that it folds any outside move of the
 * object into the offsets. The corner and hit tests read the rectangle as last computed.
 */
#include "platform/ui/rect_transform.h"

#include "platform/core/object.h"

namespace platform {

void RectTransform::Describe(ClassBuilder<RectTransform>& c) {
    c.Field("AnchorMin", &RectTransform::AnchorMin);
    c.Field("AnchorMax", &RectTransform::AnchorMax);
    c.Field("Pivot", &RectTransform::Pivot);
    c.Field("OffsetMin", &RectTransform::OffsetMin);
    c.Field("OffsetMax", &RectTransform::OffsetMax);
}

// Each half of the name sets one axis: "UpperLeft" gives y = 1 and x = 0. A half that matches
// nothing leaves that axis at its default.
Alignment Alignment::Parse(const std::string& name) {
    Alignment a;
    if (name.starts_with("Upper")) {
        a.y = 1;
    } else if (name.starts_with("Lower")) {
        a.y = 0;
    }
    if (name.ends_with("Left")) {
        a.x = 0;
    } else if (name.ends_with("Right")) {
        a.x = 1;
    }
    return a;
}

void RectTransform::SetAnchors(Vec2 min, Vec2 max) {
    AnchorMin = min;
    AnchorMax = max;
    MarkStale();
}

void RectTransform::SetPivot(Vec2 pivot) {
    Pivot = pivot;
    MarkStale();
}

void RectTransform::SetOffsets(Vec2 min, Vec2 max) {
    // Comes first, or the next Refresh would add a pending outside move to the new offsets.
    AdoptOutsideMove();
    OffsetMin = min;
    OffsetMax = max;
    MarkStale();
}

void RectTransform::MarkStale() {
    // The parent's layout group sizes and places its children by their rectangles.
    object().MarkLayoutStale();
    if (Object* parent = object().parent()) {
        parent->MarkLayoutStale();
    }
}

void RectTransform::WorldCorners(Vec2 out[4]) const {
    const Affine world = object().WorldMatrix();
    out[0] = world.Apply({rect_.x, rect_.y});
    out[1] = world.Apply({rect_.x + rect_.w, rect_.y});
    out[2] = world.Apply({rect_.x + rect_.w, rect_.y + rect_.h});
    out[3] = world.Apply({rect_.x, rect_.y + rect_.h});
}

bool RectTransform::ContainsWorldPoint(Vec2 canvasPoint) const {
    return rect_.Contains(object().WorldMatrix().Inverse().Apply(canvasPoint));
}

void RectTransform::AdoptOutsideMove() {
    // Before the first Refresh there is no written position to measure a move from.
    if (!computed_ || object().transformVersion() == seenVersion_) {
        return;
    }
    const Vec2 now = object().localPosition().xy();
    const Vec2 moved = now - writtenPosition_;
    OffsetMin = OffsetMin + moved;
    OffsetMax = OffsetMax + moved;
    // Both offsets shift alike, so the size holds and the object already stands there; the move
    // alone must not make Refresh recompute.
    last_.offsetMin = OffsetMin;
    last_.offsetMax = OffsetMax;
    writtenPosition_ = now;
    seenVersion_ = object().transformVersion();
    if (!(moved == Vec2{})) {
        MarkStale();  // a group above takes its child back to its place
    }
}

bool RectTransform::Refresh(const Rect& parentRect) {
    ++refreshCount_;
    // Must precede the snapshot below, which takes in the adopted offsets.
    AdoptOutsideMove();
    const Inputs inputs{AnchorMin, AnchorMax, Pivot, OffsetMin, OffsetMax, parentRect};
    if (computed_ && inputs == last_) {
        return false;
    }
    last_ = inputs;
    computed_ = true;
    ++computeCount_;
    // With a parent of {0, 0, 200, 100} and the default fields, both box corners are (100, 50),
    // min is (50, 0), max is (150, 100), the pivot point is (100, 50) and rect_ becomes {-50, -50,
    // 100, 100}.
    const Vec2 boxMin{parentRect.x + AnchorMin.x * parentRect.w,
                      parentRect.y + AnchorMin.y * parentRect.h};
    const Vec2 boxMax{parentRect.x + AnchorMax.x * parentRect.w,
                      parentRect.y + AnchorMax.y * parentRect.h};
    const Vec2 min = boxMin + OffsetMin;
    const Vec2 max = boxMax + OffsetMax;
    const Vec2 size = max - min;
    const Vec2 pivotPoint{min.x + Pivot.x * size.x, min.y + Pivot.y * size.y};
    const Rect before = rect_;
    rect_ = {-Pivot.x * size.x, -Pivot.y * size.y, size.x, size.y};
    const Vec3 position = object().localPosition();
    const bool moved = position.x != pivotPoint.x || position.y != pivotPoint.y;
    if (moved) {
        object().SetLaidOutPosition({pivotPoint.x, pivotPoint.y, position.z});
    }
    writtenPosition_ = pivotPoint;
    // Read after the position is set, so the layout's own write is not taken for an outside move.
    seenVersion_ = object().transformVersion();
    return moved || !(before == rect_);
}

bool RectTransform::RefreshAsRoot(Vec2 canvasSize) {
    AnchorMin = {0, 0};
    AnchorMax = {0, 0};
    Pivot = {0, 0};
    OffsetMin = {0, 0};
    OffsetMax = canvasSize;
    // With an empty parent the anchors add nothing, so the offsets alone give the size.
    return Refresh({0, 0, 0, 0});
}

}  // namespace platform
