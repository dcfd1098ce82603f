// A full redraw starts from the kept picture of the graphics that stay as they are: whatever
// happened to one of them since it was composed, the redraw must look as if drawn from nothing.

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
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
    Shape* tile = nullptr;    // slides over the holder and the card while `sliding`
    Object* top = nullptr;    // an empty group drawn after the tile
    bool sliding = false;
    bool sparkling = true;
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
        // Large, as the merge board's tiles together are: a backdrop is composed for repaints
        // only when it spares them a good share of the output.
        tile = Add("Tile", {-330, -330}, {330, 330});
        tile->Radius = 24;
        tile->Top = tile->Bottom = {0.95f, 0.8f, 0.5f, 1};
        top = ui.runtime.CreateObject("Top", canvas);
        top->AddComponent<RectTransform>();
    }

    Shape* Add(const char* name, Vec2 min, Vec2 max) {
        Object* o = ui.runtime.CreateObject(name, canvas);
        o->AddComponent<RectTransform>()->SetOffsets(min, max);
        return o->AddComponent<Shape>();
    }

    // One frame with the sparkle a little further on, along the card's top edge.
    void Frame() {
        ++frame;
        if (sparkling) {
            sparkle->object().SetLocalPosition({static_cast<float>(frame % 7) * 30 - 90, 150, 0});
        }
        tile->object().SetLocalPosition(
            sliding ? Vec3{static_cast<float>(frame % 12) * 45 - 270, 60, 0} : Vec3{0, -600, 0});
        ui.Frames(1);
    }

    // The frame just drawn, only what changed, against the same frame drawn whole from nothing.
    void ExpectFrameLooksAsDrawnWhole(const std::string& what) {
        const SurfacePtr tracked = ui.driver.screen()->Capture();
        renderer.SetChangeTracking(false);
        renderer.DrawFrame();
        renderer.SetChangeTracking(true);
        const SurfacePtr whole = ui.driver.screen()->Capture();
        ASSERT_TRUE(tracked && whole) << what;
        EXPECT_EQ(std::memcmp(tracked->pixels, whole->pixels,
                              static_cast<size_t>(tracked->pitch) * tracked->h),
                  0)
            << what << ": the repainted frame differs from one drawn whole";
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

// A tile slides over the holder and the card, as the merge tiles slide over their board: its
// places are repainted from the backdrop, mended where a graphic it holds changed or went.
TEST(Backdrop, RepaintsTakenFromItLookAsWhenDrawnWhole) {
    struct Case {
        const char* change;
        std::function<void(Board& b)> make;
    };
    const Case cases[] = {
        {"nothing", [](Board&) {}},
        {"the card's picture swapped",
         [](Board& b) { b.card->Picture = b.ui.runtime.assets().Find<Picture>("card-star"); }},
        {"the holder's colour written directly",
         [](Board& b) {
             b.holder->Top = {0.6f, 0.2f, 0.2f, 0.7f};
         }},
        {"the holder hidden", [](Board& b) { b.holder->object().SetActive(false); }},
        {"the card destroyed", [](Board& b) { b.ui.runtime.Destroy(&b.card->object()); }},
        {"the card moved under the tile's path",
         [](Board& b) {
             b.card->object().SetLocalPosition({-150, 60, 0});
         }},
        {"the holder drawn over the tile", [](Board& b) { b.holder->object().SetParent(b.top); }},
        {"a new graphic over the tile",
         [](Board& b) {
             Shape* cover = b.Add("Cover", {-200, 0}, {0, 200});
             cover->Top = cover->Bottom = {0.1f, 0.1f, 0.1f, 0.5f};
         }},
        {"the tile at rest", [](Board& b) { b.sliding = false; }},
    };
    uint64_t mends = 0;
    for (const Case& c : cases) {
        Board board;
        board.sliding = true;
        // A place where the backdrop cannot stand for what lies beneath (the sparkle under the
        // card) is repainted from nothing; here the card stays still over it.
        board.sparkling = false;
        // Long enough for the still graphics to settle into a backdrop composed for the repaints.
        for (int i = 0; i < 40; ++i) {
            board.Frame();
            board.ExpectFrameLooksAsDrawnWhole("frame " + std::to_string(i) + " before any change");
        }
        const uint64_t before = board.renderer.repaintsOverBackdrop();
        ASSERT_GT(before, 0u) << "the sliding tile is repainted over the backdrop";
        c.make(board);
        for (int i = 0; i < 8; ++i) {
            board.Frame();
            board.ExpectFrameLooksAsDrawnWhole(std::string(c.change) + ", frame " +
                                               std::to_string(i));
        }
        mends += board.renderer.backdropMends();
    }
    EXPECT_GT(mends, 0u) << "a changed graphic of the backdrop under the tile's path is mended";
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
