/*
 * Lays out an object's active children as a block of equal cells. FitOwnHeight comes first, while
 * the parent lays out, and sizes the group from the current CellSize and ConstraintCount; Arrange
 * then places the children in the resulting rectangle. When CellAspect is set, Arrange also picks
 * those two values, which is after the height was fitted, so a changed pick asks the parent for
 * another layout. Both steps gather the children through the same reused vector.
 */
#include "platform/ui/grid_layout_group.h"

#include <algorithm>
#include <vector>

#include "platform/core/object.h"
#include "platform/ui/rect_transform.h"

namespace platform {

void GridLayoutGroup::Describe(ClassBuilder<GridLayoutGroup>& c) {
    c.Field("Padding", &GridLayoutGroup::Padding);
    c.Field("CellSize", &GridLayoutGroup::CellSize);
    c.Field("Spacing", &GridLayoutGroup::Spacing);
    c.Field("StartCorner", &GridLayoutGroup::StartCorner);
    c.Field("ChildAlignment", &GridLayoutGroup::ChildAlignment);
    c.Field("ConstraintCount", &GridLayoutGroup::ConstraintCount);
    c.Field("FitHeight", &GridLayoutGroup::FitHeight);
    c.Field("CellAspect", &GridLayoutGroup::CellAspect);
}

namespace {

// Rounds up, so a short last row counts: 7 children in 3 columns give (7 + 2) / 3 = 3 rows, and
// none give 0. Columns() keeps the divisor at 1 or more.
size_t RowsFor(size_t count, int columns) {
    return (count + static_cast<size_t>(columns) - 1) / static_cast<size_t>(columns);
}

}  // namespace

const std::vector<RectTransform*>& GridLayoutGroup::ShownChildren() const {
    // Each call refills the one vector, so a reference from an earlier call shows the new
    // contents.
    shown_.clear();
    for (size_t i = 0; i < object().childCount(); ++i) {
        Object* child = object().child(i);
        if (child->activeSelf()) {
            if (auto* rt = child->GetComponent<RectTransform>()) {
                shown_.push_back(rt);
            }
        }
    }
    return shown_;
}

size_t GridLayoutGroup::ShownChildCount() const {
    return ShownChildren().size();
}

float GridLayoutGroup::RowsHeight() const {
    const size_t rows = RowsFor(ShownChildCount(), Columns());
    float height = Padding.Top + Padding.Bottom;
    // There is one gap fewer than rows, so an empty group must skip this or it would lose a
    // Spacing. Three rows of 100 with gaps of 10 add 320.
    if (rows > 0) {
        const float n = static_cast<float>(rows);
        height += CellSize.y * n + Spacing.y * (n - 1);
    }
    return height;
}

void GridLayoutGroup::FitOwnHeight(RectTransform& self, const Rect& parentRect) {
    if (!FitHeight) {
        return;
    }
    const float anchored = (self.AnchorMax.y - self.AnchorMin.y) * parentRect.h;
    const float now = anchored + self.OffsetMax.y - self.OffsetMin.y;
    // Negative when rows have gone, which shrinks the group. With a grow of 60 and a pivot height
    // of 0.25, the lower edge moves down 15 and the upper edge up 45.
    const float grow = RowsHeight() - now;
    if (grow == 0) {
        return;
    }
    // Grown around the pivot: a group pinned at its top edge grows downward.
    self.SetOffsets({self.OffsetMin.x, self.OffsetMin.y - grow * self.Pivot.y},
                    {self.OffsetMax.x, self.OffsetMax.y + grow * (1 - self.Pivot.y)});
}

// Needs a count of at least 1, which Arrange ensures. Six square cells without spacing in 300 x
// 200 get a width of 33.3 in 1 column, 66.7 in 2, 100 in 3 and 50 in 6, so 3 columns win.
void GridLayoutGroup::PickCells(size_t count, float innerW, float innerH) {
    float bestWidth = -1;
    for (size_t columns = 1; columns <= count; ++columns) {
        if (count % columns != 0) {
            continue;  // a short last row would leave a hole in the block
        }
        const float c = static_cast<float>(columns);
        const float rows = static_cast<float>(count / columns);
        const float byWidth = (innerW - Spacing.x * (c - 1)) / c;
        // The height a row may take, turned into a width by the aspect, so both limits compare in
        // the same unit.
        const float byHeight = (innerH - Spacing.y * (rows - 1)) / rows * CellAspect;
        const float width = std::max(0.0f, std::min(byWidth, byHeight));
        // On a tie the smaller column count stays. Starting from -1 lets one column be taken even
        // when the room leaves a width of 0.
        if (width > bestWidth) {
            bestWidth = width;
            ConstraintCount = static_cast<int>(columns);
        }
    }
    CellSize = {bestWidth, bestWidth / CellAspect};
}

void GridLayoutGroup::Arrange(const RectTransform& self) {
    const std::vector<RectTransform*>& children = ShownChildren();
    if (children.empty()) {
        return;
    }
    const size_t count = children.size();
    if (CellAspect > 0) {
        const Rect own = self.rect();
        const Vec2 cellBefore = CellSize;
        const int columnsBefore = ConstraintCount;
        PickCells(count, own.w - Padding.Left - Padding.Right,
                  own.h - Padding.Top - Padding.Bottom);
        if (FitHeight && (CellSize != cellBefore || ConstraintCount != columnsBefore)) {
            // Other rows: the parent fits this group's height to them in the next layout.
            if (Object* parent = object().parent()) {
                parent->MarkLayoutStale();
            }
        }
    }
    // Capped at the children there are, so 2 children in a 5-column grid are aligned as a block
    // two cells wide.
    const size_t columns = std::min(count, static_cast<size_t>(Columns()));
    const size_t rows = RowsFor(count, Columns());
    const Vec2 step{CellSize.x + Spacing.x, CellSize.y + Spacing.y};
    const float blockW =
        CellSize.x * static_cast<float>(columns) + Spacing.x * static_cast<float>(columns - 1);
    const float blockH =
        CellSize.y * static_cast<float>(rows) + Spacing.y * static_cast<float>(rows - 1);

    const Rect r = self.rect();
    const float innerW = r.w - Padding.Left - Padding.Right;
    const float innerH = r.h - Padding.Top - Padding.Bottom;
    const Alignment align = Alignment::Parse(ChildAlignment);
    // The block's upper-left corner, relative to the group's lower-left corner, where the
    // children's anchors go.
    const float left = Padding.Left + (innerW - blockW) * align.x;
    // Heights run upward from the lower edge. In a group 500 tall with padding of 20 at both ends,
    // a block of 300 aligned at 0.5 has 160 to spare and its top at 500 - 20 - 80 = 400.
    const float top = r.h - Padding.Top - (innerH - blockH) * (1 - align.y);
    const Alignment corner = Alignment::Parse(StartCorner);
    // A centred corner value of 0.5 counts as left and as top.
    const bool fromRight = corner.x > 0.5f;
    const bool fromBottom = corner.y < 0.5f;

    for (size_t i = 0; i < count; ++i) {
        size_t column = i % columns;
        size_t row = i / columns;
        // Mirroring the index keeps a short last row on the starting side: of 5 children in 3
        // columns from the right, the last two take columns 2 and 1, leaving column 0 empty.
        if (fromRight) {
            column = columns - 1 - column;
        }
        if (fromBottom) {
            row = rows - 1 - row;
        }
        const Vec2 min{left + step.x * static_cast<float>(column),
                       top - step.y * static_cast<float>(row) - CellSize.y};
        RectTransform& child = *children[i];
        // With both anchors on the group's lower-left corner, the offsets are simply the cell's
        // corners. Comparing first means a settled grid writes nothing to its children.
        if (child.AnchorMin != Vec2{0, 0} || child.AnchorMax != Vec2{0, 0}) {
            child.SetAnchors({0, 0}, {0, 0});
        }
        if (child.OffsetMin != min || child.OffsetMax != min + CellSize) {
            child.SetOffsets(min, min + CellSize);
        }
    }
}

}  // namespace platform
