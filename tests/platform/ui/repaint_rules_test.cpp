// What a frame repaints: nothing when nothing changed, and only the places a change touches,
// however the change was made (a field written directly, an object hidden or moved).

#include <gtest/gtest.h>

#include <functional>

#include "platform/core/object.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/renderer.h"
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

}  // namespace
}  // namespace platform
