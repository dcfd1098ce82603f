/*
 * Stacks an object's active children along one axis by writing their anchors and offsets. The
 * group's own rectangle must already be laid out, because the arithmetic starts from its current
 * size. One pass settles every child's size and their total, which alignment needs before the
 * first child can be placed; a second pass walks a cursor along the axis. The results are stored
 * on the children's RectTransforms and reach their rectangles at their next refresh.
 */
#include "platform/ui/layout_group.h"

#include <vector>

#include "platform/core/object.h"
#include "platform/ui/rect_transform.h"

namespace platform {

void Padding::Describe(RecordBuilder<platform::Padding>& r) {
    r.Field("Left", &Padding::Left);
    r.Field("Right", &Padding::Right);
    r.Field("Top", &Padding::Top);
    r.Field("Bottom", &Padding::Bottom);
}

void LayoutGroup::Describe(ClassBuilder<LayoutGroup>& c) {
    c.Field("Padding", &LayoutGroup::Padding);
    c.Field("Spacing", &LayoutGroup::Spacing);
    c.Field("ChildAlignment", &LayoutGroup::ChildAlignment);
    c.Field("ChildControlWidth", &LayoutGroup::ChildControlWidth);
    c.Field("ChildControlHeight", &LayoutGroup::ChildControlHeight);
}

namespace {

// A child's own size: what its offsets span when its anchors meet, else its laid-out size.
Vec2 OwnSize(const RectTransform& child) {
    // With stretched anchors the offsets are only insets, so the laid-out size is used. Once the
    // group has pinned both anchors to one corner, the offsets carry that size in later calls.
    if (child.AnchorMin == child.AnchorMax) {
        return child.OffsetMax - child.OffsetMin;
    }
    return child.size();
}

}  // namespace

void LayoutGroup::Arrange(const RectTransform& self) {
    std::vector<RectTransform*>& children = children_;
    children.clear();
    for (size_t i = 0; i < object().childCount(); ++i) {
        Object* child = object().child(i);
        if (child->activeSelf()) {
            if (auto* rt = child->GetComponent<RectTransform>()) {
                children.push_back(rt);
            }
        }
    }
    if (children.empty()) {
        return;
    }
    const Rect r = self.rect();
    const float innerW = r.w - Padding.Left - Padding.Right;
    const float innerH = r.h - Padding.Top - Padding.Bottom;
    const Alignment align = Alignment::Parse(ChildAlignment);
    const bool h = horizontal();
    const float count = static_cast<float>(children.size());
    const float mainInner = h ? innerW : innerH;
    const bool controlMain = h ? ChildControlWidth : ChildControlHeight;
    const bool controlCross = h ? ChildControlHeight : ChildControlWidth;
    // Three children in 320 units with a spacing of 10 get (320 - 20) / 3 = 100 each. The total is
    // then 320 again, leaving alignment nothing to shift along this axis.
    const float share = (mainInner - Spacing * (count - 1)) / count;

    std::vector<Vec2>& sizes = sizes_;
    sizes.clear();
    float total = Spacing * (count - 1);
    for (RectTransform* child : children) {
        Vec2 size = OwnSize(*child);
        if (controlMain) {
            (h ? size.x : size.y) = share;
        }
        if (controlCross) {
            (h ? size.y : size.x) = h ? innerH : innerW;
        }
        total += h ? size.x : size.y;
        sizes.push_back(size);
    }
    // Positions relative to the group's lower-left corner, where the children's anchors go.
    float cursor = h ? Padding.Left + (innerW - total) * align.x
                     : r.h - Padding.Top - (innerH - total) * (1 - align.y);
    for (size_t i = 0; i < children.size(); ++i) {
        const Vec2 size = sizes[i];
        Vec2 min;
        if (h) {
            min = {cursor, Padding.Bottom + (innerH - size.y) * align.y};
            cursor += size.x + Spacing;
        } else {
            // Here the cursor is a top edge, so the height comes off before the lower-left corner
            // is taken: from 200, a child 50 high starts at 150.
            cursor -= size.y;
            min = {Padding.Left + (innerW - size.x) * align.x, cursor};
            cursor -= Spacing;
        }
        RectTransform& child = *children[i];
        if (child.AnchorMin != Vec2{0, 0} || child.AnchorMax != Vec2{0, 0}) {
            child.SetAnchors({0, 0}, {0, 0});
        }
        // Writes only on a difference, so a settled group leaves its children's layout inputs
        // unchanged.
        if (child.OffsetMin != min || child.OffsetMax != min + size) {
            child.SetOffsets(min, min + size);
        }
    }
}

}  // namespace platform
