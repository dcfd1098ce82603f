// What drawn graphics keep of their pixels: one copy for every graphic that draws the same
// picture at the same size, none while hidden, and a turned copy only while drawn turned.

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

#include "platform/core/object.h"
#include "platform/render/draw_context.h"
#include "platform/render/material.h"
#include "platform/render/picture.h"
#include "platform/render/screen.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/mesh_renderer.h"
#include "platform/ui/renderer.h"
#include "platform/ui/shape.h"
#include "platform/ui/text.h"
#include "platform/ui/toolkit_fixture.h"

namespace platform {
namespace {

using testing::Toolkit;

SurfacePtr Checks(int width, int height) {
    SurfacePtr s = NewSurface(width, height);
    for (int y = 0; y < height; ++y) {
        Uint32* row = PixelRow(s.get(), y);
        for (int x = 0; x < width; ++x) {
            row[x] = (x / 3 + y / 5) % 2 == 0 ? 0xff3060c0u : 0x80f0e0a0u;
        }
    }
    return s;
}

bool Same(const SurfacePtr& a, const SurfacePtr& b) {
    return a && b && a->h == b->h && a->pitch == b->pitch &&
           std::memcmp(a->pixels, b->pixels, static_cast<size_t>(a->pitch) * a->h) == 0;
}

// How a card looks: its size, its shadow's offset and whether its face is drawn by a mesh.
struct Look {
    Vec2 size{240, 330};
    Vec2 shadowOffset{0, -8};
    bool mesh = false;
};

// A canvas of cards: each a shadowed shape with a picture over it.
struct Table {
    Table() : ui(true) {
        ui.driver.renderer()->SetAlwaysDraw(true);
        ui.runtime.assets().Add(std::make_unique<Picture>("face", Checks(157, 211)));
        Object* canvas = ui.runtime.CreateObject("Canvas");
        canvas->AddComponent<RectTransform>();
        canvas->AddComponent<Canvas>();
        screen = ui.runtime.CreateObject("Screen", canvas);
        Fill(screen);
    }

    // A card centred at a point of the 1080 x 1920 canvas (y up).
    Object* Card(Vec2 at, const Look& look = {}) {
        Object* card = ui.runtime.CreateObject("Card", screen);
        const Vec2 centre = at - Vec2{540, 960};
        card->AddComponent<RectTransform>()->SetOffsets(centre - look.size * 0.5f,
                                                        centre + look.size * 0.5f);
        Shape* shape = card->AddComponent<Shape>();
        shape->Radius = 18;
        shape->ShadowColor = {0, 0, 0, 0.4f};
        shape->ShadowSoftness = 10;
        shape->ShadowOffset = look.shadowOffset;
        Object* face = ui.runtime.CreateObject("Face", card);
        Fill(face);
        const Picture* picture = ui.runtime.assets().Find<Picture>("face");
        if (look.mesh) {
            Material::Data paint;
            paint.Picture = picture;
            auto material =
                std::make_unique<Material>("face-" + std::to_string(++materials), paint);
            face->AddComponent<MeshRenderer>()->Material = material.get();
            ui.runtime.assets().Add(std::move(material));
        } else {
            face->AddComponent<Image>()->Picture = picture;
        }
        return card;
    }

    static void Fill(Object* object) {
        RectTransform* rect = object->AddComponent<RectTransform>();
        rect->SetAnchors({0, 0}, {1, 1});
        rect->SetOffsets({0, 0}, {0, 0});
    }

    SurfacePtr Frame() {
        ui.Frames(1);
        return ui.driver.screen()->Capture();
    }

    Toolkit ui;
    Object* screen = nullptr;
    int materials = 0;
};

// Whether two captures (three bytes a pixel) agree inside a box of output pixels (y down).
bool SameIn(const SurfacePtr& a, const SurfacePtr& b, SDL_Rect box) {
    for (int y = box.y; y < box.y + box.h; ++y) {
        const auto* rowA = static_cast<const Uint8*>(a->pixels) + y * a->pitch + box.x * 3;
        const auto* rowB = static_cast<const Uint8*>(b->pixels) + y * b->pitch + box.x * 3;
        if (std::memcmp(rowA, rowB, static_cast<size_t>(box.w) * 3) != 0) {
            return false;
        }
    }
    return true;
}

TEST(KeptCopies, GraphicsDrawingOnePictureAtOneSizeShareOneCopyAndDrawWhatTheirOwnWould) {
    // Cards that differ in one thing each that changes their pixels, three columns apart so
    // that no shadow reaches another card.
    const Look looks[] = {
        {},
        {{241, 330}, {0, -8}, false},  // a pixel wider
        {{240, 330}, {0, -9}, false},  // its shadow a unit lower
        {{240, 330}, {0, -8}, true},   // its face drawn by a mesh
        {{200, 275}, {0, -8}, false},  // smaller
    };
    auto place = [](int i) {
        return Vec2{200.0f + 340.0f * static_cast<float>(i % 3),
                    250.0f + 420.0f * static_cast<float>(i / 3)};
    };
    const size_t before = CachedTexture::HeldBytes();
    Table table;
    int i = 0;
    for (const Look& look : looks) {
        table.Card(place(i++), look);
    }
    table.Frame();
    const size_t distinct = CachedTexture::HeldBytes() - before;
    for (int copy = 0; copy < 4; ++copy) {
        table.Card(place(i++), looks[0]);
    }
    const SurfacePtr all = table.Frame();
    EXPECT_EQ(CachedTexture::HeldBytes() - before, distinct)
        << "cards that look alike hold nothing more";

    for (int at = 0; at < i; ++at) {
        const Look& look = at < 5 ? looks[at] : looks[0];
        Table alone;
        alone.Card(place(at), look);
        const Vec2 c = place(at);
        const SDL_Rect box{static_cast<int>(c.x - look.size.x / 2) - 40,
                           1920 - static_cast<int>(c.y + look.size.y / 2) - 40,
                           static_cast<int>(look.size.x) + 80, static_cast<int>(look.size.y) + 80};
        SurfacePtr one = alone.Frame();
        EXPECT_TRUE(SameIn(one, all, box)) << "card " << at << " differs from alone";
    }
}

TEST(KeptCopies, CardsComingToRestTogetherEndWithOneCopy) {
    // Cards grown a little over a few frames and held: each settles into its good copy a band of
    // rows per frame, all in the same frames.
    auto settle = [](int cards) {
        const size_t before = CachedTexture::HeldBytes();
        Table table;
        for (int i = 0; i < cards; ++i) {
            table.Card({200.0f + 340.0f * static_cast<float>(i % 3),
                        400.0f + 520.0f * static_cast<float>(i / 3)});
        }
        for (float scale : {1.0f, 1.04f, 1.08f, 1.12f, 1.12f, 1.12f, 1.12f, 1.12f, 1.12f}) {
            table.screen->SetLocalScale({scale, scale, 1});
            table.Frame();
        }
        EXPECT_FALSE(table.ui.driver.renderer()->WantsNextFrame(table.ui.runtime));
        return CachedTexture::HeldBytes() - before;
    };
    EXPECT_EQ(settle(6), settle(1));
}

TEST(KeptCopies, AHiddenScreenHoldsNoCopiesAndShownAgainDrawsTheSame) {
    const size_t before = CachedTexture::HeldBytes();
    Table table;
    table.Card({300, 600});
    table.Card({700, 1100}, {{320, 440}});
    Object* label = table.ui.runtime.CreateObject("Label", table.screen);
    label->AddComponent<RectTransform>()->SetOffsets({-440, 240}, {440, 440});
    label->AddComponent<Text>()->Content = "Kept while shown";
    const SurfacePtr shown = table.Frame();
    EXPECT_GT(CachedTexture::HeldBytes(), before);

    table.screen->SetActive(false);
    table.Frame();
    EXPECT_EQ(CachedTexture::HeldBytes(), before) << "nothing kept for a hidden screen";

    table.screen->SetActive(true);
    EXPECT_TRUE(Same(table.Frame(), shown));
}

TEST(KeptCopies, ATurnedCopyIsKeptOnlyWhileDrawnTurned) {
    const size_t before = CachedTexture::HeldBytes();
    Table table;
    Object* card = table.Card({540, 960});
    const SurfacePtr upright = table.Frame();
    const size_t held = CachedTexture::HeldBytes() - before;

    card->SetLocalRotation(20);
    table.Frame();
    table.Frame();
    EXPECT_GT(CachedTexture::HeldBytes() - before, held) << "turned, a turned copy is kept";

    card->SetLocalRotation(0);
    EXPECT_TRUE(Same(table.Frame(), upright));
    EXPECT_EQ(CachedTexture::HeldBytes() - before, held) << "upright again, it is dropped";
}

}  // namespace
}  // namespace platform
