#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <functional>
#include <string>

#include "platform/core/binding.h"
#include "platform/demo/demo_components.h"
#include "platform/ui/button.h"
#include "platform/ui/scroll_rect.h"
#include "platform/ui/toolkit_fixture.h"

namespace platform {
namespace {

using testing::Toolkit;
using testsupport::TempFolder;

// A list screen as a game writes it: an opaque header and footer, between them a viewport
// 1500 units tall (220 to 1720 on a 1920-unit canvas) whose Content stacks rows 150 units tall,
// 20 units of padding above and below and 10 between: n rows are 30 + 160 n units tall. A row's
// left half is a label that takes taps; on its right sits a Claim button.
constexpr const char* kScene = R"({ "objects": [
  { "name": "Counter", "components": [ { "type": "DemoCounter" } ] },
  { "name": "Canvas",
    "components": [ { "type": "RectTransform" }, { "type": "Canvas", "ReferenceResolution": [1080, 1920] } ],
    "children": [
      { "name": "List",
        "components": [
          { "type": "RectTransform", "AnchorMin": [0, 0], "AnchorMax": [1, 1],
            "OffsetMin": [0, 220], "OffsetMax": [0, -200] },
          { "type": "Image", "Color": "#00000000" },
          { "type": "ScrollRect", "Content": "./Content", "FitContent": true } ],
        "children": [
          { "name": "Content",
            "components": [
              { "type": "RectTransform", "AnchorMin": [0, 1], "AnchorMax": [1, 1], "Pivot": [0.5, 1],
                "OffsetMin": [0, 0], "OffsetMax": [0, 0] },
              { "type": "VerticalLayoutGroup", "Padding": { "Top": 20, "Bottom": 20 }, "Spacing": 10,
                "ChildControlWidth": true } ] } ] },
      { "name": "Header",
        "components": [
          { "type": "RectTransform", "AnchorMin": [0, 1], "AnchorMax": [1, 1], "Pivot": [0.5, 1],
            "OffsetMin": [0, -200], "OffsetMax": [0, 0] },
          { "type": "Image", "Color": "#302a48" } ] },
      { "name": "Footer",
        "components": [
          { "type": "RectTransform", "AnchorMin": [0, 0], "AnchorMax": [1, 0], "Pivot": [0.5, 0],
            "OffsetMin": [0, 0], "OffsetMax": [0, 220] },
          { "type": "Image", "Color": "#302a48" } ] },
      { "name": "Row", "active": false,
        "components": [
          { "type": "RectTransform", "OffsetMin": [-500, -75], "OffsetMax": [500, 75] },
          { "type": "Image", "Color": "#ffffff", "RaycastTarget": false } ],
        "children": [
          { "name": "Label",
            "components": [
              { "type": "RectTransform", "AnchorMin": [0, 0], "AnchorMax": [0.5, 1],
                "OffsetMin": [0, 0], "OffsetMax": [0, 0] },
              { "type": "Image", "Color": "#ddddee" } ] },
          { "name": "Claim",
            "components": [
              { "type": "RectTransform", "AnchorMin": [1, 0.5], "AnchorMax": [1, 0.5],
                "OffsetMin": [-250, -50], "OffsetMax": [-50, 50] },
              { "type": "Image", "Color": "#44aa66" },
              { "type": "Button", "OnClick": [ { "target": "Counter", "operation": "Add", "argument": 1 } ] } ] } ] } ] } ] })";

constexpr float kViewTop = 1720;
constexpr float kViewBottom = 220;

float RowsHeight(int rows) {
    return 30.0f + 160.0f * static_cast<float>(rows);
}

// The files exist before the toolkit that reads them.
struct ListFiles {
    ListFiles() { files.Write("scenes/list.json", kScene); }
    TempFolder files;
};

struct List : ListFiles, Toolkit {
    explicit List(int rows, int width = 540, int height = 960)
        : Toolkit(false, files.path(), width, height) {
        std::string error;
        loaded = runtime.LoadSceneNow("list", &error);
        EXPECT_TRUE(loaded) << error;
        if (!loaded) {
            return;
        }
        scroll = runtime.FindObject("Canvas/List")->GetComponent<ScrollRect>();
        content = runtime.FindObject("Canvas/List/Content");
        counter = runtime.FindObject("Counter")->GetComponent<DemoCounter>();
        Rebuild(rows);
        Frames(1);
    }

    // Replaces the rows with fresh copies, the way a screen refills its list when it opens; row i's
    // Claim button adds i + 1.
    void Rebuild(int rows) {
        for (size_t i = 0; i < content->childCount(); ++i) {
            runtime.Destroy(content->child(i));
        }
        const Object& prototype = *runtime.FindObject("Canvas/Row");
        for (int i = 0; i < rows; ++i) {
            Object* row = runtime.Instantiate(prototype, content);
            row->SetName("Row" + std::to_string(i));
            row->SetActive(true);
            row->Find("Claim")->GetComponent<Button>()->OnClick[0].argument = i + 1;
        }
    }

    float scale() const { return static_cast<float>(driver.ui().viewport().w) / 1080.0f; }
    // A canvas point in output pixels, for injected touches.
    Vec2 Pixel(Vec2 canvas) const { return canvas * scale(); }
    // A point over the viewport's middle, on the bare part of a row or the gap between rows.
    Vec2 Middle() const { return Pixel({700, (kViewTop + kViewBottom) / 2}); }

    // Where the content's top and bottom edges are on the canvas, as laid out.
    float ContentTop() const { return Corners(*content)[2].y; }
    float ContentBottom() const { return Corners(*content)[0].y; }
    float TopOf(const char* path) const { return Corners(*content->Find(path))[2].y; }
    static std::array<Vec2, 4> Corners(const Object& o) {
        std::array<Vec2, 4> c;
        o.GetComponent<RectTransform>()->WorldCorners(c.data());
        return c;
    }

    // Presses at a pixel and moves the finger by `step` pixels in each of `frames` frames,
    // lifting it with the last step when `release`.
    void Drag(Vec2 from, Vec2 step, int frames, bool release = true) {
        driver.input().InjectTouchBegan(0, from);
        Frames(1);
        Vec2 at = from;
        for (int i = 0; i < frames; ++i) {
            at = at + step;
            driver.input().InjectTouchMoved(0, at);
            if (release && i == frames - 1) {
                driver.input().InjectTouchEnded(0, at);
            }
            Frames(1);
        }
    }

    // Runs frames until the content stops coasting (at most ten seconds).
    void Coast(float dt = 1.0f / 60.0f) {
        for (float t = 0; t < 10 && scroll->velocity() != 0; t += dt) {
            Frames(1, dt);
        }
    }

    bool loaded = false;
    ScrollRect* scroll = nullptr;
    Object* content = nullptr;
    DemoCounter* counter = nullptr;
};

TEST(ScrollRectTest, DraggingMovesTheContentWithTheFingerInCanvasUnits) {
    struct Case {
        int width, height;
    } const cases[] = {{540, 960}, {720, 1280}, {600, 1200}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
        List ui(18, c.width, c.height);
        ASSERT_TRUE(ui.loaded);
        const float viewTop = ui.Corners(ui.scroll->object())[2].y;
        ASSERT_FLOAT_EQ(ui.ContentTop(), viewTop);
        const float rowTop = ui.TopOf("Row3");

        // Up by 150 pixels in three moves, the finger still down.
        ui.Drag(ui.Middle(), {0, 50}, 3, false);
        const float moved = 150 / ui.scale();
        EXPECT_NEAR(ui.TopOf("Row3") - rowTop, moved, 1e-3);
        EXPECT_NEAR(ui.scroll->offset(), moved, 1e-3);
        // Back down a little: the content follows both ways.
        ui.driver.input().InjectTouchMoved(0, ui.Middle() + Vec2{0, 110});
        ui.Frames(1);
        EXPECT_NEAR(ui.TopOf("Row3") - rowTop, 110 / ui.scale(), 1e-3);

        // Held still before lifting: nothing to coast on.
        ui.Frames(10);
        ui.driver.input().InjectTouchEnded(0, ui.Middle() + Vec2{0, 110});
        ui.Frames(30);
        EXPECT_NEAR(ui.TopOf("Row3") - rowTop, 110 / ui.scale(), 1e-3);
        EXPECT_EQ(ui.scroll->velocity(), 0);
    }
}

TEST(ScrollRectTest, ContentNeverGoesPastEitherEnd) {
    List ui(18);
    ASSERT_TRUE(ui.loaded);
    ASSERT_FLOAT_EQ(ui.scroll->range(), RowsHeight(18) - (kViewTop - kViewBottom));
    {
        SCOPED_TRACE("pulled down at the top");
        ui.Drag(ui.Middle(), {0, -60}, 5, false);
        EXPECT_FLOAT_EQ(ui.ContentTop(), kViewTop);
        ui.driver.input().InjectTouchEnded(0, ui.Middle() + Vec2{0, -300});
        ui.Coast();
        EXPECT_FLOAT_EQ(ui.ContentTop(), kViewTop);
    }
    {
        SCOPED_TRACE("pushed far up, then flung on");
        ui.Drag(ui.Middle(), {0, 200}, 10);
        EXPECT_FLOAT_EQ(ui.ContentBottom(), kViewBottom);
        ui.Coast();
        EXPECT_FLOAT_EQ(ui.ContentBottom(), kViewBottom);
        EXPECT_FLOAT_EQ(ui.scroll->NormalizedPosition, 1);
    }
    {
        SCOPED_TRACE("flung back hard: it coasts into the top and stops there");
        ui.Drag(ui.Middle(), {0, -120}, 3);
        EXPECT_GT(ui.ContentTop(), kViewTop);
        ui.Coast();
        EXPECT_FLOAT_EQ(ui.ContentTop(), kViewTop);
        EXPECT_EQ(ui.scroll->velocity(), 0);
    }
}

TEST(ScrollRectTest, LetGoItCoastsOnTheSameWaySlowsDownAndRests) {
    // Flicked at 20 units a frame for six frames (1200 units a second), then coasting at
    // different frame rates; with 0.135 of the speed kept each second it travels 1200 / ln(1 /
    // 0.135) more, about 599 units, whatever the frame rate. Unscaled time: a pause does not
    // hold it.
    struct Case {
        const char* what;
        float start;      // normalized
        float direction;  // +1 the finger goes up
        float dt;
        float timeScale;
    } const cases[] = {
        {"up at 60 frames a second", 0.3f, 1, 1.0f / 60, 1},
        {"down at 30", 0.7f, -1, 1.0f / 30, 1},
        {"up at 144", 0.3f, 1, 1.0f / 144, 1},
        {"down with the game paused", 0.7f, -1, 1.0f / 60, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        List ui(18);
        ASSERT_TRUE(ui.loaded);
        ui.runtime.SetTimeScale(c.timeScale);
        ui.scroll->SetNormalizedPosition(c.start);
        const float start = ui.scroll->offset();
        ui.Drag(ui.Middle(), {0, 10 * c.direction}, 6);
        const float released = ui.scroll->offset();
        EXPECT_NEAR(released - start, 120 * c.direction, 1e-2);

        float last = released;
        int frames = 0;
        for (; ui.scroll->velocity() != 0 && frames < 2000; ++frames) {
            ui.Frames(1, c.dt);
            const float now = ui.scroll->offset();
            ASSERT_GE((now - last) * c.direction, 0) << "frame " << frames;
            last = now;
        }
        EXPECT_EQ(ui.scroll->velocity(), 0);
        EXPECT_NEAR(last - released, c.direction * 1200 / std::log(1 / 0.135f), 3);
        EXPECT_GE(last, 0);
        EXPECT_LE(last, ui.scroll->range());
        // At rest it stays.
        ui.Frames(20, c.dt);
        EXPECT_FLOAT_EQ(ui.scroll->offset(), last);
    }
}

TEST(ScrollRectTest, ContentShorterThanTheViewportStaysAtTheTop) {
    List ui(5);
    ASSERT_TRUE(ui.loaded);
    ASSERT_LT(RowsHeight(5), kViewTop - kViewBottom);
    EXPECT_FLOAT_EQ(ui.scroll->range(), 0);
    for (const float step : {80.0f, -80.0f}) {
        SCOPED_TRACE(step);
        ui.Drag(ui.Middle(), {0, step}, 4);
        EXPECT_FLOAT_EQ(ui.ContentTop(), kViewTop);
        ui.Coast();
        EXPECT_FLOAT_EQ(ui.ContentTop(), kViewTop);
    }
    ui.scroll->SetNormalizedPosition(1);
    ui.Frames(1);
    EXPECT_FLOAT_EQ(ui.ContentTop(), kViewTop);
    EXPECT_FLOAT_EQ(ui.scroll->NormalizedPosition, 0);
}

TEST(ScrollRectTest, TapsReachButtonsInTheContentAndDragsDoNotClickThem) {
    List ui(18);
    ASSERT_TRUE(ui.loaded);
    // Scrolled first, by a drag that starts on a row's label (it takes taps but is no control), so
    // the tap must find the buttons where the content moved them.
    const Vec2 label = ui.PixelOf(*ui.content->Find("Row2/Label"));
    ui.Drag(label, {0, 40}, 5, false);
    ui.Frames(10);
    ui.driver.input().InjectTouchEnded(0, label + Vec2{0, 200});
    ui.Frames(1);
    ASSERT_NEAR(ui.scroll->offset(), 400, 1e-3);
    Object* claim = ui.content->Find("Row6/Claim");
    ui.Tap(ui.PixelOf(*claim));
    EXPECT_EQ(ui.counter->Count, 7);

    // A finger put down on coasting content stops it, on a button too; the tap is the button's.
    ui.Drag(ui.Middle(), {0, 10}, 3);
    ui.Frames(2);
    ASSERT_NE(ui.scroll->velocity(), 0);
    const Vec2 button = ui.PixelOf(*ui.content->Find("Row5/Claim"));
    ui.driver.input().InjectTouchBegan(0, button);
    ui.Frames(1);
    const float held = ui.scroll->offset();
    EXPECT_EQ(ui.scroll->velocity(), 0);
    ui.driver.input().InjectTouchEnded(0, button);
    ui.Frames(5);
    EXPECT_FLOAT_EQ(ui.scroll->offset(), held);
    EXPECT_EQ(ui.counter->Count, 7 + 6);

    // A drag from the bare part of a row to its button: the button came along under the finger,
    // yet the release over it is no click.
    const Vec2 from = ui.PixelOf(*ui.content->Find("Row6")) + ui.Pixel({160, 0});
    const Vec2 to = ui.PixelOf(*claim) + ui.Pixel({0, 100});
    ui.Drag(from, (to - from) * 0.25f, 4);
    ui.Coast();
    EXPECT_EQ(ui.counter->Count, 13);
    EXPECT_NE(ui.driver.ui().selected(), claim->GetComponent<Button>());
}

TEST(ScrollRectTest, TheMouseWheelOverTheListScrollsItByNotchesWithinItsEnds) {
    List ui(18);
    ASSERT_TRUE(ui.loaded);
    const float step = ui.scroll->WheelStep;
    const float range = ui.scroll->range();
    ASSERT_GT(range, 6 * step);
    // A wheel as the window reports it: SDL counts a turn away from the user as positive, and
    // window points from the top edge.
    const auto windowWheel = [&](Vec2 pixel, int sdlTurn) {
        SDL_Event event{};
        event.type = SDL_MOUSEWHEEL;
        event.wheel.y = sdlTurn;
        event.wheel.mouseX = static_cast<Sint32>(pixel.x);
        event.wheel.mouseY = static_cast<Sint32>(ui.driver.ui().viewport().h - pixel.y);
        ui.driver.input().HandleEvent(event, {1, 1},
                                      {static_cast<float>(ui.driver.ui().viewport().w),
                                       static_cast<float>(ui.driver.ui().viewport().h)});
    };
    const Vec2 overButton = ui.PixelOf(*ui.content->Find("Row2/Claim"));
    const Vec2 aboveTheList = ui.Pixel({700, kViewTop + 40});
    const struct {
        const char* what;
        std::function<void()> turn;
        float offset;  // where the list stands after it, in canvas units from the top
    } cases[] = {
        {"a notch towards the user over a row's button", [&] { windowWheel(overButton, -1); },
         step},
        {"two notches over the bare list", [&] { ui.driver.input().InjectWheel(ui.Middle(), 2); },
         3 * step},
        {"over something that is not the list", [&] { windowWheel(aboveTheList, -3); }, 3 * step},
        {"two turns in one frame add up",
         [&] {
             windowWheel(ui.Middle(), 1);
             windowWheel(ui.Middle(), 1);
         },
         step},
        {"far back up: it stops at the top", [&] { windowWheel(ui.Middle(), 40); }, 0},
        {"far down: it stops at the bottom", [&] { windowWheel(ui.Middle(), -400); }, range},
    };
    for (const auto& c : cases) {
        c.turn();
        ui.Frames(1);
        EXPECT_NEAR(ui.scroll->offset(), c.offset, 1e-3) << c.what;
        EXPECT_EQ(ui.scroll->velocity(), 0) << c.what;
    }
    EXPECT_EQ(ui.counter->Count, 0);  // a wheel over a button presses nothing
}

TEST(ScrollRectTest, RebuiltContentIsFittedAndClampedAgain) {
    List ui(18);
    ASSERT_TRUE(ui.loaded);
    ui.scroll->SetNormalizedPosition(1);
    ui.Frames(1);
    // Each rebuild takes effect in the frame it happens in.
    struct Step {
        const char* what;
        int rows;
        float offset;
    } const steps[] = {
        {"fewer rows: the bottom comes down to the viewport's", 12,
         RowsHeight(12) - (kViewTop - kViewBottom)},
        {"more rows: it stays where it was", 18, RowsHeight(12) - (kViewTop - kViewBottom)},
        {"too few to scroll: back to the top", 4, 0},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        ui.Rebuild(s.rows);
        ui.Frames(1);
        EXPECT_FLOAT_EQ(ui.ContentTop() - ui.ContentBottom(), RowsHeight(s.rows));
        EXPECT_FLOAT_EQ(ui.ContentTop() - kViewTop, s.offset);
    }
    // Grown again, it scrolls all the way to the new bottom.
    ui.Rebuild(18);
    ui.Frames(1);
    ui.Drag(ui.Middle(), {0, 300}, 10);
    ui.Coast();
    EXPECT_FLOAT_EQ(ui.ContentBottom(), kViewBottom);
    EXPECT_FLOAT_EQ(ui.TopOf("Row17") - 150, kViewBottom + 20);
}

TEST(ScrollRectTest, PositionReadsAndWritesAsAFractionOfTheRange) {
    List ui(18);
    ASSERT_TRUE(ui.loaded);
    const float range = ui.scroll->range();
    const Vec2 halfway = ui.Middle() + ui.Pixel({0, range / 2});
    ui.Drag(ui.Middle(), (halfway - ui.Middle()) * 0.2f, 5, false);
    EXPECT_NEAR(ui.scroll->GetNormalizedPosition(), 0.5f, 1e-4);
    ui.Frames(10);
    ui.driver.input().InjectTouchEnded(0, halfway);
    ui.Frames(1);

    // Written as a field (a scene file, an animation), taken at the next layout.
    ui.scroll->NormalizedPosition = 0.25f;
    ui.Frames(1);
    EXPECT_NEAR(ui.ContentTop() - kViewTop, range / 4, 1e-3);
    EXPECT_EQ(ui.scroll->velocity(), 0);
    // Operations, as bindings and messages call them.
    ui.scroll->object().SendMessage("SetNormalizedPosition", 2.0f);
    ui.Frames(1);
    EXPECT_FLOAT_EQ(ui.ContentBottom(), kViewBottom);
    EXPECT_FLOAT_EQ(ui.scroll->NormalizedPosition, 1);
    ui.scroll->object().SendMessage("ScrollToTop");
    ui.Frames(1);
    EXPECT_FLOAT_EQ(ui.ContentTop(), kViewTop);
}

}  // namespace
}  // namespace platform
