/*
 * Draws the achievement badges, the guide's art and the board stains in code and catalogues them
 * as picture recipes. A shape is a Distance, a function that gives a point's distance in pixels to
 * the outline, negative inside; small helpers build, join, move and scale such functions, and the
 * draw calls turn them into pixels. Each drawer paints its layers back to front on one surface.
 * AddAchievementPictures pairs names with drawers, and Cached runs a drawer at the first request
 * and shares the pixels from then on.
 */
#include "memory/achievement_pictures.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <initializer_list>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "platform/render/draw.h"
#include "platform/render/picture.h"
#include "platform/render/surface.h"
#include "platform/render/text_render.h"

namespace {

using platform::Color;
using platform::SurfacePtr;
using platform::Vec2;
using platform::draw::Distance;
using platform::draw::Paint;
namespace draw = platform::draw;

constexpr float kPi = 3.14159265f;
constexpr int kBadge = 160;
const Vec2 kCentre{80, 78};  // the medallion's centre; the room below it is for its shadow
// Around the centre the rim covers x 10 to 150 and y 8 to 148 of the 160-pixel badge. The shadow
// disc, 4 lower and 2 smaller, reaches y 150 before its blur, so a larger rim would soon push the
// shadow off the picture.
constexpr float kRim = 70;   // the medallion's outer edge
constexpr float kFace = 61;  // the face inside the rim

// ---- Colours

using platform::Hex;

// Mixes toward black by a fraction, as Lighter does toward white: 0 leaves the colour alone and 1
// reaches the end. A channel of 0.4 darkened by 0.25 becomes 0.3, and lightened by 0.5 becomes
// 0.7. Alpha is kept, so a see-through colour stays so.
Color Darker(Color c, float by) {
    return {c.r * (1 - by), c.g * (1 - by), c.b * (1 - by), c.a};
}

Color Lighter(Color c, float by) {
    return {c.r + (1 - c.r) * by, c.g + (1 - c.g) * by, c.b + (1 - c.b) * by, c.a};
}

Color Alpha(Color c, float a) {
    return {c.r, c.g, c.b, a};
}

// A vertical gradient over the span [top, bottom] of the surface.
Paint Vertical(Color top, Color bottom, float from, float to) {
    return Paint::Linear(top, bottom, {0, from}, {0, to});
}

// ---- Shapes (signed distances; the drawing helpers anti-alias them)

Vec2 Toward(float degrees, float length) {
    // Because y grows downward on the surface, angles run clockwise: 0 points right, 90 down and
    // -90 straight up. The angles of Star, Arc and Sector all follow from this.
    const float a = degrees * kPi / 180.0f;
    return {std::cos(a) * length, std::sin(a) * length};
}

Distance Poly(std::initializer_list<Vec2> points) {
    const std::vector<Vec2> v(points);
    return draw::Polygon(v);
}

// Measures in a space where the ellipse is a unit circle, then scales back by the smaller radius.
// The outline itself is exact, but distances along the longer axis come out too short: with radii
// 52 and 30, a point 52 pixels beyond the right end scores 30. That does for fills and clips; an
// even stroke would need a true distance.
Distance Ellipse(Vec2 c, float rx, float ry) {
    return [=](Vec2 p) {
        const float dx = (p.x - c.x) / rx, dy = (p.y - c.y) / ry;
        return (std::sqrt(dx * dx + dy * dy) - 1) * std::min(rx, ry);
    };
}

// A star of `points` tips; turn 0 puts a tip straight up.
Distance Star(Vec2 c, float outer, float inner, int points, float turnDegrees = 0) {
    std::vector<Vec2> v;
    // Tips and notches take turns, so there are twice as many corners as points. Five points give
    // ten corners 36 degrees apart, starting with a tip at -90; even corners lie on the outer
    // radius, odd ones on the inner.
    for (int i = 0; i < points * 2; ++i) {
        const float degrees =
            turnDegrees - 90 + static_cast<float>(i) * 180.0f / static_cast<float>(points);
        v.push_back(c + Toward(degrees, i % 2 == 0 ? outer : inner));
    }
    return draw::Polygon(v);
}

// A line from a to b with round ends.
Distance Capsule(Vec2 a, Vec2 b, float radius) {
    return [=](Vec2 p) {
        // Finds the nearest spot on the segment by projecting p onto it; holding t between 0 and 1
        // stops at the ends and makes them round. The two ends must differ, since equal ones would
        // divide by zero. The radius is half the line's thickness.
        const Vec2 ab = b - a, ap = p - a;
        const float t =
            std::clamp((ap.x * ab.x + ap.y * ab.y) / (ab.x * ab.x + ab.y * ab.y), 0.0f, 1.0f);
        return (ap - ab * t).Length() - radius;
    };
}

// The width is the full thickness, centred on the radius: radius 33 with width 9 covers 28.5 to
// 37.5 from the centre.
Distance Ring(Vec2 c, float radius, float width) {
    return [=](Vec2 p) { return std::abs((p - c).Length() - radius) - width / 2; };
}

// A stretch of a ring with round ends, from one angle to a larger one (degrees, clockwise on
// screen from the right).
Distance Arc(Vec2 c, float radius, float width, float from, float to) {
    // A point's angle is compared with the middle of the stretch, and the remainder folds the
    // difference into half a turn either way, so ranges may run past 360. The flip arrow's 160 to
    // 376 becomes a middle of 268 with 108 to each side. Within that span the shape is a ring;
    // beyond it, the nearer end point gives the round cap.
    const float mid = (from + to) / 2 * kPi / 180.0f, half = (to - from) / 2 * kPi / 180.0f;
    const Vec2 a = c + Toward(from, radius), b = c + Toward(to, radius);
    return [=](Vec2 p) {
        const Vec2 q = p - c;
        if (std::abs(std::remainder(std::atan2(q.y, q.x) - mid, 2 * kPi)) <= half) {
            return std::abs(q.Length() - radius) - width / 2;
        }
        return std::min((p - a).Length(), (p - b).Length()) - width / 2;
    };
}

// A pie slice between two angles (degrees, as for Arc).
Distance Sector(Vec2 c, float radius, float from, float to) {
    // The curve is made of 16 straight chords between 17 points, after the centre as the first
    // corner. A slice of 40 degrees bends every 2.5 degrees, but over half a turn each chord spans
    // 11.25, which starts to show at a large radius.
    std::vector<Vec2> v{c};
    for (int i = 0; i <= 16; ++i) {
        v.push_back(c + Toward(from + (to - from) * static_cast<float>(i) / 16, radius));
    }
    return draw::Polygon(v);
}

Distance Unite(std::vector<Distance> all) {
    return [all = std::move(all)](Vec2 p) {
        // The nearest part decides, so a point inside one part is inside the whole. Starting from
        // infinity, an empty list gives a shape that lies nowhere.
        float d = INFINITY;
        for (const Distance& part : all) {
            d = std::min(d, part(p));
        }
        return d;
    };
}

Distance Unite(std::initializer_list<Distance> parts) {
    // The elements of an initializer list are const and have to be copied here; a caller that
    // already holds a vector can move it into the other overload instead.
    return Unite(std::vector<Distance>(parts));
}

// Both shapes joined by a fillet of about `k` pixels where they meet.
Distance Blend(Distance a, Distance b, float k) {
    // A smooth minimum. Where one shape is nearer by k or more, h is 0 or 1 and that shape's
    // distance passes through unchanged; in between, the last term pulls the outline outward, at
    // most by k / 4 where both are equally far. With k at 8, a point 2 pixels outside both shapes
    // lands exactly on the joined edge. k must not be zero.
    return [a = std::move(a), b = std::move(b), k](Vec2 p) {
        const float da = a(p), db = b(p);
        const float h = std::clamp(0.5f + 0.5f * (db - da) / k, 0.0f, 1.0f);
        return db + (da - db) * h - k * h * (1 - h);
    };
}

Distance Meet(Distance a, Distance b) {
    // A point is inside only if both shapes contain it, so the larger distance counts. The drawers
    // mostly use this as a clip, to keep a gloss or a colour band within its plate.
    return [a = std::move(a), b = std::move(b)](Vec2 p) { return std::max(a(p), b(p)); };
}

// The shape grown outward by `by` pixels (shrunk when negative).
Distance Grown(Distance d, float by) {
    return [d = std::move(d), by](Vec2 p) { return d(p) - by; };
}

Distance Moved(Distance d, Vec2 by) {
    return [d = std::move(d), by](Vec2 p) { return d(p - by); };
}

// Turned clockwise on screen about a point.
Distance Turned(Distance d, Vec2 around, float degrees) {
    // The shape turns because the sample point is turned back the other way: after 90 degrees, the
    // point below the centre reads what used to lie to its right. Sine and cosine are worked out
    // once here and not again for every pixel.
    const float a = degrees * kPi / 180.0f, cs = std::cos(a), sn = std::sin(a);
    return [d = std::move(d), around, cs, sn](Vec2 p) {
        const Vec2 q = p - around;
        return d({around.x + q.x * cs + q.y * sn, around.y - q.x * sn + q.y * cs});
    };
}

// A shape drawn about the origin, moved to `at` and scaled by k (the symbols are drawn at badge
// size and grown for the guide).
Distance Placed(Distance d, Vec2 at, float k) {
    // The point is divided by k to enter the shape's own units, and the distance multiplied by k
    // to come back to pixels. Without the second step, stroke widths, shadows and edge smoothing
    // would change with the symbol's scale.
    return [d = std::move(d), at, k](Vec2 p) { return d((p - at) * (1 / k)) * k; };
}

// The lens where two circles overlap: `length` across, `width` thick, lying along x.
Distance Lens(float length, float width) {
    // Both circles pass through the two tips and bulge by half the width, which fixes their
    // radius. For the eye, 100 by 54, this is (50 * 50 + 27 * 27) / 54, about 59.8, with the
    // centres 32.8 above and below the axis. The width must be above zero.
    const float half = width / 2, reach = length / 2;
    const float r = (reach * reach + half * half) / (2 * half), off = r - half;
    return Meet(draw::Circle({0, -off}, r), draw::Circle({0, off}, r));
}

Distance Heart(Vec2 c, float size) {
    // Two circles make the lobes and a triangle the point. At size 24 the circles have radius 7.2
    // and sit 6.84 to either side, and the tip lies 13.2 below c, so c is not the middle of the
    // heart's height.
    const float r = size * 0.3f;
    return Unite({draw::Circle({c.x - r * 0.95f, c.y - r * 0.35f}, r),
                  draw::Circle({c.x + r * 0.95f, c.y - r * 0.35f}, r),
                  Poly({{c.x - r * 1.86f, c.y - r * 0.05f},
                        {c.x + r * 1.86f, c.y - r * 0.05f},
                        {c.x, c.y + size * 0.55f}})});
}

// A square tile turned to a diamond, `side` wide before turning.
Distance Diamond(Vec2 c, float side, float corner) {
    return Turned(draw::RoundedRect(c.x - side / 2, c.y - side / 2, side, side, corner), c, 45);
}

// ---- Text

// Text centred on a point by its inked pixels, not its line box, so that digits sit true; the
// glyphs are rendered white and take their colours while compositing.
void Label(SDL_Surface* s, const std::string& text, int pixelSize, Color face, Vec2 centre,
           Color shadow = {0, 0, 0, 0}) {
    platform::TextStyle style;
    style.fontFile = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";  // as the merge tiles
    style.pixelSize = pixelSize;
    SurfacePtr t = platform::RenderText(text, style);
    // If the text cannot be rendered, the badge simply goes without its number.
    if (!t) {
        return;
    }
    // The bounds start inside out, so the first inked pixel sets all four. If right is still -1
    // after the scan, the text had no ink and there is nothing to centre.
    int left = t->w, right = -1, top = t->h, bottom = -1;
    for (int y = 0; y < t->h; ++y) {
        const Uint32* row = platform::PixelRow(t.get(), y);
        for (int x = 0; x < t->w; ++x) {
            // The top byte is the pixel's alpha. Leaving out the faintest edge pixels keeps a
            // smoothing fringe on one side from pulling the number off centre.
            if ((row[x] >> 24) > 24) {
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
        }
    }
    if (right < 0) {
        return;
    }
    // The last inked column counts in full, hence the 1: ink in columns 3 to 10 has its middle at
    // 7, so for a centre of 80 the text starts at x 73.
    const int x =
        static_cast<int>(std::lround(centre.x - static_cast<float>(left + right + 1) / 2));
    const int y =
        static_cast<int>(std::lround(centre.y - static_cast<float>(top + bottom + 1) / 2));
    // The default shadow has zero alpha and means none. The shadow goes first so that the face
    // covers all but the 2 pixels showing below.
    if (shadow.a > 0) {
        draw::Blend(s, t.get(), x, y + 2, shadow);
    }
    draw::Blend(s, t.get(), x, y, face);
}

// ---- The medallion

// A disc with a rim lit from above, a face lit the other way so that it sits inside the rim, a
// gloss on its upper half and a dark hairline that keeps it apart from a light screen.
void Medallion(SDL_Surface* s, Color disc) {
    // The order of the layers makes the relief: the rim is painted as a full disc, and the smaller
    // face over it leaves a ring 9 pixels wide. The gloss is clipped 3 pixels inside the face so
    // that it stays clear of the line between the two.
    const Vec2 c = kCentre;
    draw::Shadow(s, draw::Circle({c.x, c.y + 4}, kRim - 2), 5, Hex(0x000000, 0.4f));
    draw::Fill(s, draw::Circle(c, kRim),
               Vertical(Lighter(disc, 0.55f), Darker(disc, 0.45f), c.y - kRim, c.y + kRim));
    draw::Fill(s, draw::Circle(c, kFace),
               Vertical(Darker(disc, 0.12f), Lighter(disc, 0.12f), c.y - kFace, c.y + kFace));
    draw::Stroke(s, draw::Circle(c, kFace), 2, Paint::Solid(Alpha(Darker(disc, 0.5f), 0.6f)));
    draw::Fill(s, Meet(draw::Circle(c, kFace - 3), Ellipse({c.x, c.y - 34}, 52, 30)),
               Vertical(Hex(0xffffff, 0.22f), Hex(0xffffff, 0), c.y - kFace, c.y - 8));
    draw::Stroke(s, draw::Circle(c, kRim - 0.75f), 1.5f, Paint::Solid(Darker(disc, 0.6f)));
}

// A symbol on the medallion: a soft shadow under it, then the shape.
void Emblem(SDL_Surface* s, const Distance& shape, const Paint& paint, Color disc) {
    draw::Shadow(s, Moved(shape, {0, 3}), 3, Alpha(Darker(disc, 0.7f), 0.55f));
    draw::Fill(s, shape, paint);
}

Paint White() {
    // The gradient is tied to the medallion and not to the shape, so parts painted by separate
    // calls, such as a card and its arrow, look lit by the same light.
    return Vertical(Hex(0xffffff), Hex(0xe6e9f2), kCentre.y - 46, kCentre.y + 46);
}

// ---- Symbols shared by the badges and the guide, drawn about `at` at scale k

struct Leaf {
    // Blade and veins stay separate shapes because each caller paints the veins over the blade in
    // a colour of its own.
    Distance blade;
    Distance veins;
};

// A leaf along x, `length` long: a round base at the left, the widest part a third of the way
// along, tapering to a sharp tip at the right.
Distance LeafBlade(float length, float width) {
    const float reach = length / 2;
    const auto half = [width](float u) {
        // The slope below samples slightly to each side of u and can step past a tip, where a
        // negative base under a fractional power would give NaN.
        u = std::clamp(u, -1.0f, 1.0f);
        // The two powers peak at about 1.14 near u = -0.37, so dividing by 1.14 makes the widest
        // half-thickness equal to width / 2: 25 for a blade 50 wide.
        return width / 2 / 1.14f * std::pow(1 - u, 1.3f) * std::pow(1 + u, 0.6f);
    };
    return [reach, half](Vec2 p) {
        const float u = p.x / reach;
        // Past either end there is no edge above or below, so the tip itself is the nearest point.
        if (std::abs(u) >= 1) {
            return (p - Vec2{u > 0 ? reach : -reach, 0}).Length();
        }
        // The gap to the edge above or below, shortened by the edge's slope.
        const float slope = (half(u + 0.01f) - half(u - 0.01f)) / (0.02f * reach);
        return (std::abs(p.y) - half(u)) / std::sqrt(1 + slope * slope);
    };
}

Leaf LeafAt(Vec2 at, float k) {
    // The leaf is built lying flat with its tip to the right, and the stalk overlaps the round
    // base so that no gap shows. Blade and veins then get the same turn of -40 degrees, which
    // points the tip up and to the right, and the same placement; treating one differently would
    // slide the veins off the blade.
    const Distance blade = Unite({LeafBlade(96, 50), Capsule({-46, 0}, {-58, 6}, 3.5f)});
    Distance veins = Capsule({-42, 0}, {36, 0}, 1.8f);
    for (float x : {-26.0f, -8.0f, 10.0f}) {
        const float reach = x < 0 ? 14 : 11;
        veins = Unite({veins, Capsule({x, 0}, {x + reach, -reach}, 1.5f),
                       Capsule({x, 0}, {x + reach, reach}, 1.5f)});
    }
    return {Placed(Turned(blade, {0, 0}, -40), at, k), Placed(Turned(veins, {0, 0}, -40), at, k)};
}

struct FlipCard {
    Distance card;
    Distance mark;
    Distance arrow;
};

// A card, tilted a little, under an arrow that swings over it from left to right.
FlipCard FlipCardAt(Vec2 at, float k) {
    const Vec2 card{2, 12};
    // The mark is turned about the same point and by the same angle as the card, so it stays fixed
    // to it.
    const Distance body = Turned(draw::RoundedRect(-16, -10, 32, 44, 6), card, 10);
    const Distance mark = Turned(Star({2, 12}, 10, 4.5f, 4), card, 10);
    const Vec2 hub{0, 8};
    const float radius = 38, end = 380;  // from the left, over the top, to just past the right
    const Vec2 base = hub + Toward(end, radius);
    // At the arc's end these point along the direction of travel and outward from the hub; the
    // head's tip lies 15 ahead of its base, which spans 11 to each side. The arc stops 4 degrees
    // early so that its round end disappears under the head.
    const Vec2 along = Toward(end + 90, 1), across = Toward(end, 1);
    const Distance arrow =
        Unite({Arc(hub, radius, 7, 160, end - 4),
               Poly({base + across * 11, base + along * 15, base - across * 11})});
    return {Placed(body, at, k), Placed(mark, at, k), Placed(arrow, at, k)};
}

struct Watch {
    Distance casing;  // the ring, the crown and the button
    Distance face;
    Distance marks;  // ticks, hand and hub
    Distance elapsed;
};

Watch WatchAt(Vec2 at, float k) {
    const Vec2 c{0, 6};
    const Distance casing = Unite(
        {Ring(c, 33, 9), draw::RoundedRect(-8, -40, 16, 9, 3), draw::RoundedRect(-4, -33, 8, 8, 1),
         Turned(draw::RoundedRect(22, -26, 11, 7, 2), {27.5f, -22.5f}, 45)});
    // The hand points to -50 degrees, which is also where the elapsed wedge ends after starting at
    // twelve o'clock, -90. The two angles must change together.
    Distance marks = Unite({Capsule(c, c + Toward(-50, 21), 3.2f), draw::Circle(c, 5)});
    for (int i = 0; i < 4; ++i) {
        const float a = static_cast<float>(i) * 90;
        marks = Unite({marks, Capsule(c + Toward(a, 20), c + Toward(a, 24), 2)});
    }
    // The face's radius of 29 reaches just under the casing, whose inner edge is at 28.5, so no
    // seam shows between them.
    return {Placed(casing, at, k), Placed(draw::Circle(c, 29), at, k), Placed(marks, at, k),
            Placed(Sector(c, 25, -90, -50), at, k)};
}

// A cup on a stand, drawn about the origin.
Distance CupShape() {
    // The bowl is the lower half of a circle, cut by a rectangle that starts at its centre line.
    // Everything is joined into one shape so that the outline runs round the whole cup without
    // lines where the parts overlap.
    const Distance bowl =
        Unite({Meet(draw::Circle({0, -22}, 30), draw::RoundedRect(-40, -22, 80, 60, 0)),
               draw::RoundedRect(-30, -32, 60, 12, 0), draw::RoundedRect(-34, -37, 68, 8, 3)});
    const Distance handles = Unite({Ring({-30, -16}, 11, 6), Ring({30, -16}, 11, 6)});
    const Distance stand =
        Unite({draw::RoundedRect(-5, 4, 10, 16, 2), Ellipse({0, 10}, 9, 4),
               draw::RoundedRect(-18, 20, 36, 8, 3), draw::RoundedRect(-25, 27, 50, 10, 4)});
    return Unite({bowl, handles, stand});
}

// ---- The badges

void Cup(SDL_Surface* s, Color disc, Color metal, bool gold) {
    const Vec2 c = kCentre + Vec2{0, 2};
    const float k = 1.15f;
    const Distance cup = Placed(CupShape(), c, k);
    draw::Shadow(s, Moved(cup, {0, 3}), 3, Alpha(Darker(disc, 0.7f), 0.6f));
    draw::Fill(s, cup, Vertical(Lighter(metal, 0.5f), Darker(metal, 0.3f), c.y - 42, c.y + 42));
    draw::Stroke(s, cup, 2, Paint::Solid(Darker(metal, 0.55f)));
    draw::Fill(s, Placed(Capsule({-21, -23}, {-16, -9}, 3), c, k),
               Paint::Solid(Hex(0xffffff, 0.6f)));
    // The star on the bowl is placed in the cup's own units and scales with k, while the two
    // sparks are offset in badge pixels. The silver cup gets a plain ring where the gold one has
    // its star.
    if (gold) {
        draw::Fill(s, Placed(Star({2, -15}, 11, 4.5f, 5), c, k), Paint::Solid(Hex(0xfffbe6)));
        for (const auto& [at, size] : {std::pair{Vec2{35, -38}, 12.0f}, {Vec2{-38, 24}, 7.0f}}) {
            draw::Fill(s, Star(c + at, size, size * 0.28f, 4), Paint::Solid(Hex(0xfff6c4)));
        }
    } else {
        draw::Stroke(s, Placed(draw::Circle({2, -15}, 7), c, k), 2.5f,
                     Paint::Solid(Darker(metal, 0.35f)));
    }
}

void FirstPair(SDL_Surface* s, Color disc) {
    const Color edge = Darker(disc, 0.4f);
    const Vec2 back = kCentre + Vec2{-15, -3}, front = kCentre + Vec2{15, 5};
    const auto card = [](Vec2 at, float turn) {
        return Turned(draw::RoundedRect(at.x - 21, at.y - 29, 42, 58, 7), at, turn);
    };
    // The back card is finished, heart included, before the front one starts, so that the front
    // card hides whatever it covers. Each heart is turned about its card's centre, not its own,
    // which keeps it in place on the tilted card.
    Emblem(s, card(back, -14), White(), disc);
    draw::Fill(s, Turned(Heart(back + Vec2{0, 2}, 24), back, -14), Paint::Solid(disc));
    Emblem(s, card(front, 12), White(), disc);
    draw::Stroke(s, card(front, 12), 2, Paint::Solid(edge));
    draw::Fill(s, Turned(Heart(front + Vec2{0, 2}, 24), front, 12), Paint::Solid(disc));
}

void FirstLevel(SDL_Surface* s, Color disc) {
    const Vec2 c = kCentre + Vec2{-2, 2};
    // One closed outline: the top edge runs left to right and the bottom edge back from right to
    // left, as the same direction twice would make the outline cross itself. Both follow the same
    // full sine wave over 60 pixels, so the cloth waves but stays 36 high throughout.
    std::vector<Vec2> cloth;
    for (int i = 0; i <= 12; ++i) {
        const float x = -22 + static_cast<float>(i) * 5;
        cloth.push_back(c + Vec2{x, -38 + 5 * std::sin((x + 22) / 60 * 2 * kPi)});
    }
    for (int i = 12; i >= 0; --i) {
        const float x = -22 + static_cast<float>(i) * 5;
        cloth.push_back(c + Vec2{x, -2 + 5 * std::sin((x + 22) / 60 * 2 * kPi)});
    }
    const Distance flag = Unite({Capsule(c + Vec2{-25, -40}, c + Vec2{-25, 44}, 4),
                                 draw::Circle(c + Vec2{-25, -44}, 6), draw::Polygon(cloth)});
    Emblem(s, flag, White(), disc);
    draw::Fill(s, Star(c + Vec2{9, -20}, 11, 4.6f, 5), Paint::Solid(disc));
}

void EasyRun(SDL_Surface* s, Color disc) {
    const Leaf leaf = LeafAt(kCentre + Vec2{2, 0}, 1.12f);
    Emblem(s, leaf.blade, White(), disc);
    draw::Fill(s, leaf.veins, Paint::Solid(Lighter(disc, 0.1f)));
}

void NormalRun(SDL_Surface* s, Color disc) {
    const FlipCard f = FlipCardAt(kCentre + Vec2{0, -2}, 1);
    Emblem(s, f.card, White(), disc);
    draw::Fill(s, f.mark, Paint::Solid(disc));
    Emblem(s, f.arrow, White(), disc);
}

void HardRun(SDL_Surface* s, Color disc) {
    const Watch w = WatchAt(kCentre + Vec2{0, -2}, 1.05f);
    // The watch's face is left unpainted so that the medallion shows through it. The faint wedge
    // goes down first, and the hand then covers its edge.
    draw::Fill(s, w.elapsed, Paint::Solid(Hex(0xffffff, 0.35f)));
    Emblem(s, Unite({w.casing, w.marks}), White(), disc);
}

void SilverTrophy(SDL_Surface* s, Color disc) {
    Cup(s, disc, Hex(0xd5dde6), false);
}

void GoldTrophy(SDL_Surface* s, Color disc) {
    Cup(s, disc, Hex(0xf5c542), true);
}

void SharpEyes(SDL_Surface* s, Color disc) {
    const Vec2 c = kCentre + Vec2{0, 6};
    const Distance eye = Moved(Lens(100, 54), c);
    Distance lashes = Capsule(c + Vec2{0, -33}, c + Vec2{0, -45}, 3);
    for (float side : {-1.0f, 1.0f}) {
        lashes = Unite({lashes, Capsule(c + Vec2{side * 22, -28}, c + Vec2{side * 31, -39}, 3)});
    }
    Emblem(s, Unite({eye, lashes}), White(), disc);
    draw::Fill(s, Meet(eye, draw::Circle(c, 19)), Paint::Solid(Darker(disc, 0.35f)));
    draw::Fill(s, draw::Circle(c, 9), Paint::Solid(Hex(0x1d1b26)));
    draw::Fill(s, draw::Circle(c + Vec2{6, -6}, 4.5f), Paint::Solid(Hex(0xffffff)));
}

void Mastery(SDL_Surface* s, Color disc) {
    const Vec2 c = kCentre + Vec2{0, 2};
    const Color gold = Hex(0xffc83d);
    std::vector<Distance> rays;
    // The rays point into the notches between the star's tips and the dots sit beyond the tips,
    // half a step of 36 degrees away. For i = 0 the ray lies at -54 and the dot at -90, straight
    // above the top tip.
    for (int i = 0; i < 5; ++i) {
        const float a = -90 + 36 + static_cast<float>(i) * 72;
        rays.push_back(Capsule(c + Toward(a, 36), c + Toward(a, 52), 3.5f));
        rays.push_back(draw::Circle(c + Toward(a - 36, 51), 3.5f));
    }
    const Distance star = Star(c, 38, 16, 5);
    Emblem(s, Unite(std::move(rays)), Paint::Solid(Hex(0xffe48a)), disc);
    Emblem(s, star, Vertical(Lighter(gold, 0.5f), Darker(gold, 0.1f), c.y - 38, c.y + 30), disc);
    draw::Stroke(s, star, 2, Paint::Solid(Darker(gold, 0.45f)));
}

void PerfectLevel(SDL_Surface* s, Color disc) {
    const Vec2 c = kCentre;
    const float k = 0.64f;
    // The bolt is drawn 74 units up and down; at scale 0.64 that is about 47 pixels, which is why
    // its gradient spans 48 to either side of the centre.
    const Distance bolt = Placed(
        Poly({{12, -74}, {-44, 12}, {-6, 12}, {-20, 74}, {44, -18}, {4, -18}, {24, -74}}), c, k);
    draw::Shadow(s, bolt, 9, Hex(0xfff0a0, 0.6f));
    Emblem(s, bolt, Vertical(Hex(0xfffbe0), Hex(0xffd34a), c.y - 48, c.y + 48), disc);
    for (const auto& [at, size] : {std::pair{Vec2{-30, -26}, 9.0f}, {Vec2{32, 24}, 7.0f}}) {
        draw::Fill(s, Star(c + at, size, size * 0.28f, 4), Paint::Solid(Hex(0xfff6c4)));
    }
}

// A merge tile's colours (the same as on the board, merge/tile_pictures.cpp).
struct TileLook {
    uint32_t top;
    uint32_t bottom;
    uint32_t digits;
};

void FirstMerge(SDL_Surface* s, Color disc) {
    const TileLook cream{0xfbf6ee, 0xf0e6d6, 0x5a4a3a};
    for (float side : {-1.0f, 1.0f}) {
        const Vec2 at = kCentre + Vec2{side * 21, 8};
        const Distance tile = Turned(Diamond(at, 40, 7), at, side * 12);
        Emblem(s, tile, Vertical(Hex(cream.top), Hex(cream.bottom), at.y - 28, at.y + 28), disc);
        draw::Stroke(s, tile, 2, Paint::Solid(Hex(0x8a6a4a)));
        Label(s, "2", 22, Hex(cream.digits), at);
    }
    draw::Fill(s, Star(kCentre + Vec2{0, -34}, 15, 4, 4), Paint::Solid(Hex(0xfff6c4)));
}

void TileBadge(SDL_Surface* s, int step) {
    const TileLook looks[] = {
        {0x4fa3c7, 0x2f7aa6, 0xffffff},  // 512
        {0x5a5fc8, 0x3b3d9a, 0xffffff},  // 1024
        {0x2a9d8f, 0x17655c, 0xffffff},  // 2048, the first tile with a star
        {0xffe27a, 0xd99a1c, 0x4a2c00},  // 4096, the golden one
    };
    // step must be 8 to 11, as it indexes the table directly. It counts doublings from the tile 2
    // at step 0, so the number is 1 << (step + 1): 512 for 8 and 4096 for 11.
    const TileLook& look = looks[step - 8];
    const Vec2 c = kCentre;
    if (step == 11) {
        // Only the 4096 badge has these beams. Their star is larger than the medallion and is
        // clipped to just inside the face, so that the beams seem to run out under the rim.
        draw::Fill(s, Meet(draw::Circle(c, kFace - 2), Star(c, 80, 30, 12, 15)),
                   Paint::Solid(Hex(0xfff2b0, 0.35f)));
    }
    // Standing on its corner, a square of side 82 reaches just under 58 pixels from the centre,
    // less for the rounding, and so still fits inside the face's radius of 61.
    const float side = 82;
    const Distance tile = Diamond(c, side, 13);
    draw::Shadow(s, Moved(tile, {0, 4}), 4, Hex(0x000000, 0.35f));
    draw::Fill(s, tile, Vertical(Hex(look.top), Hex(look.bottom), c.y - 56, c.y + 56));
    if (step <= 9) {
        draw::Stroke(s, Diamond(c, side - 12, 8), 2, Paint::Solid(Hex(0xffffff, 0.45f)));
        draw::Stroke(s, Diamond(c, side - 22, 6), 1.5f, Paint::Solid(Hex(0xffffff, 0.3f)));
    } else if (step == 10) {
        draw::Stroke(s, tile, 4, Paint::Solid(Hex(0xe8fff9)));
        draw::Fill(s, Star(c, 36, 16, 8), Paint::Solid(Hex(0xffffff, 0.22f)));
    } else {
        draw::Stroke(s, tile, 4, Paint::Solid(Hex(0x7a4a00)));
        draw::Stroke(s, Diamond(c, side - 12, 8), 1.5f, Paint::Solid(Hex(0xfff6c8)));
        draw::Fill(s, Star(c, 38, 12, 12), Paint::Solid(Hex(0xffffff, 0.45f)));
    }
    const std::string number = std::to_string(1 << (step + 1));
    const bool light = look.digits == 0xffffff;
    // Three digits have room for size 31, four need 25. Dark digits get a shadow of zero alpha,
    // which Label takes as none.
    Label(s, number, number.size() > 3 ? 25 : 31, Hex(look.digits), c,
          light ? Hex(0x000000, 0.35f) : Color{0, 0, 0, 0});
}

void HighScore(SDL_Surface* s, Color disc) {
    const Vec2 c = kCentre + Vec2{4, 4};
    // Each bar's top offset and height add up to 34 (6 + 28, -10 + 44, -28 + 62), so all three end
    // on one line, 2 pixels above the base strip. A change to a bar's height has to move its top
    // by the same amount.
    const Distance bars = Unite({draw::RoundedRect(c.x - 36, c.y + 6, 18, 28, 4),
                                 draw::RoundedRect(c.x - 11, c.y - 10, 18, 44, 4),
                                 draw::RoundedRect(c.x + 14, c.y - 28, 18, 62, 4),
                                 draw::RoundedRect(c.x - 44, c.y + 36, 84, 5, 2.5f)});
    Emblem(s, bars, White(), disc);
    const Color gold = Hex(0xffc83d);
    const Distance star = Star(c + Vec2{-26, -24}, 17, 7.5f, 5);
    Emblem(s, star, Vertical(Lighter(gold, 0.5f), gold, c.y - 40, c.y - 10), disc);
    draw::Stroke(s, star, 1.5f, Paint::Solid(Darker(gold, 0.45f)));
}

void BareHands(SDL_Surface* s, Color disc) {
    // The fingers are joined to each other by a plain union, which keeps them apart, and only then
    // blended into the palm, the thumb and the wrist. Separate fillets let each joint have its own
    // softness; a union throughout would leave creases.
    const Distance fingers =
        Unite({Capsule({-14, -2}, {-24, -36}, 5.5f), Capsule({-4, -4}, {-5, -46}, 5.8f),
               Capsule({7, -4}, {13, -42}, 5.6f), Capsule({17, 0}, {29, -26}, 5.2f)});
    const Distance palm = draw::RoundedRect(-22, -8, 44, 42, 16);
    const Distance thumb = Capsule({-18, 16}, {-41, -3}, 6.5f);
    const Distance wrist = draw::RoundedRect(-14, 26, 28, 20, 6);
    const Distance hand = Blend(Blend(Blend(palm, fingers, 5), thumb, 6), wrist, 8);
    Emblem(s, Moved(hand, kCentre + Vec2{2, 0}), White(), disc);
}

void Regular(SDL_Surface* s, Color disc) {
    const Vec2 c = kCentre + Vec2{0, 4};
    const Distance page = draw::RoundedRect(c.x - 36, c.y - 34, 72, 70, 10);
    Emblem(s, page, White(), disc);
    // The red band is a rectangle larger than the page on three sides and clipped by it, so that
    // it takes on the page's rounded top corners.
    draw::Fill(s, Meet(page, draw::RoundedRect(c.x - 40, c.y - 40, 80, 24, 0)),
               Vertical(Hex(0xf0725a), Hex(0xd8493a), c.y - 34, c.y - 16));
    for (float x : {-17.0f, 17.0f}) {
        draw::Fill(s, Capsule(c + Vec2{x, -42}, c + Vec2{x, -28}, 4), Paint::Solid(Hex(0x5a4a3a)));
    }
    Label(s, "10", 36, Hex(0x5a4a3a), c + Vec2{0, 10});
}

void Locked(SDL_Surface* s, Color disc) {
    const Vec2 c = kCentre + Vec2{0, -2};
    const Distance shackle = Unite({Arc(c + Vec2{0, -8}, 18, 8, 180, 360),
                                    Capsule(c + Vec2{-18, -8}, c + Vec2{-18, 6}, 4),
                                    Capsule(c + Vec2{18, -8}, c + Vec2{18, 6}, 4)});
    const Distance body = draw::RoundedRect(c.x - 28, c.y + 2, 56, 42, 9);
    // The shackle goes first: its legs reach below the top edge of the body, which then covers
    // their ends.
    Emblem(s, shackle, Vertical(Hex(0xf4f6fa), Hex(0xb9c0cc), c.y - 30, c.y + 6), disc);
    Emblem(s, body, Vertical(Hex(0xf4f6fa), Hex(0xcdd3dd), c.y + 2, c.y + 44), disc);
    draw::Fill(
        s,
        Unite({draw::Circle(c + Vec2{0, 18}, 6.5f),
               Poly({c + Vec2{-3.5f, 20}, c + Vec2{3.5f, 20}, c + Vec2{5, 32}, c + Vec2{-5, 32}})}),
        Paint::Solid(Darker(disc, 0.45f)));
}

void Secret(SDL_Surface* s, Color /*disc*/) {
    const Vec2 c = kCentre;
    // The hook runs from the left over the top to 405 degrees, which is 45 past the right. That
    // end lies at about (12, -8) from the centre, exactly where the first capsule takes over, and
    // the capsules' radius of 5.5 matches the arc's width of 11, so the stroke keeps its
    // thickness.
    const Distance mark = Unite(
        {Arc(c + Vec2{0, -20}, 17, 11, 180, 405), Capsule(c + Vec2{12, -8}, c + Vec2{0, 4}, 5.5f),
         Capsule(c + Vec2{0, 4}, c + Vec2{0, 12}, 5.5f), draw::Circle(c + Vec2{0, 30}, 6.8f)});
    draw::Shadow(s, mark, 10, Hex(0xa57cff, 0.75f));
    draw::Fill(s, mark, Vertical(Hex(0xffffff), Hex(0xd6c6ff), c.y - 40, c.y + 38));
    const std::pair<Vec2, float> sparks[] = {{{-34, -24}, 9}, {{35, -30}, 6.5f}, {{31, 28}, 5.5f}};
    for (const auto& [at, size] : sparks) {
        draw::Fill(s, Star(c + at, size, size * 0.28f, 4), Paint::Solid(Hex(0xd9c8ff, 0.85f)));
    }
}

using Drawer = std::function<void(SDL_Surface*)>;

struct Badge {
    const char* name;
    uint32_t disc;
    // Receives the disc's colour so that a symbol can tint its shadows and details to match the
    // medallion.
    std::function<void(SDL_Surface*, Color)> symbol;
};

std::vector<Badge> Badges() {
    // Binds the step so that TileBadge fits the signature of the other symbols. The disc's colour
    // is dropped, as a tile brings its own colours.
    auto tile = [](int step) { return [step](SDL_Surface* s, Color) { TileBadge(s, step); }; };
    return {
        {"ach-first-pair", 0xe0567c, FirstPair},   {"ach-first-level", 0xf0883a, FirstLevel},
        {"ach-easy-run", 0x43a95e, EasyRun},       {"ach-normal-run", 0x3b7fd4, NormalRun},
        {"ach-hard-run", 0xd8463a, HardRun},       {"ach-silver-trophy", 0x3f5486, SilverTrophy},
        {"ach-gold-trophy", 0x7446c4, GoldTrophy}, {"ach-sharp-eyes", 0x1c9cc0, SharpEyes},
        {"ach-mastery", 0x4338a8, Mastery},        {"ach-perfect-level", 0xb04aa8, PerfectLevel},
        {"ach-first-merge", 0xe07b3c, FirstMerge}, {"ach-tile-512", 0xa89684, tile(8)},
        {"ach-tile-1024", 0xa89684, tile(9)},      {"ach-tile-2048", 0xa89684, tile(10)},
        {"ach-tile-4096", 0xb5701c, tile(11)},     {"ach-high-score", 0xe8962c, HighScore},
        {"ach-bare-hands", 0x23a39a, BareHands},   {"ach-regular", 0x9a6a44, Regular},
        {"ach-locked", 0x6b7486, Locked},          {"ach-secret", 0x2b2545, Secret},
    };
}

// ---- The guide

// A tab plate: the open page's in the gold of the memory buttons, the others muted and see-through.
void Tab(SDL_Surface* s, bool active) {
    const float w = static_cast<float>(s->w), h = static_cast<float>(s->h);
    // The plate ends 14 pixels above the bottom edge but starts 6 below the top, which leaves room
    // for the active tab's shadow. At a height of 110 it covers y 6 to 96.
    const Distance plate = draw::RoundedRect(8, 6, w - 16, h - 20, 30);
    if (active) {
        draw::Shadow(s, Moved(plate, {0, 5}), 7, Hex(0x000000, 0.35f));
        draw::Fill(s, plate, Vertical(Hex(0xffd86b), Hex(0xf0a830), 6, h - 14));
        draw::Fill(s, Meet(Grown(plate, -5), draw::RoundedRect(0, 0, w, 40, 0)),
                   Vertical(Hex(0xffffff, 0.35f), Hex(0xffffff, 0.05f), 10, 40));
        draw::Stroke(s, plate, 2.5f, Paint::Solid(Hex(0x8a5a10, 0.45f)));
    } else {
        draw::Fill(s, plate, Vertical(Hex(0x3b3f70, 0.55f), Hex(0x262a52, 0.55f), 6, h - 14));
        draw::Stroke(s, plate, 2, Paint::Solid(Hex(0xdcd8ff, 0.45f)));
    }
}

void GuideRelaxed(SDL_Surface* s) {
    const Vec2 c{110, 110};
    const Leaf leaf = LeafAt(c + Vec2{4, -16}, 2.05f);
    const Color green = Hex(0x52c77a);
    draw::Shadow(s, Moved(leaf.blade, {0, 6}), 6, Hex(0x000000, 0.3f));
    draw::Fill(s, leaf.blade,
               Paint::Linear(Lighter(green, 0.35f), Darker(green, 0.25f), {60, 30}, {160, 190}));
    draw::Fill(s, leaf.veins, Paint::Solid(Hex(0xeafbe9, 0.85f)));
    draw::Stroke(s, leaf.blade, 4, Paint::Solid(Darker(green, 0.5f)));
}

void GuideFlips(SDL_Surface* s) {
    const FlipCard f = FlipCardAt({110, 106}, 2.1f);
    // Card and arrow cast one joint shadow; two separate ones would darken each other where they
    // overlap and fall on parts already painted.
    draw::Shadow(s, Moved(Unite({f.card, f.arrow}), {0, 6}), 6, Hex(0x000000, 0.3f));
    draw::Fill(s, f.card, Paint::Linear(Hex(0x6b5be6), Hex(0x3a2f9e), {80, 80}, {150, 200}));
    draw::Fill(s, f.mark, Paint::Solid(Hex(0xffffff, 0.35f)));
    draw::Stroke(s, f.card, 4, Paint::Solid(Hex(0xffd86b)));
    draw::Fill(s, f.arrow, Vertical(Hex(0xffe28a), Hex(0xf0a830), 20, 150));
    draw::Stroke(s, f.arrow, 3.5f, Paint::Solid(Hex(0x8a5a10)));
}

void GuideClock(SDL_Surface* s) {
    const Watch w = WatchAt({110, 108}, 2.2f);
    const Color red = Hex(0xe8604a);
    // With the face in the union the watch throws a solid shadow. The casing alone would cast one
    // into its own opening.
    draw::Shadow(s, Moved(Unite({w.casing, w.face}), {0, 6}), 6, Hex(0x000000, 0.3f));
    draw::Fill(s, w.face, Paint::Solid(Hex(0xfffdf7)));
    draw::Fill(s, w.elapsed, Paint::Solid(Alpha(red, 0.35f)));
    draw::Fill(s, w.casing, Vertical(Lighter(red, 0.3f), Darker(red, 0.3f), 20, 190));
    draw::Stroke(s, w.casing, 4, Paint::Solid(Darker(red, 0.55f)));
    draw::Fill(s, w.marks, Paint::Solid(Hex(0x3a2a2a)));
}

// ---- The board stains

// A fixed run of numbers from 0 to 1, the same on every machine and every start, so the stains
// always look the same.
class Seeded {
  public:
    explicit Seeded(uint32_t seed) : state_(seed) {}
    float Between(float low, float high) {
        // Unsigned arithmetic wraps by definition, so the sequence does not depend on the machine.
        // The upper 24 bits, which vary better than the lowest ones in this kind of generator, are
        // divided by 2 to the 24th for a fraction from 0 to just below 1. Each call advances the
        // state, so an added or removed draw reshapes everything drawn after it from the same
        // generator.
        state_ = state_ * 1664525u + 1013904223u;
        return low + (high - low) * static_cast<float>(state_ >> 8) / 16777216.0f;
    }

  private:
    uint32_t state_;
};

// An irregular blot: an ellipse whose edge wanders with the angle by a few slow waves; `wobble`
// sets how far. The distance is only close to true near the edge, which is all that drawing needs.
Distance Blot(Vec2 c, float rx, float ry, float wobble, Seeded& random) {
    struct Wave {
        float turns, size, phase;
    };
    std::vector<Wave> waves;
    // Whole numbers of turns let the outline meet itself where the angle jumps from pi to -pi.
    // Faster waves are weaker: at a wobble of 0.3 the slowest has a size of 0.06 to 0.15. All the
    // sizes together stay below about 1.6 times the wobble, so a wobble above roughly 0.6 could
    // pinch the blot to its centre.
    for (int n = 2; n <= 7; ++n) {
        waves.push_back({static_cast<float>(n),
                         wobble * random.Between(0.4f, 1) / static_cast<float>(n),
                         random.Between(0, 2 * kPi)});
    }
    // The random numbers are all taken before this point and the waves are copied into the
    // function, so every pixel is measured against the same outline.
    return [=](Vec2 p) {
        const float dx = (p.x - c.x) / rx, dy = (p.y - c.y) / ry;
        const float a = std::atan2(dy, dx);
        float edge = 1;
        for (const Wave& w : waves) {
            edge += w.size * std::sin(w.turns * a + w.phase);
        }
        return (std::sqrt(dx * dx + dy * dy) - edge) * std::min(rx, ry);
    };
}

// Where layers of a stain overlap, their opacity is eased off toward `most`, so that no part of
// it reads as more than decor under the cards.
void EaseOpacity(SDL_Surface* s, float most) {
    // Below the knee nothing changes; above it the curve starts at the same slope, so no step
    // shows, and levels off under the limit. With a limit of 0.45 the knee is 0.36, and an alpha
    // of 0.45 comes down to about 0.43.
    const float knee = most * 0.8f, room = most - knee;
    for (int y = 0; y < s->h; ++y) {
        Uint32* row = platform::PixelRow(s, y);
        for (int x = 0; x < s->w; ++x) {
            Color c = platform::UnpackPixel(row[x]);
            if (c.a > knee) {
                c.a = knee + room * std::tanh((c.a - knee) / room);
                row[x] = platform::PackPixel(c);
            }
        }
    }
}

// Small drops thrown around a centre, between two distances from it.
Distance Drops(Vec2 c, int count, float near, float far, float smallest, float largest,
               Seeded& random) {
    std::vector<Distance> drops;
    for (int i = 0; i < count; ++i) {
        const Vec2 at = c + Toward(random.Between(0, 360), random.Between(near, far));
        // Vertical offsets shrink by a fifth to give an oval spray like the blots: a drop thrown
        // 100 straight down lands 80 away, so near and far hold exactly only sideways.
        drops.push_back(
            draw::Circle({at.x, c.y + (at.y - c.y) * 0.8f}, random.Between(smallest, largest)));
    }
    return Unite(std::move(drops));
}

// A watercolour blot: a pale wash whose pigment gathers at the edge, a deeper pool inside and a
// few drops.
void WatercolourStain(SDL_Surface* s, Color hue) {
    Seeded random(0x5eed0001u);
    const Vec2 c{176, 150};
    const Distance blot = Blot(c, 132, 104, 0.3f, random);
    const Distance pool = Blot(c + Vec2{-22, -10}, 80, 58, 0.4f, random);
    draw::Fill(s, blot, Paint::Solid(Alpha(hue, 0.16f)));
    draw::Fill(s, pool, Paint::Solid(Alpha(hue, 0.09f)));
    // The strokes follow outlines shrunk inward, a wide faint one and a narrow stronger one. Where
    // they lie over the wash their opacities add up, which makes the rim darker than the middle.
    draw::Stroke(s, Grown(blot, -9), 14, Paint::Solid(Alpha(hue, 0.05f)));
    draw::Stroke(s, Grown(blot, -2), 4, Paint::Solid(Alpha(hue, 0.14f)));
    draw::Stroke(s, Grown(pool, -1.5f), 3, Paint::Solid(Alpha(hue, 0.1f)));
    draw::Fill(s, Drops(c, 5, 136, 156, 3, 7, random), Paint::Solid(Alpha(hue, 0.26f)));
}

// An ink splash: a round splat with arms flung out, each ending in a drop, and a spray of dots.
void InkStain(SDL_Surface* s, Color hue) {
    Seeded random(0x5eed0002u);
    const Vec2 c{180, 152};
    std::vector<Distance> arms, drops;
    for (int i = 0; i < 9; ++i) {
        // Nine arms stand 40 degrees apart, and the jitter of up to 12 leaves at least 16 between
        // neighbours, so they never cross over before the stretch that follows.
        const float angle = static_cast<float>(i) * 40 + random.Between(-12, 12);
        const Vec2 reach = Toward(angle, random.Between(80, 122));
        const Vec2 tip = c + Vec2{reach.x * 1.15f, reach.y * 0.85f};
        arms.push_back(Capsule(c, tip, random.Between(3, 7)));
        drops.push_back(
            draw::Circle(c + (tip - c) * random.Between(1.12f, 1.25f), random.Between(3, 8)));
    }
    drops.push_back(Drops(c, 16, 60, 150, 1.5f, 5, random));
    // Arms and body are blended so that they flow out of each other, while the drops keep crisp
    // edges. As a single shape filled once, the translucent ink does not darken where its parts
    // overlap.
    const Distance splash =
        Unite({Blend(Blot(c, 70, 60, 0.35f, random), Unite(std::move(arms)), 18),
               Unite(std::move(drops))});
    draw::Fill(s, splash, Paint::Solid(Alpha(hue, 0.3f)));
    draw::Fill(s, Blot(c + Vec2{-8, -6}, 40, 34, 0.4f, random), Paint::Solid(Alpha(hue, 0.1f)));
}

// A ring left by a wet cup set down twice: one full uneven ring, a fainter broken one beside it,
// a trace of wash inside and a few drips.
void RingStain(SDL_Surface* s, Color hue) {
    Seeded random(0x5eed0003u);
    const Vec2 c{160, 142};
    const Distance edge = Blot(c, 104, 96, 0.12f, random);
    const float phase = random.Between(0, 2 * kPi);
    const Distance ring = [edge, c, phase](Vec2 p) {
        const float a = std::atan2(p.y - c.y, p.x - c.x);
        // The width varies between 1 and 13 around the ring, so it thins out but never breaks.
        // Whole multiples of the angle make both waves close up where the angle wraps.
        const float width = 7 + 4 * std::sin(2 * a + phase) + 2 * std::sin(5 * a + 2 * phase);
        return std::abs(edge(p)) - width / 2;
    };
    const Vec2 c2 = c + Vec2{62, 34};
    // The slice keeps only half of the second ring. Its radius of 140 is far beyond the ring's
    // outer edge at 100, so the slice's straight chords never cut into the ring.
    const Distance second = Meet(Ring(c2, 98, 4), Sector(c2, 140, -30, 150));
    draw::Fill(s, edge, Paint::Solid(Alpha(hue, 0.07f)));
    draw::Fill(s, second, Paint::Solid(Alpha(hue, 0.16f)));
    // The main ring is painted through Shadow, which gives it a soft edge where a fill would be
    // sharp.
    draw::Shadow(s, ring, 2, Alpha(hue, 0.32f));
    draw::Fill(s, Drops(c, 6, 116, 140, 2, 6, random), Paint::Solid(Alpha(hue, 0.28f)));
}

// A wash brushed on the slant: blots run together into one stroke that fades along its length,
// pigment gathered at its edge and a pale bloom where the brush lifted.
void WashStain(SDL_Surface* s, Color hue) {
    Seeded random(0x5eed0004u);
    Distance wash = Blot({96, 196}, 72, 54, 0.22f, random);
    // From the first blot at (96, 196), the others step to (266, 100) while their radii shrink
    // from 72 by 54 to 46 by 36. The wide fillet of 30 melts them into one stroke; the fading
    // comes from the paint's gradient alone.
    for (int i = 1; i < 4; ++i) {
        const float t = static_cast<float>(i) / 3;
        wash = Blend(
            wash, Blot({96 + t * 170, 196 - t * 96}, 72 - t * 26, 54 - t * 18, 0.22f, random), 30);
    }
    draw::Fill(s, wash, Paint::Linear(Alpha(hue, 0.24f), Alpha(hue, 0.1f), {40, 250}, {300, 70}));
    draw::Fill(s, Blot({120, 186}, 40, 26, 0.3f, random), Paint::Solid(Alpha(hue, 0.08f)));
    draw::Stroke(s, Grown(wash, -2.5f), 4, Paint::Solid(Alpha(hue, 0.14f)));
    draw::Fill(s, Drops({180, 150}, 7, 110, 135, 2.5f, 6, random), Paint::Solid(Alpha(hue, 0.26f)));
}

// Drawing by signed distances is slow enough to notice when every runtime draws the same art
// again: each picture is drawn once per process and its pixels shared.
platform::PictureRecipe Cached(int w, int h, Drawer drawer) {
    struct Cache {
        std::mutex mutex;
        SurfacePtr master;
        bool drawn = false;
    };
    // A mutex can be neither copied nor moved, so the state lives behind a shared pointer, and
    // every copy of the recipe uses the same master picture.
    auto cache = std::make_shared<Cache>();
    return [cache, w, h, drawer = std::move(drawer)]() -> SurfacePtr {
        // Held while drawing, so that a second thread asking for the same picture waits for the
        // finished one and does not draw its own. Each picture has its own lock, and different
        // pictures can be drawn side by side.
        std::lock_guard lock(cache->mutex);
        if (!cache->drawn) {
            cache->master = platform::NewSurface(w, h);
            if (cache->master) {
                drawer(cache->master.get());
            }
            // Set even when no surface could be made, so a failed allocation is not tried again on
            // later requests.
            cache->drawn = true;
        }
        return platform::SharePixels(cache->master.get());
    };
}

}  // namespace

void AddAchievementPictures() {
    // The catalogue belongs to the process, so repeated calls must not add the same names again.
    static std::once_flag once;
    std::call_once(once, [] {
        auto add = [](std::string name, int w, int h, Drawer drawer) {
            platform::AddPictureRecipe(std::move(name), Cached(w, h, std::move(drawer)));
        };
        for (Badge& b : Badges()) {
            // The badge is captured by value, because the list from Badges() is gone after the
            // loop, while this drawer runs only when the picture is first asked for. The medallion
            // comes first as the ground for the symbol.
            add(b.name, kBadge, kBadge, [b](SDL_Surface* s) {
                Medallion(s, Hex(b.disc));
                b.symbol(s, Hex(b.disc));
            });
        }
        add("guide-tab-active", 300, 110, [](SDL_Surface* s) { Tab(s, true); });
        add("guide-tab-inactive", 300, 110, [](SDL_Surface* s) { Tab(s, false); });
        add("guide-relaxed", 220, 220, GuideRelaxed);
        add("guide-flips", 220, 220, GuideFlips);
        add("guide-clock", 220, 220, GuideClock);
        const std::pair<void (*)(SDL_Surface*, Color), uint32_t> stains[] = {
            {WatercolourStain, 0x2fc4bc},
            {InkStain, 0xe8507a},
            {RingStain, 0xe8a02a},
            {WashStain, 0x9a5ae0}};
        for (int i = 0; i < 4; ++i) {
            const auto [stain, hue] = stains[i];
            // The number in the name is the position in the table, so reordering the table changes
            // which stain each name shows. The opacity is eased once all layers are down, as only
            // then is their sum known.
            add("memory-stain-" + std::to_string(i), 360, 300,
                [draw = stain, colour = hue](SDL_Surface* s) {
                    draw(s, Hex(colour));
                    EaseOpacity(s, 0.45f);
                });
        }
    });
}
