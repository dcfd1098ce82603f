// A rectangle scaled to reach as far as its parent's room allows, turned or not, around where
// the layout put it, and again when the screen changes shape.

#include <gtest/gtest.h>

#include "platform/core/object.h"
#include "platform/ui/canvas.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/scale_to_fit.h"
#include "platform/ui/toolkit_fixture.h"

namespace platform {
namespace {

using testing::Toolkit;

struct Fit : Toolkit {
    // A full canvas of 1080 x 1920, and a board inside it with its pivot at centre + place.
    explicit Fit(Vec2 size, Vec2 place, float degrees) {
        Object* canvas = runtime.CreateObject("Canvas");
        canvas->AddComponent<RectTransform>();
        canvas->AddComponent<Canvas>()->ScreenMatchMode = "Expand";
        board = runtime.CreateObject("Board", canvas);
        auto* rt = board->AddComponent<RectTransform>();
        rt->SetOffsets(place - size * 0.5f, place + size * 0.5f);
        board->SetLocalRotation(degrees);
        fit = board->AddComponent<ScaleToFit>();
        fit->MaxScale = 100;
    }
    float Scale() const { return board->localScale().x; }
    // The board's reach on the canvas, as drawn: leftmost, rightmost, lowest, highest.
    std::array<float, 4> Reach() const {
        Vec2 c[4];
        board->GetComponent<RectTransform>()->WorldCorners(c);
        std::array<float, 4> r{c[0].x, c[0].x, c[0].y, c[0].y};
        for (const Vec2& p : c) {
            r[0] = std::min(r[0], p.x);
            r[1] = std::max(r[1], p.x);
            r[2] = std::min(r[2], p.y);
            r[3] = std::max(r[3], p.y);
        }
        return r;
    }
    Object* board;
    ScaleToFit* fit;
};

TEST(ScaleToFitTest, TheBoardReachesTheNearestEdgeOfItsRoom) {
    struct Case {
        const char* what;
        Vec2 size, place;
        float degrees;
        Padding room;
        float maxScale;
        float scale;
    } const cases[] = {
        // A square turned a quarter: its corners reach 100 * sqrt(2) each way; 500 to each side.
        {"turned, held by the sides", {200, 200}, {0, 0}, 45, {40, 40, 0, 0}, 100, 500 / 141.4214f},
        {"capped", {200, 200}, {0, 0}, 45, {40, 40, 0, 0}, 2, 2},
        // Placed 300 above the centre: 960 - 100 - 300 = 560 above it, 500 to the sides.
        {"held by the sides", {200, 200}, {0, 300}, 0, {40, 40, 100, 0}, 100, 5},
        {"held by the room above", {200, 200}, {0, 300}, 0, {40, 40, 500, 0}, 100, 1.6f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Fit ui(c.size, c.place, c.degrees);
        ui.fit->Room = c.room;
        ui.fit->MaxScale = c.maxScale;
        ui.Frames(1);
        EXPECT_NEAR(ui.Scale(), c.scale, 1e-3f);
        if (c.scale != c.maxScale) {
            // One edge of the room is met, and none is crossed.
            const auto r = ui.Reach();
            const float gaps[] = {r[0] - c.room.Left, 1080 - c.room.Right - r[1],
                                  r[2] - c.room.Bottom, 1920 - c.room.Top - r[3]};
            EXPECT_NEAR(*std::min_element(std::begin(gaps), std::end(gaps)), 0, 0.05f);
        }
    }
}

TEST(ScaleToFitTest, ATallerScreenGivesATallBoardMoreRoom) {
    Fit ui({100, 400}, {0, 0}, 0);
    ui.Frames(1);
    EXPECT_NEAR(ui.Scale(), 960.0f / 200, 1e-3f);
    ASSERT_TRUE(ui.driver.ResizeScreen(1080, 2400));
    ui.Frames(1);
    EXPECT_NEAR(ui.Scale(), 1200.0f / 200, 1e-3f);
    ASSERT_TRUE(ui.driver.ResizeScreen(720, 1280));  // the reference shape again, smaller
    ui.Frames(1);
    EXPECT_NEAR(ui.Scale(), 960.0f / 200, 1e-3f);
}

}  // namespace
}  // namespace platform
