#pragma once

#include <vector>

#include <string>

#include "platform/core/component.h"
#include "platform/core/reflection.h"
#include "platform/ui/layout_group.h"
#include "platform/ui/rect.h"

namespace platform {

class RectTransform;

// Places the shown children of its object in a grid of equal cells (CellSize, Spacing between
// them), ConstraintCount cells to a row. The first child takes the cell at StartCorner
// ("UpperLeft", "UpperRight", "LowerLeft", "LowerRight"); rows fill across from that side and
// follow one another away from it. The block of cells is aligned inside the padded rectangle by
// ChildAlignment. With FitHeight the group's own rectangle is made as tall as its rows and the
// padding, keeping its pivot in place, so a vertical group above can stack it; a group above
// that sizes its children's heights has the last word. Children without a RectTransform are
// left alone.
//
// With a CellAspect (width over height) above 0 the group picks the cells itself, so they use
// the room the rectangle gives: of the column counts that fill every row, the one that gives the
// biggest cells of that shape inside the padded rectangle, Spacing kept. CellSize and
// ConstraintCount then hold what was picked. A taller rectangle gets taller blocks of bigger
// cells, not wider gaps.
class GridLayoutGroup : public Component {
    PLATFORM_COMPONENT(GridLayoutGroup);

    platform::Padding Padding;
    Vec2 CellSize{100, 100};
    Vec2 Spacing{0, 0};
    std::string StartCorner = "UpperLeft";
    std::string ChildAlignment = "UpperLeft";
    int ConstraintCount = 2;  // cells in a row; below 1 counts as 1
    bool FitHeight = false;
    float CellAspect = 0;

    // The height of the shown rows with the padding: what FitHeight makes the rectangle.
    float RowsHeight() const;
    // With FitHeight, sets the group's own vertical offsets so that laid out in parentRect its
    // rectangle is RowsHeight() tall. Runs before the parent arranges its children, so the new
    // height counts in the same pass.
    void FitOwnHeight(RectTransform& self, const Rect& parentRect);
    // Sets the children's anchors and offsets inside the group's laid-out rectangle.
    void Arrange(const RectTransform& self);

  private:
    // Sets CellSize and ConstraintCount for CellAspect in a padded rectangle of this size.
    void PickCells(size_t count, float innerW, float innerH);
    int Columns() const { return ConstraintCount < 1 ? 1 : ConstraintCount; }
    size_t ShownChildCount() const;
    const std::vector<RectTransform*>& ShownChildren() const;

    mutable std::vector<RectTransform*> shown_;  // kept between frames: arranging allocates nothing
};

}  // namespace platform
