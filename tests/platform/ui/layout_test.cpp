/*
 * Builds small trees of rectangles in code, runs frames so that the layout is worked out, and
 * compares sizes and positions with figures done by hand. Anchors, offsets and pivots come first,
 * then the layout groups, then how a canvas scales to its screen. Offsets and positions are in
 * canvas units with y up, and screen sizes are in pixels. A change to a rectangle shows in its
 * size only after a frame, so the tests run one between changing and reading; the scale factor
 * tests call a plain function and need no tree.
 */
#include <gtest/gtest.h>

#include "platform/render/picture.h"
#include "platform/render/surface.h"
#include "platform/ui/canvas.h"
#include "platform/ui/horizontal_layout_group.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/toolkit_fixture.h"
#include "platform/ui/vertical_layout_group.h"

namespace platform {
namespace {

using testing::Toolkit;

// A canvas and one child rectangle under it: what most cases need.
struct LaidOut : Toolkit {
    // The canvas of this tree measures 1080 x 1920 units, which the expected numbers below rely
    // on, with (540, 960) as its centre.
    LaidOut() {
        canvasObject = runtime.CreateObject("Canvas");
        canvasObject->AddComponent<RectTransform>();
        canvas = canvasObject->AddComponent<Canvas>();
    }
    // A null parent means the canvas. Tests that go on to set only offsets count on a new
    // rectangle being anchored, and having its pivot, at the centre.
    RectTransform* Add(const char* name, Object* parent = nullptr) {
        Object* o = runtime.CreateObject(name, parent ? parent : canvasObject);
        return o->AddComponent<RectTransform>();
    }
    Object* canvasObject;
    Canvas* canvas;
};

struct AnchorCase {
    const char* what;
    // The offsets are measured from the two anchor points. For the stretched case the corners are
    // (0 + 20, 0 + 30) and (1080 - 40, 1920 - 50), which leaves 1020 x 1840. For the top band both
    // heights count down from 1920, so it spans 1620 to 1800.
    Vec2 anchorMin, anchorMax, pivot, offsetMin, offsetMax;
    Rect expectedInParent;  // lower-left corner and size in the canvas
};

TEST(RectTransformTest, AnchorsOffsetsAndPivotPlaceTheRectangle) {
    const AnchorCase cases[] = {
        {"centred box",
         {0.5f, 0.5f},
         {0.5f, 0.5f},
         {0.5f, 0.5f},
         {-100, -50},
         {100, 50},
         {440, 910, 200, 100}},
        {"stretched with margins",
         {0, 0},
         {1, 1},
         {0.5f, 0.5f},
         {20, 30},
         {-40, -50},
         {20, 30, 1020, 1840}},
        {"top band lowered by a banner",
         {0, 1},
         {1, 1},
         {0.5f, 1},
         {0, -300},
         {0, -120},
         {0, 1620, 1080, 180}},
        {"corner pivot", {1, 0}, {1, 0}, {1, 0}, {-300, 0}, {0, 200}, {780, 0, 300, 200}},
        {"half-width column", {0, 0}, {0.5f, 1}, {0, 0}, {0, 0}, {0, 0}, {0, 0, 540, 1920}},
    };
    for (const AnchorCase& c : cases) {
        SCOPED_TRACE(c.what);
        LaidOut ui;
        RectTransform* rt = ui.Add("Box");
        rt->SetAnchors(c.anchorMin, c.anchorMax);
        rt->SetPivot(c.pivot);
        rt->SetOffsets(c.offsetMin, c.offsetMax);
        ui.Frames(1);
        const Vec2 position = rt->object().localPosition().xy();
        EXPECT_FLOAT_EQ(rt->size().x, c.expectedInParent.w);
        EXPECT_FLOAT_EQ(rt->size().y, c.expectedInParent.h);
        // The object sits at the pivot; the rectangle spans around it.
        EXPECT_FLOAT_EQ(position.x + rt->rect().x, c.expectedInParent.x);
        EXPECT_FLOAT_EQ(position.y + rt->rect().y, c.expectedInParent.y);
        // For the corner pivot this is 780 + 1 * 300 = 1080: the object sits on the right edge of
        // the canvas and its rectangle extends to the left of it.
        EXPECT_FLOAT_EQ(position.x, c.expectedInParent.x + c.pivot.x * c.expectedInParent.w);
    }
}

TEST(RectTransformTest, WorldRectangleFollowsTheParentsScaleAndRotation) {
    LaidOut ui;
    RectTransform* panel = ui.Add("Panel");
    panel->SetOffsets({-200, -200}, {200, 200});
    RectTransform* child = ui.Add("Child", &panel->object());
    // Both anchors are the panel's upper-right corner, so the child is a 50 x 50 square tucked
    // inside that corner.
    child->SetAnchors({1, 1}, {1, 1});
    child->SetOffsets({-50, -50}, {0, 0});
    ui.Frames(1);
    // No frame runs after this, so the corners read below must come from the current scale and
    // rotation, not from what the last layout saw.
    panel->object().SetLocalScale({2, 2, 1});
    panel->object().SetLocalRotation(90);
    Vec2 corners[4];
    child->WorldCorners(corners);
    // The child's upper-right corner is the panel's, 200 units right and up of its centre:
    // doubled and turned a quarter, it lands 400 left and 400 up of (540, 960).
    EXPECT_NEAR(corners[2].x, 540 - 400, 1e-3);
    EXPECT_NEAR(corners[2].y, 960 + 400, 1e-3);
    // The child covers 150 to 200 on both of the panel's axes. Doubled and turned, that is 300 to
    // 400 left and 300 to 400 up, so this point is its middle. The next one is where the middle
    // would be without the turn.
    EXPECT_TRUE(child->ContainsWorldPoint({540 - 350, 960 + 350}));
    EXPECT_FALSE(child->ContainsWorldPoint({540 + 350, 960 + 350}));
}

TEST(RectTransformTest, MovingTheObjectMovesTheOffsetsAndLayoutKeepsIt) {
    LaidOut ui;
    RectTransform* rt = ui.Add("Tile");
    rt->SetOffsets({-50, -50}, {50, 50});
    ui.Frames(1);
    rt->object().SetLocalPosition({600, 1000, 0});  // as a tween or a game's code would
    // Runs the layout again after the move, which would put the tile back at (540, 960) if its
    // offsets had not followed.
    ui.Frames(2);
    EXPECT_EQ(rt->object().localPosition().xy(), (Vec2{600, 1000}));
    // The centre went from (540, 960) to (600, 1000), so (60, 40) is added to both offsets: -50
    // becomes 10 and -10, 50 becomes 110 and 90. Shifting both alike keeps the size.
    EXPECT_EQ(rt->OffsetMin, (Vec2{10, -10}));
    EXPECT_EQ(rt->OffsetMax, (Vec2{110, 90}));
    EXPECT_FLOAT_EQ(rt->size().x, 100);
}

TEST(RectTransformTest, CleanLayoutIsNotRecomputedAndAParentResizeIs) {
    LaidOut ui;
    RectTransform* panel = ui.Add("Panel");
    RectTransform* child = ui.Add("Child", &panel->object());
    child->SetAnchors({0, 0}, {1, 1});
    child->SetOffsets({10, 10}, {-10, -10});
    ui.Frames(3);
    // Taken after the first frames have settled the layout, so that later differences come only
    // from what the test does.
    const uint64_t before = child->computeCount();
    ui.Frames(5);
    EXPECT_EQ(child->computeCount(), before);
    panel->SetOffsets({-300, -100}, {300, 100});
    ui.Frames(1);
    // Only the panel was changed, yet the stretched child must follow, and exactly once. The panel
    // is now 600 x 200, and margins of 10 on each side leave 580 x 180.
    EXPECT_EQ(child->computeCount(), before + 1);
    EXPECT_FLOAT_EQ(child->size().x, 580);
    EXPECT_FLOAT_EQ(child->size().y, 180);
}

TEST(LayoutGroupTest, HorizontalGroupSizesARowOfCardSlots) {
    LaidOut ui;
    RectTransform* row = ui.Add("Row");
    row->SetOffsets({-500, -150}, {500, 150});
    auto* group = row->object().AddComponent<HorizontalLayoutGroup>();
    // The first two values are taken off the width and the last two off the height.
    group->Padding = {20, 20, 10, 10};
    group->Spacing = 20;
    // With both flags set the group decides the size of the slots, so none is given to them below.
    group->ChildControlWidth = true;
    group->ChildControlHeight = true;
    std::vector<RectTransform*> slots;
    for (const char* name : {"A", "B", "C", "D"}) {
        slots.push_back(ui.Add(name, &row->object()));
    }
    // If it were counted as a fifth slot, each would be (1000 - 40 - 80) / 5 = 176 wide instead of
    // 225.
    ui.Add("Hidden", &row->object())->object().SetActive(false);  // takes no room
    ui.Frames(1);
    // (1000 - 2 * 20 - 3 * 20) / 4 = 225 wide, 300 - 2 * 10 tall.
    for (size_t i = 0; i < slots.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_FLOAT_EQ(slots[i]->size().x, 225);
        EXPECT_FLOAT_EQ(slots[i]->size().y, 280);
        const float left = slots[i]->object().localPosition().x + slots[i]->rect().x;
        // Positions are relative to the row's centre, and the step is a width plus a gap, 225 +
        // 20. The left edges are -480, -235, 10 and 255, so the last slot ends at 480, just inside
        // the right padding.
        EXPECT_FLOAT_EQ(left, -500 + 20 + static_cast<float>(i) * 245);
    }
}

TEST(LayoutGroupTest, VerticalGroupAlignsChildrenItDoesNotSize) {
    LaidOut ui;
    RectTransform* column = ui.Add("Column");
    column->SetOffsets({-200, -300}, {200, 300});
    auto* group = column->object().AddComponent<VerticalLayoutGroup>();
    // The third value is the space at the top, the only side padded here.
    group->Padding = {0, 0, 50, 0};
    group->Spacing = 10;
    group->ChildAlignment = "UpperRight";
    RectTransform* a = ui.Add("A", &column->object());
    // Only the size matters in these offsets, as the group chooses the place. It leaves the size
    // alone because the control flags are not set.
    a->SetOffsets({0, 0}, {100, 40});
    RectTransform* b = ui.Add("B", &column->object());
    b->SetOffsets({0, 0}, {200, 60});
    ui.Frames(1);
    EXPECT_EQ(a->size(), (Vec2{100, 40}));
    // The object's position is its pivot, so adding the rectangle's lower edge and height gives
    // the top edge in the column's space, whose origin is its centre.
    auto top = [](RectTransform* r) {
        return r->object().localPosition().y + r->rect().y + r->rect().h;
    };
    auto right = [](RectTransform* r) {
        return r->object().localPosition().x + r->rect().x + r->rect().w;
    };
    EXPECT_FLOAT_EQ(top(a), 300 - 50);
    // The first child takes 40 from 250 and the gap another 10, so the second starts at 200. The
    // right edges agree although the widths are 100 and 200.
    EXPECT_FLOAT_EQ(top(b), 300 - 50 - 40 - 10);
    EXPECT_FLOAT_EQ(right(a), 200);
    EXPECT_FLOAT_EQ(right(b), 200);
}

TEST(CanvasTest, ScaleFactorMatchesWidthHeightOrABlend) {
    struct Case {
        Vec2 screen;
        // 0 follows the width, 1 the height. At 0.5 a screen with ratios 2 and 0.5 gives 1, as
        // their logarithms cancel; a plain average would give 1.25.
        float match;
        float expected;
    } const cases[] = {
        {{1080, 1920}, 0, 1},
        {{540, 960}, 0, 0.5f},
        {{540, 960}, 1, 0.5f},
        {{1440, 2560}, 0, 4.0f / 3},
        {{1080, 1080}, 0, 1},
        {{1080, 1080}, 1, 0.5625f},
        // Twice as wide and half as tall: the log-space middle keeps the reference scale.
        {{2160, 960}, 0.5f, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message()
                     << c.screen.x << "x" << c.screen.y << " match " << c.match);
        EXPECT_NEAR(Canvas::ScaleFactor(c.screen, {1080, 1920}, c.match), c.expected, 1e-5);
    }
}

TEST(CanvasTest, ExpandFitsTheReferenceInsideAndShrinkCoversTheScreen) {
    struct Case {
        Vec2 screen;
        // Expand takes the smaller of the width and height ratios and Shrink the larger. For 1536
        // x 2048 these are about 1.422 and 1.067, so Expand gives 1.067 and Shrink 1.422.
        const char* mode;
        float expected;
    } const cases[] = {
        {{1080, 1920}, "Expand", 1},
        {{720, 1280}, "Expand", 2.0f / 3},
        // A tall phone keeps the width at 1080 units, a tablet the height at 1920.
        {{1080, 2400}, "Expand", 1},
        {{1440, 3200}, "Expand", 4.0f / 3},
        {{1536, 2048}, "Expand", 2048.0f / 1920},
        {{1200, 1920}, "Expand", 1},
        {{1080, 2400}, "Shrink", 1.25f},
        {{1536, 2048}, "Shrink", 1536.0f / 1080},
        // An unknown word keeps the width-or-height blend (here the width).
        {{1080, 2400}, "Sideways", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.screen.x << "x" << c.screen.y << " " << c.mode);
        EXPECT_NEAR(Canvas::ScaleFactor(c.screen, {1080, 1920}, c.mode, 0), c.expected, 1e-5);
    }
}

TEST(CanvasTest, ResizedHeadlessScreenIsFilledByAnExpandingCanvas) {
    // No bands: a full-screen picture reaches every corner of each shape.
    Toolkit ui(true);
    Object* o = ui.runtime.CreateObject("Canvas");
    auto* rt = o->AddComponent<RectTransform>();
    o->AddComponent<Canvas>()->ScreenMatchMode = "Expand";
    Object* fill = ui.runtime.CreateObject("Fill", o);
    auto* fillRect = fill->AddComponent<RectTransform>();
    fillRect->AnchorMin = {0, 0};
    fillRect->AnchorMax = {1, 1};
    fill->AddComponent<Image>()->Color = {1, 0, 0, 1};
    struct Case {
        int w, h;
        // The screen divided by the scale factor: 1536 x 2048 at 2048 / 1920 is 1440 x 1920, and
        // 720 x 1280 at 2 / 3 is 1080 x 1920.
        Vec2 canvas;
    } const cases[] = {
        {1080, 2400, {1080, 2400}}, {1536, 2048, {1440, 1920}}, {720, 1280, {1080, 1920}}};
    // One tree goes through all the sizes, so each case also checks that nothing is left over from
    // the size before.
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.w << "x" << c.h);
        ASSERT_TRUE(ui.driver.ResizeScreen(c.w, c.h));
        // Has to be asked for before the frame runs, as the picture is collected after it.
        ui.driver.RequestScreenshot();
        ui.Frames(1);
        SurfacePtr shot = ui.driver.TakeScreenshot();
        ASSERT_NE(shot, nullptr);
        EXPECT_EQ(shot->w, c.w);
        EXPECT_EQ(shot->h, c.h);
        EXPECT_NEAR(rt->size().x, c.canvas.x, 0.01f);
        EXPECT_NEAR(rt->size().y, c.canvas.y, 0.01f);
        const auto* px = static_cast<const Uint8*>(shot->pixels);
        for (const auto& [x, y] :
             {std::pair{0, 0}, {c.w - 1, 0}, {0, c.h - 1}, {c.w - 1, c.h - 1}}) {
            // Three bytes to a pixel. Rows are stepped by the pitch, since a row may be padded
            // beyond its width.
            const Uint8* p = px + y * shot->pitch + x * 3;
            EXPECT_EQ(p[0], 255) << "red at " << x << "," << y;
            EXPECT_EQ(p[1], 0);
        }
    }
}

// A background picture of the reference's shape, on every shape of screen: Cover reaches every
// edge keeping the picture's shape (the overshoot cut off); PreserveAspect keeps the shape inside.
TEST(CanvasTest, ABackgroundCoversEveryShapeWithoutStretching) {
    Toolkit ui(true);
    Object* o = ui.runtime.CreateObject("Canvas");
    o->AddComponent<RectTransform>();
    o->AddComponent<Canvas>()->ScreenMatchMode = "Expand";
    Object* fill = ui.runtime.CreateObject("Fill", o);
    auto* fillRect = fill->AddComponent<RectTransform>();
    fillRect->AnchorMin = {0, 0};
    fillRect->AnchorMax = {1, 1};
    fillRect->OffsetMin = {0, 0};
    fillRect->OffsetMax = {0, 0};
    auto* image = fill->AddComponent<Image>();
    // Only the proportions of this tiny surface count: 9 to 16 is the shape of 1080 x 1920.
    const Picture picture("nine-by-sixteen", NewSurface(9, 16));
    image->Picture = &picture;
    struct Case {
        int w, h;
        bool cover;
        // On a 1080 x 2400 canvas, covering needs the full height, so the width is 2400 * 9 / 16 =
        // 1350, 270 units more than the canvas. A 1536 x 2048 screen has a 1440 x 1920 canvas,
        // where covering needs the full width and a height of 2560.
        Vec2 drawn;  // the size drawn, centred on the canvas, in canvas units
    } const cases[] = {
        {1080, 2400, true, {1350, 2400}},  {1536, 2048, true, {1440, 2560}},
        {1080, 1920, true, {1080, 1920}},  {1080, 2400, false, {1080, 1920}},
        {1536, 2048, false, {1080, 1920}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.w << "x" << c.h << (c.cover ? " cover" : " fit"));
        // Both flags are set for every case because the image is reused, and exactly one of them
        // is on at a time.
        image->Cover = c.cover;
        image->PreserveAspect = !c.cover;
        ASSERT_TRUE(ui.driver.ResizeScreen(c.w, c.h));
        ui.Frames(1);
        const Rect drawn = image->DrawnRect();
        EXPECT_NEAR(drawn.w, c.drawn.x, 0.01f);
        EXPECT_NEAR(drawn.h, c.drawn.y, 0.01f);
        EXPECT_NEAR(drawn.centre().x, fillRect->rect().centre().x, 0.01f);
        EXPECT_NEAR(drawn.centre().y, fillRect->rect().centre().y, 0.01f);
    }
}

TEST(CanvasTest, RootCanvasCoversTheScreenInCanvasUnits) {
    // A wide screen without letterboxing, matching the width: the canvas gets taller.
    Toolkit ui(false, HALVORN_SOURCE_ASSETS, 720, 1600);
    Object* o = ui.runtime.CreateObject("Canvas");
    auto* rt = o->AddComponent<RectTransform>();
    o->AddComponent<Canvas>();
    ui.Frames(1);
    EXPECT_NEAR(rt->size().x, 1080, 1e-3);
    // The width sets the scale at 720 / 1080, so a pixel is 1.5 units and the canvas is 2400 units
    // tall.
    EXPECT_NEAR(rt->size().y, 1600 * 1.5f, 1e-3);
}

}  // namespace
}  // namespace platform
