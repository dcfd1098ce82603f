// What a frame repaints: nothing when nothing changed, and only the places a change touches,
// however the change was made (a field written directly, an object hidden or moved); nothing
// either where the change lies beneath what a later graphic paints opaquely.

#include <gtest/gtest.h>

#include <cstring>
#include <functional>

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

bool Repainted(const Renderer& renderer, int x, int y) {
    const SDL_Point p{x, y};
    for (const SDL_Rect& r : renderer.repainted()) {
        if (SDL_PointInRect(&p, &r)) {
            return true;
        }
    }
    return false;
}

TEST(RepaintRules, OnlyThePlacesAChangeTouchesAreRepainted) {
    struct Case {
        const char* change;
        std::function<void(Image& a, Image& b)> make;
        bool a, b;  // whether the places of A (left) and B (right) are repainted
    };
    const Case cases[] = {
        {"nothing", [](Image&, Image&) {}, false, false},
        {"a colour written directly",
         [](Image& a, Image&) {
             a.Color = {1, 0, 0, 1};
         },
         true, false},
        {"hidden", [](Image&, Image& b) { b.object().SetActive(false); }, false, true},
        {"moved onto the other",
         [](Image& a, Image&) {
             a.object().SetLocalPosition({840, 960, 0});
         },
         true, true},
    };
    for (const Case& c : cases) {
        Toolkit ui(true);
        ui.driver.renderer()->SetAlwaysDraw(true);
        Object* canvas = ui.runtime.CreateObject("Canvas");
        canvas->AddComponent<RectTransform>();
        canvas->AddComponent<Canvas>();
        auto box = [&](const char* name, float x) {
            Object* o = ui.runtime.CreateObject(name, canvas);
            o->AddComponent<RectTransform>()->SetOffsets({x - 100, -100}, {x + 100, 100});
            return o->AddComponent<Image>();
        };
        Image* a = box("A", -300);
        Image* b = box("B", 300);
        ui.Frames(2);
        c.make(*a, *b);
        ui.Frames(1);
        const Renderer& renderer = *ui.driver.renderer();
        EXPECT_EQ(Repainted(renderer, 240, 960), c.a) << c.change;
        EXPECT_EQ(Repainted(renderer, 840, 960), c.b) << c.change;
        EXPECT_FALSE(Repainted(renderer, 540, 200)) << c.change << ": far from both";
    }
}

// A spot that moves every frame beneath a card (a rounded picture, opaque but for its corners
// and rim), as the memory cards' sparkles move under their bodies.
TEST(RepaintRules, AChangeBeneathWhatIsPaintedOpaquelyRepaintsNothing) {
    struct Case {
        const char* where;
        Vec2 spot;         // the spot's centre on the canvas, the card's centre at 0, 0
        float tall;        // half the spot's height (it is 20 wide)
        float cardAlpha;   // the card's colour's alpha
        bool picture;      // the card's rounded picture, or a plain fill of its rectangle
        bool centre, top;  // whether the spot's centre and its top edge are repainted
    };
    const Case cases[] = {
        {"under the middle", {0, 0}, 10, 1, true, false, false},
        {"under the middle of a plain fill", {0, 0}, 10, 1, false, false, false},
        // Above the rows that are solid across the card, in the columns solid top to bottom.
        {"under the top edge's middle", {0, 135}, 10, 1, true, false, false},
        {"under a rounded corner", {100, 140}, 10, 1, true, true, true},
        {"peeking out above", {0, 165}, 10, 1, true, true, true},
        // Only the part above the card is repainted.
        {"reaching out above", {0, 140}, 30, 1, true, false, true},
        {"under a card that lets it show through", {0, 0}, 10, 0.5f, true, true, true},
    };
    for (const Case& c : cases) {
        Toolkit ui(true);
        Renderer& renderer = *ui.driver.renderer();
        renderer.SetAlwaysDraw(true);
        Object* canvas = ui.runtime.CreateObject("Canvas");
        canvas->AddComponent<RectTransform>();
        canvas->AddComponent<Canvas>();
        Object* spotObject = ui.runtime.CreateObject("Spot", canvas);
        spotObject->AddComponent<RectTransform>()->SetOffsets({-10, -10}, {10, 10});
        Shape* spot = spotObject->AddComponent<Shape>();
        spot->Radius = 10;
        spot->Top = spot->Bottom = {1, 1, 0.7f, 0.8f};
        Object* cardObject = ui.runtime.CreateObject("Card", canvas);
        cardObject->AddComponent<RectTransform>()->SetOffsets({-120, -160}, {120, 160});
        Image* card = cardObject->AddComponent<Image>();
        card->Picture = c.picture ? ui.runtime.assets().Find<Picture>("card-back") : nullptr;
        card->Color = {0.6f, 0.5f, 0.9f, c.cardAlpha};
        for (int frame = 0; frame < 4; ++frame) {
            // A pixel either way each frame, and the colour with it.
            const Vec2 at{c.spot.x + static_cast<float>(frame % 2), c.spot.y};
            spotObject->GetComponent<RectTransform>()->SetOffsets(at - Vec2{10, c.tall},
                                                                  at + Vec2{10, c.tall});
            spot->Color = {1, 1, 1, frame % 2 == 0 ? 1.0f : 0.9f};
            ui.Frames(1);
            if (frame < 2) {
                continue;  // the first drawing, and the card's picture made at its size
            }
            const int x = 540 + static_cast<int>(c.spot.x), y = 960 - static_cast<int>(c.spot.y);
            EXPECT_EQ(Repainted(renderer, x, y), c.centre) << c.where << ": its centre";
            EXPECT_EQ(Repainted(renderer, x, y - static_cast<int>(c.tall) + 2), c.top)
                << c.where << ": its top edge";
            const SurfacePtr tracked = ui.driver.screen()->Capture();
            renderer.SetChangeTracking(false);
            renderer.DrawFrame();
            renderer.SetChangeTracking(true);
            const SurfacePtr whole = ui.driver.screen()->Capture();
            ASSERT_TRUE(tracked && whole);
            EXPECT_EQ(std::memcmp(tracked->pixels, whole->pixels,
                                  static_cast<size_t>(tracked->pitch) * tracked->h),
                      0)
                << c.where << ": the repainted frame differs from one drawn whole";
        }
    }
}

// A list scrolled under a header, over its screen's opaque background, which hides the scene's
// picture beneath: its rows cover three quarters of the output and move every frame.
TEST(RepaintRules, AScrolledListRepaintsTheListAloneAndLooksAsDrawnWhole) {
    Toolkit ui(true);
    Renderer& renderer = *ui.driver.renderer();
    renderer.SetAlwaysDraw(true);
    Object* canvas = ui.runtime.CreateObject("Canvas");
    canvas->AddComponent<RectTransform>();
    canvas->AddComponent<Canvas>();
    auto shape = [&](const char* name, Object* parent, Vec2 min, Vec2 max, Color top,
                     Color bottom) {
        Object* o = ui.runtime.CreateObject(name, parent);
        o->AddComponent<RectTransform>()->SetOffsets(min, max);
        Shape* s = o->AddComponent<Shape>();
        s->Top = top;
        s->Bottom = bottom;
        return s;
    };
    Object* scene = ui.runtime.CreateObject("Scene", canvas);
    scene->AddComponent<RectTransform>()->SetOffsets({-540, -960}, {540, 960});
    scene->AddComponent<Image>()->Color = {0.9f, 0.2f, 0.2f, 1};
    shape("Screen", canvas, {-540, -960}, {540, 900}, {0.16f, 0.14f, 0.31f, 1},
          {0.07f, 0.05f, 0.16f, 1});
    Object* list = ui.runtime.CreateObject("List", canvas);
    list->AddComponent<RectTransform>()->SetOffsets({-540, -960}, {540, 960});
    for (int i = 0; i < 12; ++i) {
        const float top = 560 - 165 * static_cast<float>(i);
        Shape* row =
            shape("Row", list, {-500, top - 150}, {500, top}, {1, 1, 1, 0.07f}, {1, 1, 1, 0.03f});
        row->Radius = 34;
        row->OutlineWidth = 3;
        row->OutlineColor = {1, 1, 1, 0.15f};
    }
    shape("Header", canvas, {-540, 600}, {540, 960}, {0.16f, 0.14f, 0.31f, 1},
          {0.15f, 0.12f, 0.29f, 1});
    ui.Frames(2);
    for (int frame = 0; frame < 4; ++frame) {
        const float by = 7.0f * static_cast<float>(frame + 1);  // as the finger drags it
        list->GetComponent<RectTransform>()->SetOffsets({-540, by - 960}, {540, by + 960});
        ui.Frames(1);
        EXPECT_TRUE(Repainted(renderer, 540, 1000)) << "the rows";
        EXPECT_FALSE(Repainted(renderer, 540, 100)) << "the header, above the rows";
        const SurfacePtr tracked = ui.driver.screen()->Capture();
        renderer.SetChangeTracking(false);
        renderer.DrawFrame();
        renderer.SetChangeTracking(true);
        const SurfacePtr whole = ui.driver.screen()->Capture();
        ASSERT_TRUE(tracked && whole);
        EXPECT_EQ(std::memcmp(tracked->pixels, whole->pixels,
                              static_cast<size_t>(tracked->pitch) * tracked->h),
                  0)
            << "the repainted frame differs from one drawn whole";
    }
}

}  // namespace
}  // namespace platform
