// Rounded boxes are painted a row at a time (whole runs inside and outside at once, the edges pixel
// by pixel) and blends are remembered along runs of one colour; every picture kept between runs
// rests on those giving the very bytes of the plain pixel-by-pixel drawing, kept here to hold them
// to it.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/render/draw.h"
#include "platform/render/surface.h"

namespace platform {
namespace {

// The drawing as first written: every pixel of the surface, the coverage from the general
// distance, the straight-alpha blend worked out in full.
namespace plain {

Uint32 Over(Uint32 dst, Color src, float coverage) {
    const float sa = src.a * coverage;
    if (sa <= 0) {
        return dst;
    }
    const Color d = UnpackPixel(dst);
    const float oa = sa + d.a * (1 - sa);
    auto mix = [&](float s, float dc) { return (s * sa + dc * d.a * (1 - sa)) / oa; };
    return PackPixel({mix(src.r, d.r), mix(src.g, d.g), mix(src.b, d.b), oa});
}

template <class Coverage>
void Composite(SDL_Surface* surface, const Coverage& coverage, const draw::Paint& paint) {
    for (int y = 0; y < surface->h; ++y) {
        Uint32* row = PixelRow(surface, y);
        for (int x = 0; x < surface->w; ++x) {
            const Vec2 p{static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f};
            const float c = coverage(p);
            if (c > 0) {
                row[x] = Over(row[x], paint.At(p), c);
            }
        }
    }
}

draw::Distance RoundedRect(float x, float y, float w, float h, float radius) {
    const float r = std::clamp(radius, 0.0f, std::min(w, h) * 0.5f);
    const Vec2 centre{x + w * 0.5f, y + h * 0.5f};
    const Vec2 half{w * 0.5f - r, h * 0.5f - r};
    return [=](Vec2 p) {
        const float qx = std::abs(p.x - centre.x) - half.x;
        const float qy = std::abs(p.y - centre.y) - half.y;
        const float outside = std::hypot(std::max(qx, 0.0f), std::max(qy, 0.0f));
        return outside + std::min(std::max(qx, qy), 0.0f) - r;
    };
}

void Fill(SDL_Surface* s, const draw::Distance& shape, const draw::Paint& paint) {
    Composite(
        s, [&](Vec2 p) { return std::clamp(0.5f - shape(p), 0.0f, 1.0f); }, paint);
}

void Stroke(SDL_Surface* s, const draw::Distance& shape, float width, const draw::Paint& paint) {
    Composite(
        s, [&](Vec2 p) { return std::clamp(0.5f + width * 0.5f - std::abs(shape(p)), 0.0f, 1.0f); },
        paint);
}

void Shadow(SDL_Surface* s, const draw::Distance& shape, float softness, Color color) {
    const float soft = std::max(softness, 0.5f);
    Composite(
        s,
        [&](Vec2 p) {
            const float t = std::clamp(0.5f - shape(p) / (2 * soft), 0.0f, 1.0f);
            return t * t * (3 - 2 * t);
        },
        draw::Paint::Solid(color));
}

}  // namespace plain

// What lies beneath: nothing, one opaque colour, or pixels that all differ (colour and alpha), so
// that a remembered blend is only ever reused for the same pixel beneath.
enum class Ground { Clear, Opaque, Speckled };

SurfacePtr Grounded(int w, int h, Ground ground) {
    SurfacePtr s = NewSurface(w, h);
    uint32_t seed = 12345;
    for (int y = 0; y < h; ++y) {
        Uint32* row = PixelRow(s.get(), y);
        for (int x = 0; x < w; ++x) {
            seed = seed * 1664525u + 1013904223u;
            row[x] = ground == Ground::Clear    ? 0
                     : ground == Ground::Opaque ? 0xff3a6b8cu
                     : (x / 3 + y) % 4 == 0     ? row[std::max(x - 1, 0)]  // short runs too
                                                : seed;
        }
    }
    return s;
}

// The first pixel at which two pictures of one size differ, or "" when none does.
std::string FirstDifference(SDL_Surface* a, SDL_Surface* b) {
    for (int y = 0; y < a->h; ++y) {
        for (int x = 0; x < a->w; ++x) {
            const Uint32 pa = PixelRow(a, y)[x], pb = PixelRow(b, y)[x];
            if (pa != pb) {
                char text[96];
                std::snprintf(text, sizeof text, "at (%d, %d): %08x, expected %08x", x, y,
                              static_cast<unsigned>(pb), static_cast<unsigned>(pa));
                return text;
            }
        }
    }
    return "";
}

struct Box {
    const char* name;
    int surfaceW, surfaceH;
    float x, y, w, h, radius;
};

// Sizes odd and even, whole and fractional places, radii from none to past half a side, boxes
// hanging off the surface, centred on a pixel's centre and on its edge, one pixel and none.
const Box kBoxes[] = {
    {"one pixel", 1, 1, 0, 0, 1, 1, 0},
    {"one pixel, round", 1, 1, 0, 0, 1, 1, 0.5f},
    {"one pixel in a margin", 5, 5, 2, 2, 1, 1, 0.3f},
    {"a pixel's sliver", 6, 4, 2.3f, 1.1f, 0.4f, 1.7f, 0.1f},
    {"square corners, whole", 24, 18, 3, 2, 17, 11, 0},
    {"square corners, covering all", 13, 9, 0, 0, 13, 9, 0},
    {"square corners, fractional", 23, 17, 2.25f, 1.75f, 16.6f, 11.3f, 0},
    {"small radius, odd", 31, 27, 4, 5, 21, 15, 3},
    {"radius half the height: a pill", 40, 20, 2, 2, 35, 13, 6.5f},
    {"radius half the side: a circle", 25, 25, 3, 3, 19, 19, 9.5f},
    {"radius past half the side", 25, 21, 2, 3, 19, 13, 40},
    {"negative radius", 20, 20, 2, 2, 15, 15, -4},
    {"centred on a pixel's centre", 21, 21, 2.5f, 2.5f, 16, 16, 5},
    {"hanging off every side", 20, 16, -6, -5, 33, 27, 7},
    {"off to the left, cut", 30, 12, -20, 1, 26, 9, 4},
    {"wholly off the surface", 12, 12, 30, 30, 8, 8, 2},
    {"no width", 12, 12, 4, 2, 0, 8, 2},
    {"a thin line", 30, 9, 2, 4, 26, 0.6f, 0.3f},
    {"a panel as the gate has one", 190, 150, 28, 22, 134, 96, 22},
};

struct Mark {
    const char* name;
    enum { Fill, Stroke, Shadow } kind;
    float size;  // a stroke's width, a shadow's softness
};

const Mark kMarks[] = {
    {"fill", Mark::Fill, 0},
    {"stroke 1", Mark::Stroke, 1},
    {"stroke 0.6", Mark::Stroke, 0.6f},
    {"stroke 5", Mark::Stroke, 5},
    {"stroke 0", Mark::Stroke, 0},
    {"stroke past the box", Mark::Stroke, 30},
    {"stroke -3", Mark::Stroke, -3},
    {"shadow 0", Mark::Shadow, 0},
    {"shadow 1.5", Mark::Shadow, 1.5f},
    {"shadow 6", Mark::Shadow, 6},
    {"shadow 40", Mark::Shadow, 40},
};

struct Look {
    const char* name;
    draw::Paint paint;
};

const Look kLooks[] = {
    {"opaque", draw::Paint::Solid({0.9f, 0.3f, 0.1f, 1})},
    {"see-through", draw::Paint::Solid({0.2f, 0.5f, 0.9f, 0.45f})},
    {"invisible", draw::Paint::Solid({1, 1, 1, 0})},
    {"top to bottom",
     draw::Paint::Linear({1, 0.8f, 0.2f, 1}, {0.1f, 0.2f, 0.6f, 1}, {0, 2}, {0, 14})},
    {"bottom to top, fading",
     draw::Paint::Linear({0, 0, 0, 0.1f}, {1, 1, 1, 0.9f}, {3, 20}, {3, -1})},
    {"across", draw::Paint::Linear({1, 0, 0, 1}, {0, 0, 1, 0.6f}, {0, 0}, {17, 0})},
    {"slanting", draw::Paint::Linear({0.3f, 1, 0.3f, 0.8f}, {1, 0.2f, 0.9f, 1}, {0, 0}, {9, 13})},
    {"no length", draw::Paint::Linear({0.5f, 0.5f, 0.5f, 1}, {0, 0, 0, 1}, {4, 4}, {4, 4})},
};

TEST(Draw, RoundedBoxesPaintTheBytesOfThePlainDrawing) {
    for (const Box& box : kBoxes) {
        const draw::RoundedBox fast = draw::RoundedRect(box.x, box.y, box.w, box.h, box.radius);
        const draw::Distance slow = plain::RoundedRect(box.x, box.y, box.w, box.h, box.radius);
        for (const Mark& mark : kMarks) {
            for (const Look& look : kLooks) {
                for (const Ground ground : {Ground::Clear, Ground::Opaque, Ground::Speckled}) {
                    const SurfacePtr expected = Grounded(box.surfaceW, box.surfaceH, ground);
                    const SurfacePtr drawn = Grounded(box.surfaceW, box.surfaceH, ground);
                    switch (mark.kind) {
                        case Mark::Fill:
                            plain::Fill(expected.get(), slow, look.paint);
                            draw::Fill(drawn.get(), fast, look.paint);
                            break;
                        case Mark::Stroke:
                            plain::Stroke(expected.get(), slow, mark.size, look.paint);
                            draw::Stroke(drawn.get(), fast, mark.size, look.paint);
                            break;
                        case Mark::Shadow:
                            plain::Shadow(expected.get(), slow, mark.size, look.paint.from);
                            draw::Shadow(drawn.get(), fast, mark.size, look.paint.from);
                            break;
                    }
                    const std::string difference = FirstDifference(expected.get(), drawn.get());
                    EXPECT_EQ(difference, "") << box.name << ", " << mark.name << ", " << look.name
                                              << ", ground " << static_cast<int>(ground);
                }
            }
        }
    }
}

// Polygons are painted only near the box around their points: the same bytes as every pixel of
// the surface, for marks that reach far (a wide stroke, a soft shadow) and polygons cut by the
// surface's sides.
TEST(Draw, PolygonsPaintTheBytesOfThePlainDrawing) {
    const struct {
        const char* name;
        std::vector<Vec2> points;
    } polygons[] = {
        {"star crossing itself", {{20, 2}, {25, 30}, {3, 12}, {37, 12}, {15, 30}}},
        {"thin triangle", {{4.2f, 3}, {35.7f, 9.1f}, {5, 4.4f}}},
        {"turned card off the top left", {{-6, 4}, {12, -9}, {26, 14}, {8, 27}}},
        {"off the bottom right", {{30, 20}, {52, 25}, {44, 41}}},
        {"smaller than a pixel", {{10.2f, 10.1f}, {10.7f, 10.3f}, {10.4f, 10.8f}}},
        {"wholly off the surface", {{60, 50}, {70, 50}, {65, 58}}},
        {"no points", {}},
    };
    const Mark marks[] = {{"fill", Mark::Fill, 0},
                          {"stroke 2.5", Mark::Stroke, 2.5f},
                          {"stroke past the surface", Mark::Stroke, 50},
                          {"shadow 3", Mark::Shadow, 3},
                          {"shadow 12", Mark::Shadow, 12}};
    for (const auto& polygon : polygons) {
        const draw::PolygonShape fast = draw::Polygon(polygon.points);
        const draw::Distance slow = draw::Polygon(polygon.points);  // as a general distance
        for (const Mark& mark : marks) {
            for (const Look& look : kLooks) {
                for (const Ground ground : {Ground::Clear, Ground::Speckled}) {
                    const SurfacePtr expected = Grounded(40, 32, ground);
                    const SurfacePtr drawn = Grounded(40, 32, ground);
                    switch (mark.kind) {
                        case Mark::Fill:
                            plain::Fill(expected.get(), slow, look.paint);
                            draw::Fill(drawn.get(), fast, look.paint);
                            break;
                        case Mark::Stroke:
                            plain::Stroke(expected.get(), slow, mark.size, look.paint);
                            draw::Stroke(drawn.get(), fast, mark.size, look.paint);
                            break;
                        case Mark::Shadow:
                            plain::Shadow(expected.get(), slow, mark.size, look.paint.to);
                            draw::Shadow(drawn.get(), fast, mark.size, look.paint.to);
                            break;
                    }
                    EXPECT_EQ(FirstDifference(expected.get(), drawn.get()), "")
                        << polygon.name << ", " << mark.name << ", " << look.name << ", ground "
                        << static_cast<int>(ground);
                }
            }
        }
    }
}

// Shapes of any other kind go pixel by pixel through their distance, with the blend shortened
// where the paint ends opaque and remembered along runs: the same bytes too, and a rounded box
// passed as a general distance draws as it does by rows.
TEST(Draw, OtherShapesAndLayersPaintTheBytesOfThePlainDrawing) {
    const struct {
        const char* name;
        draw::Distance fast, slow;
    } shapes[] = {
        {"circle", draw::Circle({19.5f, 15}, 11.3f), draw::Circle({19.5f, 15}, 11.3f)},
        {"union", draw::Union(draw::Circle({8, 8}, 6), draw::RoundedRect(10, 12, 25, 14, 4)),
         draw::Union(draw::Circle({8, 8}, 6), plain::RoundedRect(10, 12, 25, 14, 4))},
        {"rounded box as a distance", draw::Distance(draw::RoundedRect(4, 3, 30, 22, 8)),
         plain::RoundedRect(4, 3, 30, 22, 8)},
    };
    for (const auto& shape : shapes) {
        for (const Look& look : kLooks) {
            for (const Ground ground : {Ground::Clear, Ground::Speckled}) {
                const SurfacePtr expected = Grounded(40, 32, ground);
                const SurfacePtr drawn = Grounded(40, 32, ground);
                plain::Shadow(expected.get(), shape.slow, 3, look.paint.to);
                draw::Shadow(drawn.get(), shape.fast, 3, look.paint.to);
                plain::Fill(expected.get(), shape.slow, look.paint);
                draw::Fill(drawn.get(), shape.fast, look.paint);
                plain::Stroke(expected.get(), shape.slow, 2.5f,
                              draw::Paint::Solid(look.paint.from));
                draw::Stroke(drawn.get(), shape.fast, 2.5f, draw::Paint::Solid(look.paint.from));
                EXPECT_EQ(FirstDifference(expected.get(), drawn.get()), "")
                    << shape.name << ", " << look.name << ", ground " << static_cast<int>(ground);
            }
        }
    }

    // A shape as one is made: its shadow, its body and its outline, one over the other, on a
    // surface of its own with a margin for the shadow.
    const SurfacePtr expected = Grounded(231, 173, Ground::Clear);
    const SurfacePtr drawn = Grounded(231, 173, Ground::Clear);
    const draw::Paint body =
        draw::Paint::Linear({0.96f, 0.93f, 0.88f, 1}, {0.86f, 0.8f, 0.74f, 1}, {0, 30}, {0, 143});
    const draw::Paint outline = draw::Paint::Solid({0.4f, 0.3f, 0.25f, 0.8f});
    plain::Shadow(expected.get(), plain::RoundedRect(30, 36, 171, 113, 26), 14.2f, {0, 0, 0, 0.3f});
    plain::Fill(expected.get(), plain::RoundedRect(30, 30, 171, 113, 26), body);
    plain::Stroke(expected.get(), plain::RoundedRect(32, 32, 167, 109, 24), 4, outline);
    draw::Shadow(drawn.get(), draw::RoundedRect(30, 36, 171, 113, 26), 14.2f, {0, 0, 0, 0.3f});
    draw::Fill(drawn.get(), draw::RoundedRect(30, 30, 171, 113, 26), body);
    draw::Stroke(drawn.get(), draw::RoundedRect(32, 32, 167, 109, 24), 4, outline);
    EXPECT_EQ(FirstDifference(expected.get(), drawn.get()), "");
}

}  // namespace
}  // namespace platform
