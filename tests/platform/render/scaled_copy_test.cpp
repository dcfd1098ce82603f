// Pictures whose drawn size changes from frame to frame (a card turning, lifted, shrinking away)
// are drawn from a copy stretched by the renderer, and once they hold still from the good copy,
// made a band per frame when it is large: the same pixels as a picture that was never in motion.

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/object.h"
#include "platform/render/picture.h"
#include "platform/render/screen.h"
#include "platform/ui/canvas.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/image.h"
#include "platform/ui/renderer.h"
#include "platform/ui/shape.h"
#include "platform/ui/toolkit_fixture.h"

namespace platform {
namespace {

using testing::Toolkit;

// Fine stripes, which a box filter turns to an even mix and a stretch does not; a size that
// is drawn at no whole ratio.
SurfacePtr Stripes(int width, int height, Uint32 a, Uint32 b) {
    SurfacePtr s = NewSurface(width, height);
    for (int y = 0; y < height; ++y) {
        Uint32* row = PixelRow(s.get(), y);
        for (int x = 0; x < width; ++x) {
            row[x] = (x + y / 3) % 2 == 0 ? a : b;
        }
    }
    return s;
}

// A card as the memory game has one: a soft shadow, a back, and a face shown only from halfway
// through a turn, all under one object whose scale moves.
struct Card {
    explicit Card(bool alwaysDraw = true) : ui(true) {
        ui.driver.renderer()->SetAlwaysDraw(alwaysDraw);
        Assets& assets = ui.runtime.assets();
        assets.Add(std::make_unique<Picture>("back", Stripes(331, 437, 0xff2040c0, 0xffe0e0ff)));
        assets.Add(std::make_unique<Picture>("face", Stripes(257, 341, 0xffffffff, 0xffc02020)));
        Object* canvas = ui.runtime.CreateObject("Canvas");
        canvas->AddComponent<RectTransform>();
        canvas->AddComponent<Canvas>();
        root = ui.runtime.CreateObject("Card", canvas);
        root->AddComponent<RectTransform>()->SetOffsets({-150, -200}, {150, 200});
        auto layer = [&](const char* name) {
            Object* o = ui.runtime.CreateObject(name, root);
            o->AddComponent<RectTransform>()->SetOffsets({-150, -200}, {150, 200});
            return o;
        };
        Shape* shadow = layer("Shadow")->AddComponent<Shape>();
        shadow->Radius = 24;
        shadow->Top = shadow->Bottom = {0.2f, 0.2f, 0.3f, 1};
        shadow->ShadowColor = {0, 0, 0, 0.5f};
        shadow->ShadowSoftness = 12;
        shadow->ShadowOffset = {6, -10};
        back = layer("Back")->AddComponent<Image>();
        back->Picture = assets.Find<Picture>("back");
        Object* faceObject = layer("Face");
        face = faceObject->AddComponent<CanvasGroup>();
        face->Alpha = 0;
        faceObject->AddComponent<Image>()->Picture = assets.Find<Picture>("face");
    }

    // One frame at a scale; the face shows instead of the back once shown is set.
    void Frame(Vec2 scale, bool shown) {
        root->SetLocalScale({scale.x, scale.y, 1});
        face->Alpha = shown ? 1.0f : 0.0f;
        back->object().SetActive(!shown);
        ui.Frames(1);
    }
    SurfacePtr Capture() { return ui.driver.screen()->Capture(); }
    bool WantsNextFrame() { return ui.driver.renderer()->WantsNextFrame(ui.runtime); }
    // Frames while the renderer asks for them (a few at most): how many.
    int Settle() {
        int frames = 0;
        for (; WantsNextFrame() && frames < 10; ++frames) {
            ui.Frames(1);
        }
        return frames;
    }

    Toolkit ui;
    Object* root = nullptr;
    Image* back = nullptr;
    CanvasGroup* face = nullptr;
};

bool Same(const SurfacePtr& a, const SurfacePtr& b) {
    return a && b && a->h == b->h && a->pitch == b->pitch &&
           std::memcmp(a->pixels, b->pixels, static_cast<size_t>(a->pitch) * a->h) == 0;
}

// The card drawn in its first frame at a scale: every picture made well at that size.
SurfacePtr NeverMoved(Vec2 scale, bool shown) {
    Card card;
    card.Frame(scale, shown);
    return card.Capture();
}

struct Step {
    Vec2 scale;
    bool shown;
};

TEST(ScaledCopy, APictureAtRestAfterMotionIsItsGoodCopyAndInMotionAStretchedOne) {
    struct Case {
        const char* motion;
        std::vector<Step> steps;  // the last two hold the size the card rests at
        size_t moving;            // a step in the middle of the motion
    };
    const Case cases[] = {
        {"turned over, the face coming up from almost no width",
         {{{1, 1}, false},
          {{0.6f, 1.03f}, false},
          {{0.1f, 1.06f}, false},
          {{0.04f, 1.06f}, true},
          {{0.5f, 1.03f}, true},
          {{1, 1}, true},
          {{1, 1}, true}},
         4},
        {"lifted a little larger and held there",
         {{{1, 1}, false},
          {{1.02f, 1.02f}, false},
          {{1.05f, 1.05f}, false},
          {{1.07f, 1.07f}, false},
          {{1.07f, 1.07f}, false}},
         2},
        {"shrinking away to a smaller size",
         {{{1, 1}, false},
          {{0.97f, 0.97f}, false},
          {{0.93f, 0.93f}, false},
          {{0.9f, 0.9f}, false},
          {{0.9f, 0.9f}, false}},
         2},
    };
    for (const Case& c : cases) {
        Card card;
        for (size_t i = 0; i < c.steps.size(); ++i) {
            const Step& step = c.steps[i];
            card.Frame(step.scale, step.shown);
            if (i == c.moving) {
                EXPECT_FALSE(Same(card.Capture(), NeverMoved(step.scale, step.shown)))
                    << c.motion << ": in motion, stretched rather than made well again";
                EXPECT_TRUE(card.WantsNextFrame()) << c.motion;
            }
        }
        card.Settle();
        const Step& rest = c.steps.back();
        EXPECT_TRUE(Same(card.Capture(), NeverMoved(rest.scale, rest.shown)))
            << c.motion << ": at rest, the pixels of a card that never moved";
        EXPECT_FALSE(card.WantsNextFrame()) << c.motion << ": settled, nothing more to draw";
    }
}

TEST(ScaledCopy, TheFramesAfterTheLastMoveAreDrawnAtOnceUntilTheGoodCopiesAreMade) {
    Card card;
    card.Frame({1, 1}, false);
    card.Frame({1.03f, 1.03f}, false);
    card.Frame({1.06f, 1.06f}, false);
    const SurfacePtr made = NeverMoved({1.06f, 1.06f}, false);
    // The back has more pixels than a band: its good copy takes a few frames, each shown with
    // the stretched copy until the last band is in.
    int frames = 0;
    for (; card.WantsNextFrame() && frames < 10; ++frames) {
        EXPECT_EQ(card.ui.runtime.SecondsUntilDue(), 0) << frames;
        EXPECT_FALSE(Same(card.Capture(), made)) << frames;
        card.ui.Frames(1);
    }
    EXPECT_GT(frames, 2) << "one frame to hold the size, then more than one band";
    EXPECT_FALSE(card.WantsNextFrame());
    EXPECT_TRUE(Same(card.Capture(), made));
}

TEST(ScaledCopy, AHeadlessFrameDrawnAfterUndrawnOnesShowsGoodCopies) {
    // Headless frames nobody reads are not drawn: a screenshot taken after them cannot tell
    // motion from a size that changed while nobody looked, and shows every picture made well.
    Card card(false);
    card.Frame({1, 1}, false);
    (void)card.ui.driver.renderer()->DrawAndCapture();
    card.Frame({1.04f, 1.04f}, false);
    card.Frame({1.08f, 1.08f}, false);
    EXPECT_TRUE(
        Same(card.ui.driver.renderer()->DrawAndCapture(), NeverMoved({1.08f, 1.08f}, false)));
}

// A list row as the achievements list has one, a rounded outlined shape with an icon, of a size
// that falls between whole pixels, at a height the list has scrolled it to.
struct Row {
    explicit Row(float y) : ui(true) {
        ui.driver.renderer()->SetAlwaysDraw(true);
        Assets& assets = ui.runtime.assets();
        assets.Add(std::make_unique<Picture>("icon", Stripes(160, 160, 0xff2040c0, 0xffe0e0ff)));
        Object* canvas = ui.runtime.CreateObject("Canvas");
        canvas->AddComponent<RectTransform>();
        canvas->AddComponent<Canvas>();
        row = ui.runtime.CreateObject("Row", canvas);
        row->AddComponent<RectTransform>();
        Shape* body = row->AddComponent<Shape>();
        body->Radius = 32;
        body->Top = {1, 1, 1, 0.07f};
        body->Bottom = {1, 1, 1, 0.03f};
        body->OutlineWidth = 3;
        body->OutlineColor = {1, 1, 1, 0.15f};
        Object* icon = ui.runtime.CreateObject("Icon", row);
        icon->AddComponent<RectTransform>()->SetOffsets({-440, -50.5f}, {-339.5f, 50});
        icon->AddComponent<Image>()->Picture = assets.Find<Picture>("icon");
        MoveTo(y);
    }
    void MoveTo(float y) {
        row->GetComponent<RectTransform>()->SetOffsets({-465.25f, y - 69.75f},
                                                       {465.25f, y + 69.75f});
        ui.Frames(1);
    }

    Toolkit ui;
    Object* row = nullptr;
};

TEST(ScaledCopy, APictureMovedByPartsOfAPixelKeepsItsSizeAndIsCopiedAsItIs) {
    // Rounding a picture's two edges apart would make it a pixel taller at every other step of a
    // scroll, stretched while that changes and made again whenever it holds for a frame.
    Row scrolled(0);
    for (int step = 1; step <= 8; ++step) {
        const float y = 0.3f * static_cast<float>(step);
        scrolled.MoveTo(y);
        EXPECT_FALSE(scrolled.ui.driver.renderer()->WantsNextFrame(scrolled.ui.runtime))
            << "at " << y << ", nothing drawn stretched";
        Row still(y);
        EXPECT_TRUE(
            Same(scrolled.ui.driver.screen()->Capture(), still.ui.driver.screen()->Capture()))
            << "at " << y << ", the pixels of a row drawn there from the start";
    }
}

}  // namespace
}  // namespace platform
