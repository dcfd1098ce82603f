/*
 * Draws the built-in pictures in code, with no image files. Each drawing function makes a fresh
 * surface, paints it from back to front and returns it to the caller; they share only the card
 * size, kPi and a few shape helpers, so they can run in any order. AddDrawnPictures at the end
 * stores the functions under the names that assets ask for, and nothing is painted until a stored
 * function is called.
 */
#include "platform/render/drawn_pictures.h"

#include <cmath>
#include <vector>

#include "platform/render/draw.h"
#include "platform/render/picture.h"

namespace platform {

namespace {

constexpr int kCardW = 240, kCardH = 320;
constexpr float kPi = 3.14159265f;

// Walks once round the centre in points * 2 equal steps, switching between the outer and the inner
// radius. The walk starts at -90 degrees, which is straight up because y grows downwards. Five
// points give ten corners 36 degrees apart, the first at (c.x, c.y - outer).
std::vector<Vec2> StarPoints(Vec2 c, float outer, float inner, int points) {
    std::vector<Vec2> v;
    for (int i = 0; i < points * 2; ++i) {
        const float r = i % 2 == 0 ? outer : inner;
        const float angle = -kPi / 2 + static_cast<float>(i) * kPi / static_cast<float>(points);
        v.push_back({c.x + r * std::cos(angle), c.y + r * std::sin(angle)});
    }
    return v;
}

// A white card with a soft border, ready for a symbol.
SurfacePtr CardFace(uint32_t tint) {
    SurfacePtr s = NewSurface(kCardW, kCardH);
    // The 6 pixel inset on each side leaves a margin round the body; CardBack uses the same body,
    // so both sides of a card have one outline.
    const auto body = draw::RoundedRect(6, 6, kCardW - 12, kCardH - 12, 26);
    draw::Fill(s.get(), body,
               draw::Paint::Linear(Hex(0xffffff), Hex(0xf3efe8), {0, 0}, {0, kCardH}));
    draw::Stroke(s.get(), draw::RoundedRect(12, 12, kCardW - 24, kCardH - 24, 21), 3,
                 draw::Paint::Solid(Hex(tint, 0.35f)));
    return s;
}

SurfacePtr CardBack() {
    SurfacePtr s = NewSurface(kCardW, kCardH);
    const auto body = draw::RoundedRect(6, 6, kCardW - 12, kCardH - 12, 26);
    draw::Fill(s.get(), body,
               draw::Paint::Linear(Hex(0x5b6ee1), Hex(0x3f3ca8), {0, 0}, {kCardW, kCardH}));
    draw::Stroke(s.get(), draw::RoundedRect(20, 20, kCardW - 40, kCardH - 40, 16), 4,
                 draw::Paint::Solid(Hex(0xffffff, 0.55f)));
    for (int row = 0; row < 4; ++row) {
        for (int col = 0; col < 3; ++col) {
            // Dot centres fall at x 60, 120, 180 and y 70, 130, 190, 250, which is symmetric about
            // the card's centre (120, 160). A change of card size needs new numbers here.
            const Vec2 c{60.0f + static_cast<float>(col) * 60.0f,
                         70.0f + static_cast<float>(row) * 60.0f};
            draw::Fill(s.get(), draw::Circle(c, 9), draw::Paint::Solid(Hex(0xffffff, 0.28f)));
        }
    }
    return s;
}

SurfacePtr CardStar() {
    SurfacePtr s = CardFace(0xf2a93b);
    // A five-pointed star reaches 88 up but only about 71 down (88 * cos 36 degrees). Moving its
    // centre down by 6 evens this out: it spans y 78 to 237, leaving 78 above and 83 below.
    const auto star = StarPoints({kCardW / 2.0f, kCardH / 2.0f + 6}, 88, 38, 5);
    draw::Fill(s.get(), draw::Polygon(star),
               draw::Paint::Linear(Hex(0xffd45c), Hex(0xf29b2b), {0, 70}, {0, 250}));
    draw::Stroke(s.get(), draw::Polygon(star), 4, draw::Paint::Solid(Hex(0xd9801c)));
    return s;
}

draw::Distance Heart(Vec2 c, float size) {
    const float r = size * 0.3f;
    auto left = draw::Circle({c.x - r * 0.95f, c.y - r * 0.35f}, r);
    auto right = draw::Circle({c.x + r * 0.95f, c.y - r * 0.35f}, r);
    // The upper corners, at 1.86 r, lie just inside the circles, which reach about 1.9 r at that
    // height, so no corner sticks out of the lobes.
    const Vec2 tri[] = {{c.x - r * 1.86f, c.y - r * 0.05f},
                        {c.x + r * 1.86f, c.y - r * 0.05f},
                        {c.x, c.y + size * 0.55f}};
    return draw::Union(draw::Union(left, right), draw::Polygon(tri));
}

SurfacePtr CardHeart() {
    SurfacePtr s = CardFace(0xe0475b);
    const auto heart = Heart({kCardW / 2.0f, kCardH / 2.0f - 4}, 170);
    draw::Fill(s.get(), heart,
               draw::Paint::Linear(Hex(0xff7a8a), Hex(0xd8344d), {0, 90}, {0, 250}));
    return s;
}

SurfacePtr CardLeaf() {
    SurfacePtr s = CardFace(0x3faa6b);
    const Vec2 c{kCardW / 2.0f, kCardH / 2.0f};
    auto leaf = [c](Vec2 p) {
        // Two overlapping circles intersected: a lens, tilted.
        const float ca = std::cos(0.6f), sa = std::sin(0.6f);
        const Vec2 q{(p.x - c.x) * ca - (p.y - c.y) * sa, (p.x - c.x) * sa + (p.y - c.y) * ca};
        // Each value is the distance to a circle's edge, negative inside. The larger one is
        // negative only where a point is inside both circles. At the centre both are 60 - 110 =
        // -50, so the lens is 100 wide at its middle.
        const float a = (q - Vec2{-60, 0}).Length() - 110;
        const float b = (q - Vec2{60, 0}).Length() - 110;
        return std::max(a, b);
    };
    draw::Fill(s.get(), leaf,
               draw::Paint::Linear(Hex(0x7fd98f), Hex(0x2f9a5a), {60, 60}, {180, 260}));
    const Vec2 vein[] = {
        {c.x - 40, c.y + 62}, {c.x + 42, c.y - 64}, {c.x + 45, c.y - 60}, {c.x - 37, c.y + 66}};
    draw::Fill(s.get(), draw::Polygon(vein), draw::Paint::Solid(Hex(0xe9f7ec, 0.8f)));
    return s;
}

SurfacePtr CardSun() {
    SurfacePtr s = CardFace(0xf08a24);
    const Vec2 c{kCardW / 2.0f, kCardH / 2.0f};
    const auto rays = StarPoints(c, 96, 62, 12);
    draw::Fill(s.get(), draw::Polygon(rays), draw::Paint::Solid(Hex(0xffb547)));
    // The disc goes over the rays. Its radius of 56 is below the rays' inner radius of 62, which
    // leaves a 6 pixel band of ray colour around it.
    draw::Fill(s.get(), draw::Circle(c, 56),
               draw::Paint::Linear(Hex(0xffe27a), Hex(0xff9d2e), {0, c.y - 56}, {0, c.y + 56}));
    return s;
}

SurfacePtr IconCheck() {
    SurfacePtr s = NewSurface(64, 64);
    // Both arms run at 45 degrees and are offset by (8, 8) from edge to edge, so the tick is about
    // 11 pixels thick throughout.
    const Vec2 tick[] = {{12, 33}, {20, 25}, {28, 33}, {48, 13}, {56, 21}, {28, 49}};
    draw::Fill(s.get(), draw::Polygon(tick), draw::Paint::Solid(Hex(0xffffff)));
    return s;
}

SurfacePtr IconStar() {
    SurfacePtr s = NewSurface(96, 96);
    const auto star = StarPoints({48, 51}, 44, 19, 5);
    draw::Fill(s.get(), draw::Polygon(star),
               draw::Paint::Linear(Hex(0xffe07a), Hex(0xf5a623), {0, 8}, {0, 90}));
    return s;
}

SurfacePtr Knob() {
    SurfacePtr s = NewSurface(96, 96);
    // The shadow is painted first and 4 pixels lower than the disc, so it shows mainly below the
    // knob.
    draw::Shadow(s.get(), draw::Circle({48, 51}, 36), 6, Hex(0x2a2350, 0.35f));
    draw::Fill(s.get(), draw::Circle({48, 47}, 36),
               draw::Paint::Linear(Hex(0xffffff), Hex(0xe9e6f5), {0, 11}, {0, 83}));
    draw::Stroke(s.get(), draw::Circle({48, 47}, 36), 2, draw::Paint::Solid(Hex(0x8b80d9, 0.6f)));
    return s;
}

// A white ring a material colours (gold, silver) around a card.
SurfacePtr CardFrame() {
    // 24 pixels larger than a card each way, so a card centred in it has 12 to spare on each side.
    SurfacePtr s = NewSurface(kCardW + 24, kCardH + 24);
    draw::Stroke(s.get(), draw::RoundedRect(6, 6, kCardW + 12, kCardH + 12, 30), 8,
                 draw::Paint::Solid(Hex(0xffffff)));
    return s;
}

SurfacePtr Sparkle() {
    SurfacePtr s = NewSurface(32, 32);
    // Only the blurred shape is drawn, with no solid disc on top, which gives a glow without a
    // hard edge.
    draw::Shadow(s.get(), draw::Circle({16, 16}, 6), 8, Hex(0xffffff, 1));
    return s;
}

}  // namespace

void AddDrawnPictures() {
    AddPictureRecipe("card-back", CardBack);
    AddPictureRecipe("card-star", CardStar);
    AddPictureRecipe("card-heart", CardHeart);
    AddPictureRecipe("card-leaf", CardLeaf);
    AddPictureRecipe("card-sun", CardSun);
    AddPictureRecipe("icon-check", IconCheck);
    AddPictureRecipe("icon-star", IconStar);
    AddPictureRecipe("knob", Knob);
    AddPictureRecipe("sparkle", Sparkle);
    AddPictureRecipe("card-frame", CardFrame);
}

}  // namespace platform
