// The grid group: cells row by row from a corner, the block aligned in the padded rectangle, and
// a height that follows its rows when a group above stacks it.

#include <gtest/gtest.h>

#include <vector>

#include "platform/ui/canvas.h"
#include "platform/ui/grid_layout_group.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/toolkit_fixture.h"
#include "platform/ui/vertical_layout_group.h"

namespace platform {
namespace {

using testing::Toolkit;

struct Grid : Toolkit {
    Grid() {
        canvasObject = runtime.CreateObject("Canvas");
        canvasObject->AddComponent<RectTransform>();
        canvasObject->AddComponent<Canvas>();
    }
    RectTransform* Add(const char* name, Object* parent) {
        return runtime.CreateObject(name, parent)->AddComponent<RectTransform>();
    }
    // A 600 x 800 group centred on the canvas, cells of 100 x 50 with spacing 8 and 6.
    GridLayoutGroup* MakeGroup(Object* parent = nullptr) {
        RectTransform* rt = Add("Grid", parent != nullptr ? parent : canvasObject);
        rt->SetOffsets({-300, -400}, {300, 400});
        auto* grid = rt->object().AddComponent<GridLayoutGroup>();
        grid->Padding = {10, 20, 30, 40};
        grid->CellSize = {100, 50};
        grid->Spacing = {8, 6};
        grid->ConstraintCount = 2;
        return grid;
    }
    // A child's lower-left corner, from the group's lower-left corner.
    static Vec2 Corner(const RectTransform* child) {
        const RectTransform* group = child->object().parent()->GetComponent<RectTransform>();
        return child->object().localPosition().xy() + child->rect().min() - group->rect().min();
    }
    Object* canvasObject;
};

TEST(GridLayoutGroupTest, FillsRowsLeftToRightFromTheUpperLeftSkippingHiddenChildren) {
    Grid ui;
    GridLayoutGroup* grid = ui.MakeGroup();
    std::vector<RectTransform*> cells;
    for (const char* name : {"A", "B", "C", "D", "E"}) {
        cells.push_back(ui.Add(name, &grid->object()));
        if (cells.size() == 2) {
            ui.Add("Hidden", &grid->object())->object().SetActive(false);  // takes no cell
        }
    }
    ui.Frames(1);
    // Columns at 10 and 10 + 108; rows from 800 - 30 down, 56 apart.
    const Vec2 expected[] = {{10, 720}, {118, 720}, {10, 664}, {118, 664}, {10, 608}};
    for (size_t i = 0; i < cells.size(); ++i) {
        SCOPED_TRACE(cells[i]->object().name());
        EXPECT_EQ(Grid::Corner(cells[i]), expected[i]);
        EXPECT_EQ(cells[i]->size(), (Vec2{100, 50}));
    }
}

TEST(GridLayoutGroupTest, AlignmentAndStartCornerPlaceTheBlock) {
    struct Case {
        const char* alignment;
        const char* corner;
        Vec2 first, second, third;  // three children: two rows, the second one half full
    } const cases[] = {
        {"UpperLeft", "UpperLeft", {10, 720}, {118, 720}, {10, 664}},
        // Inner 570 x 730, block 208 x 106: centred, it starts 181 in and 312 down.
        {"MiddleCenter", "UpperLeft", {191, 408}, {299, 408}, {191, 352}},
        {"LowerRight", "UpperLeft", {372, 96}, {480, 96}, {372, 40}},
        {"UpperLeft", "UpperRight", {118, 720}, {10, 720}, {118, 664}},
        {"UpperLeft", "LowerLeft", {10, 664}, {118, 664}, {10, 720}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.alignment) + " from " + c.corner);
        Grid ui;
        GridLayoutGroup* grid = ui.MakeGroup();
        grid->ChildAlignment = c.alignment;
        grid->StartCorner = c.corner;
        RectTransform* a = ui.Add("A", &grid->object());
        RectTransform* b = ui.Add("B", &grid->object());
        RectTransform* c3 = ui.Add("C", &grid->object());
        ui.Frames(1);
        EXPECT_EQ(Grid::Corner(a), c.first);
        EXPECT_EQ(Grid::Corner(b), c.second);
        EXPECT_EQ(Grid::Corner(c3), c.third);
    }
}

// Cells of a set shape pick their own size and columns: on a taller rectangle the same six
// children get fewer columns and bigger cells, the gaps stay as they were, and a count no wider
// row divides (six in four columns) is never picked.
TEST(GridLayoutGroupTest, CellsOfASetShapeGrowWithTheRectangle) {
    struct Case {
        float height;
        int columns;
        float cellWidth;
    } const cases[] = {
        // 600 wide: three columns of (600 - 20) / 3; two rows would allow 197.5.
        {800, 3, 580.0f / 3},
        // Twice as tall: two columns, as wide as three rows of (1600 - 20) / 3 tall allow.
        {1600, 2, 1580.0f / 3 / 2},
        // Wide and low: six in one row, 90 wide of (600 - 50) / 6 = 91.67 allowed.
        {180, 6, 90},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.height);
        Grid ui;
        GridLayoutGroup* grid = ui.MakeGroup();
        grid->object().GetComponent<RectTransform>()->SetOffsets({-300, -c.height / 2},
                                                                 {300, c.height / 2});
        grid->Padding = {};
        grid->Spacing = {10, 10};
        grid->CellAspect = 0.5f;
        grid->ChildAlignment = "MiddleCenter";
        std::vector<RectTransform*> cells;
        for (int i = 0; i < 6; ++i) {
            cells.push_back(ui.Add("Card", &grid->object()));
        }
        ui.Frames(1);
        EXPECT_EQ(grid->ConstraintCount, c.columns);
        const float w = c.cellWidth;
        EXPECT_NEAR(cells[0]->size().x, w, 0.01f);
        EXPECT_NEAR(cells[0]->size().y, 2 * w, 0.01f);
        const Vec2 first = Grid::Corner(cells[0]);
        const Vec2 next = Grid::Corner(cells[1]);
        const Vec2 below = Grid::Corner(cells[static_cast<size_t>(c.columns) % 6]);
        EXPECT_NEAR(next.x - first.x, w + 10, 0.01f) << "the gap across stays 10";
        if (c.columns < 6) {
            EXPECT_NEAR(first.y - below.y, 2 * w + 10, 0.01f) << "the gap down stays 10";
        }
        // The block is centred: as much room left as right, above as below.
        const float rows = 6.0f / static_cast<float>(c.columns);
        const float blockW = w * static_cast<float>(c.columns) + 10 * (c.columns - 1);
        const float blockH = 2 * w * rows + 10 * (rows - 1);
        EXPECT_NEAR(first.x, (600 - blockW) / 2, 0.01f);
        EXPECT_NEAR(first.y + 2 * w, c.height - (c.height - blockH) / 2, 0.01f);
    }
}

// A grid that fits its height, stacked in a column above a footer: a copy placed at run time is
// laid out in the next frame, and the grid's new row moves the footer in that same frame.
TEST(GridLayoutGroupTest, ACopyPlacedAtRunTimeIsLaidOutAndAFittedGridPushesWhatFollows) {
    Grid ui;
    RectTransform* column = ui.Add("Column", ui.canvasObject);
    column->SetOffsets({-400, -900}, {400, 900});
    column->object().AddComponent<VerticalLayoutGroup>()->Spacing = 10;
    GridLayoutGroup* grid = ui.MakeGroup(&column->object());
    grid->FitHeight = true;
    RectTransform* footer = ui.Add("Footer", &column->object());
    footer->SetOffsets({0, 0}, {800, 100});
    RectTransform* first = ui.Add("Entry", &grid->object());
    ui.Add("Entry", &grid->object());
    ui.Frames(1);
    const RectTransform* gridRect = grid->object().GetComponent<RectTransform>();
    auto top = [](const RectTransform* r) {
        return r->object().localPosition().y + r->rect().y + r->rect().h;
    };
    // One row: padding 30 + 40 and a cell of 50.
    EXPECT_FLOAT_EQ(gridRect->size().y, 120);
    EXPECT_FLOAT_EQ(top(footer), 900 - 120 - 10);

    RectTransform* copy =
        ui.runtime.Instantiate(first->object(), &grid->object())->GetComponent<RectTransform>();
    ui.Frames(1);
    EXPECT_EQ(Grid::Corner(copy), (Vec2{10, 40}));
    EXPECT_FLOAT_EQ(gridRect->size().y, 120 + 56);
    EXPECT_FLOAT_EQ(top(footer), 900 - 176 - 10);
    EXPECT_FLOAT_EQ(top(gridRect), 900) << "the column keeps the grid at its top";
}

}  // namespace
}  // namespace platform
