// A full redraw starts from the kept picture of the graphics that stay as they are: whatever
// happened to one of them since it was composed, the redraw must look as if drawn from nothing.

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <vector>

#include "platform/core/object.h"
#include "platform/render/picture.h"
#include "platform/render/screen.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/renderer.h"
#include "platform/ui/shape.h"
#include "platform/ui/toolkit_fixture.h"

namespace platform {
namespace {

using testing::Toolkit;

// A background, a holder with a card on it and a sparkle that moves under the card every frame,
// the way the memory cards are drawn.
struct Board {
    Toolkit ui{true};
    Renderer& renderer = *ui.driver.renderer();
    Object* canvas = nullptr;
    Shape* background = nullptr;
    Shape* holder = nullptr;
    Image* card = nullptr;
    Shape* sparkle = nullptr;
    Object* above = nullptr;  // an empty group drawn after the card
    int frame = 0;

    Board() {
        renderer.SetAlwaysDraw(true);
        canvas = ui.runtime.CreateObject("Canvas");
        canvas->AddComponent<RectTransform>();
        canvas->AddComponent<Canvas>();
        background = Add("Background", {-540, -960}, {540, 960});
        background->Top = {1, 0.94f, 0.89f, 1};
        background->Bottom = {0.87f, 0.85f, 1, 1};
        holder = Add("Holder", {-300, -300}, {300, 300});
        holder->Radius = 40;
        holder->Top = holder->Bottom = {0.2f, 0.3f, 0.5f, 0.6f};
        sparkle = Add("Sparkle", {-20, -20}, {20, 20});
        sparkle->Radius = 20;
        sparkle->Top = sparkle->Bottom = {1, 1, 0.7f, 0.8f};
        Object* o = ui.runtime.CreateObject("Card", canvas);
        o->AddComponent<RectTransform>()->SetOffsets({-120, -160}, {120, 160});
        card = o->AddComponent<Image>();
        card->Picture = ui.runtime.assets().Find<Picture>("card-back");
        above = ui.runtime.CreateObject("Above", canvas);
        above->AddComponent<RectTransform>();
    }

    Shape* Add(const char* name, Vec2 min, Vec2 max) {
        Object* o = ui.runtime.CreateObject(name, canvas);
        o->AddComponent<RectTransform>()->SetOffsets(min, max);
        return o->AddComponent<Shape>();
    }

    // One frame with the sparkle a little further on, along the card's top edge.
    void Frame() {
        ++frame;
        sparkle->object().SetLocalPosition({static_cast<float>(frame % 7) * 30 - 90, 150, 0});
        ui.Frames(1);
    }

    // The output now drawn whole, as it would be after a screen change; then drawn from nothing
    // without anything kept. The two must be the same, byte for byte.
    void ExpectRedrawLooksAsFromNothing(const char* change) {
        renderer.Invalidate();
        Frame();
        const SurfacePtr redrawn = ui.driver.screen()->Capture();
        renderer.SetChangeTracking(false);
        renderer.DrawFrame();
        renderer.SetChangeTracking(true);
        const SurfacePtr fresh = ui.driver.screen()->Capture();
        ASSERT_TRUE(redrawn && fresh) << change;
        ASSERT_EQ(redrawn->h, fresh->h) << change;
        EXPECT_EQ(std::memcmp(redrawn->pixels, fresh->pixels,
                              static_cast<size_t>(redrawn->pitch) * redrawn->h),
                  0)
            << change << ": the full redraw differs from one drawn from nothing";
    }
};

TEST(Backdrop, AFullRedrawAfterAStillGraphicChangedLooksAsDrawnFromNothing) {
    struct Case {
        const char* change;
        std::function<void(Board& b)> make;
    };
    const Case cases[] = {
        {"nothing", [](Board&) {}},
        {"the background's colour written directly",
         [](Board& b) {
             b.background->Color = {0.5f, 0.9f, 0.6f, 1};
         }},
        {"the card's picture swapped",
         [](Board& b) { b.card->Picture = b.ui.runtime.assets().Find<Picture>("card-star"); }},
        {"the holder hidden", [](Board& b) { b.holder->object().SetActive(false); }},
        {"the card destroyed", [](Board& b) { b.ui.runtime.Destroy(&b.card->object()); }},
        {"the holder moved",
         [](Board& b) {
             b.holder->object().SetLocalPosition({0, -500, 0});
         }},
        {"the holder drawn over the card", [](Board& b) { b.holder->object().SetParent(b.above); }},
        {"a new graphic over the card",
         [](Board& b) {
             b.Add("Cover", {-60, -60}, {60, 60})->Top = {0.1f, 0.1f, 0.1f, 0.5f};
         }},
        {"the output resized", [](Board& b) { b.ui.driver.ResizeScreen(540, 960); }},
    };
    for (const Case& c : cases) {
        Board board;
        for (int i = 0; i < 4; ++i) {
            board.Frame();
        }
        board.ExpectRedrawLooksAsFromNothing("before any change");
        ASSERT_GE(board.renderer.backdropGraphics(), 3u)
            << "the background, the holder and the card stay as they are, the sparkle moves";
        c.make(board);
        board.Frame();
        board.ExpectRedrawLooksAsFromNothing(c.change);
        // Composed again over the new state, it still holds.
        for (int i = 0; i < 3; ++i) {
            board.Frame();
        }
        board.ExpectRedrawLooksAsFromNothing(c.change);
    }
}

TEST(Backdrop, AChangeWithoutAFrameBetweenShowsAtTheNextFullRedraw) {
    // The change comes in the very frame that is drawn whole.
    Board board;
    for (int i = 0; i < 4; ++i) {
        board.Frame();
    }
    board.background->Color = {0.3f, 0.3f, 0.9f, 1};
    board.ExpectRedrawLooksAsFromNothing("the background's colour");
    board.card->object().SetActive(false);
    board.ExpectRedrawLooksAsFromNothing("the card hidden");
}

TEST(Backdrop, ManyStillGraphicsHiddenAtOnceAllDisappear) {
    // More places than the backdrop keeps track of: it must be composed anew, not half-mended.
    Board board;
    std::vector<Shape*> dots;
    for (int i = 0; i < 100; ++i) {
        const Vec2 at{static_cast<float>(i % 10) * 100 - 500,
                      static_cast<float>(i / 10) * 90 - 900};
        Shape* dot = board.Add("Dot", at, at + Vec2{60, 60});
        dot->Top = dot->Bottom = {0.9f, 0.3f, 0.2f, 1};
        dots.push_back(dot);
    }
    for (int i = 0; i < 4; ++i) {
        board.Frame();
    }
    board.ExpectRedrawLooksAsFromNothing("before the dots go");
    ASSERT_GT(board.renderer.backdropGraphics(), dots.size());
    for (size_t i = 0; i < 80; ++i) {
        dots[i]->object().SetActive(false);
    }
    board.Frame();
    board.ExpectRedrawLooksAsFromNothing("eighty dots hidden");
}

}  // namespace
}  // namespace platform
