/*
 * Draws the memory game's characters, cards, frames, backgrounds, trophies and spark from shapes
 * described as distance functions, and registers each under a name as a picture recipe. A Distance
 * maps a point to a number that is negative inside the shape, zero on its edge and positive
 * outside; small builders make such shapes, and Cut and Unite combine them. The drawers paint
 * these onto a surface in order, later calls covering earlier ones. A recipe calls Drawn, which
 * makes a surface of a fixed size and runs one drawer on it. Coordinates are mostly plain pixels
 * for that size, so a drawer and the size in its recipe must change together.
 */
#include "memory/memory_pictures.h"

#include <cmath>
#include <functional>
#include <mutex>
#include <utility>

#include "platform/render/draw.h"
#include "platform/render/picture.h"
#include "platform/render/surface.h"

namespace {

using platform::Color;
using platform::Vec2;
using platform::draw::Distance;
using platform::draw::Paint;
namespace draw = platform::draw;

constexpr float kPi = 3.14159265f;
// Width and height of a character picture. The shapes in Characters() and the gradient in Body use
// pixel positions meant for 200, so changing this alone would move kC but leave most of the
// drawing where it was.
constexpr int kChar = 200;

using platform::Hex;

// Scales the three colour channels and keeps alpha, so a see-through colour stays as see-through.
// `by` runs from 0 (unchanged) to 1 (black) and isn't clamped; 0.25 turns a channel of 0.8 into
// 0.6.
Color Darker(Color c, float by) {
    return {c.r * (1 - by), c.g * (1 - by), c.b * (1 - by), c.a};
}

// The point is scaled so that the ellipse becomes a unit circle, then the result is scaled back by
// the smaller radius. The sign is exact but the size is an estimate that falls short along the
// longer axis: with radii 16 and 46, a point 46 px above the top edge gives (2 - 1) * 16 = 16.
// Both radii must be above zero.
Distance Ellipse(Vec2 c, float rx, float ry) {
    return [=](Vec2 p) {
        const float dx = (p.x - c.x) / rx, dy = (p.y - c.y) / ry;
        return (std::sqrt(dx * dx + dy * dy) - 1) * std::min(rx, ry);
    };
}

// Corners lie on a circle of radius r, the first straight above the centre because y grows
// downwards. Four sides with no turn therefore make a diamond: radius 90 around (100, 100) puts
// the corners at (100, 10), (190, 100), (100, 190) and (10, 100). `turn` is in radians.
Distance RegularPolygon(Vec2 c, float r, int sides, float turn = 0) {
    std::vector<Vec2> v;
    for (int i = 0; i < sides; ++i) {
        const float a =
            -kPi / 2 + turn + static_cast<float>(i) * 2 * kPi / static_cast<float>(sides);
        v.push_back({c.x + r * std::cos(a), c.y + r * std::sin(a)});
    }
    return draw::Polygon(v);
}

// Walks 2 * points corners, alternating between the outer and inner radius, starting with a tip
// straight up. Five points give ten corners 36 degrees apart. A smaller inner radius makes sharper
// arms.
Distance Star(Vec2 c, float outer, float inner, int points) {
    std::vector<Vec2> v;
    for (int i = 0; i < points * 2; ++i) {
        const float r = i % 2 == 0 ? outer : inner;
        const float a = -kPi / 2 + static_cast<float>(i) * kPi / static_cast<float>(points);
        v.push_back({c.x + r * std::cos(a), c.y + r * std::sin(a)});
    }
    return draw::Polygon(v);
}

Distance Triangle(Vec2 a, Vec2 b, Vec2 c) {
    const Vec2 v[] = {a, b, c};
    return draw::Polygon(v);
}

// Keeps what lies in a but not in b: negating b swaps its inside and outside, and the maximum is
// negative only where both are. Order matters, as Cut(b, a) leaves the other piece.
Distance Cut(Distance a, Distance b) {
    return [a = std::move(a), b = std::move(b)](Vec2 p) { return std::max(a(p), -b(p)); };
}

// The minimum is negative wherever at least one part is, so overlapping parts merge and a stroke
// follows only the outer contour. Parts need to overlap or touch, or they show as separate pieces.
// An empty list gives infinity at every point, a shape with no inside.
Distance Unite(std::initializer_list<Distance> parts) {
    // The parts are copied into a vector that the returned function holds, because the initializer
    // list's own array is gone once the caller's expression ends.
    std::vector<Distance> all(parts);
    return [all](Vec2 p) {
        float d = INFINITY;
        for (const Distance& part : all) {
            d = std::min(d, part(p));
        }
        return d;
    };
}

// A body filled with a top-lit gradient and a darker outline, so the silhouette reads on any card.
void Body(SDL_Surface* s, const Distance& shape, Color color) {
    // Shadow first, fill over it, outline last so that it stays whole. The gradient is tied to the
    // canvas (y 20 to 190) and not to the shape, so characters of different heights share the same
    // light. Details and the face have to be drawn after this, or the fill would cover them.
    draw::Shadow(s, shape, 6, Hex(0x000000, 0.25f));
    draw::Fill(s, shape, Paint::Linear(color, Darker(color, 0.25f), {0, 20}, {0, 190}));
    draw::Stroke(s, shape, 5, Paint::Solid(Darker(color, 0.5f)));
}

// Two eyes and a smile around a face centre; `spread` is half the distance between the eyes.
void Face(SDL_Surface* s, Vec2 c, float spread = 24, float eye = 13) {
    // Pupil and glint sizes follow `eye`, but their offsets are fixed pixels. At the default 13
    // the pupil has radius 6.5 and holds the whole glint; at 9 the pupil is 4.5 and the glint runs
    // slightly into the white. Keep `spread` larger than `eye`, or the two eyes overlap.
    for (float side : {-1.0f, 1.0f}) {
        const Vec2 e{c.x + side * spread, c.y};
        draw::Fill(s, draw::Circle(e, eye), Paint::Solid(Hex(0xffffff)));
        draw::Fill(s, draw::Circle({e.x + 2, e.y + 2}, eye * 0.5f), Paint::Solid(Hex(0x1d1b26)));
        draw::Fill(s, draw::Circle({e.x + 4, e.y - 1}, eye * 0.18f), Paint::Solid(Hex(0xffffff)));
    }
    // The smile is what remains of an ellipse after a wider one, 6 px higher, is cut from it. In
    // the middle it runs from eye + 14 to eye + 22 below c.y, so it is 8 px thick there and
    // narrows towards the ends. A body therefore needs at least eye + 22 px of room below the face
    // centre.
    const Distance smile = Cut(Ellipse({c.x, c.y + eye + 10}, spread * 0.7f, 12),
                               Ellipse({c.x, c.y + eye + 4}, spread * 0.8f, 10));
    draw::Fill(s, smile, Paint::Solid(Hex(0x1d1b26)));
}

using Drawer = std::function<void(SDL_Surface*)>;

// One entry of the character list. `name` points to a string literal, so it stays valid after the
// entry is gone; `draw` expects a surface of kChar by kChar.
struct Character {
    const char* name;
    Drawer draw;
};

const Vec2 kC{kChar / 2.0f, kChar / 2.0f};

// Builds a new list at each call. Both CharacterNames and AddMemoryPictures read it, so a new
// entry here is listed and registered with no further change, and the order here is the order of
// the names.
std::vector<Character> Characters() {
    return {
        {"memory-char-bubbo",
         [](SDL_Surface* s) {
             Body(s, draw::Circle(kC, 78), Hex(0x4fb3ff));
             Face(s, {100, 92});
         }},
        {"memory-char-blocky",
         [](SDL_Surface* s) {
             Body(s, draw::RoundedRect(28, 28, 144, 144, 14), Hex(0xf28c38));
             Face(s, {100, 94});
         }},
        {"memory-char-pyra",
         [](SDL_Surface* s) {
             Body(s, Triangle({100, 18}, {182, 178}, {18, 178}), Hex(0xf2cf38));
             Face(s, {100, 122}, 20, 11);
         }},
        {"memory-char-stella",
         [](SDL_Surface* s) {
             // A five-pointed star reaches 92 px above its centre but only 92 * cos(36°), about 74
             // px, below it. Centring it at y = 108 leaves about 16 px above and 18 px below.
             Body(s, Star({100, 108}, 92, 42, 5), Hex(0xffc83d));
             Face(s, {100, 106}, 17, 10);
         }},
        {"memory-char-hexa",
         [](SDL_Surface* s) {
             // The turn of 30 degrees puts a flat side on top instead of a corner.
             Body(s, RegularPolygon(kC, 84, 6, kPi / 6), Hex(0x52c77a));
             Face(s, {100, 94});
         }},
        {"memory-char-dia",
         [](SDL_Surface* s) {
             Body(s, RegularPolygon(kC, 90, 4), Hex(0x38d6d2));
             Face(s, {100, 94}, 20, 11);
         }},
        {"memory-char-amora",
         [](SDL_Surface* s) {
             // The triangle's upper corners are placed on the circles: at y = 96 the left circle's
             // edge is at 66 - sqrt(44² - 18²), about 26, which is the corner's x. Moving one
             // without the other leaves a notch or a spike in the outline.
             const Distance heart = Unite({draw::Circle({66, 78}, 44), draw::Circle({134, 78}, 44),
                                           Triangle({26, 96}, {174, 96}, {100, 180})});
             Body(s, heart, Hex(0xf0506e));
             Face(s, {100, 92}, 26, 12);
         }},
        {"memory-char-drip",
         [](SDL_Surface* s) {
             Body(s,
                  Unite({draw::Circle({100, 122}, 62), Triangle({48, 90}, {152, 90}, {100, 14})}),
                  Hex(0x5a8dee));
             Face(s, {100, 118}, 22, 12);
         }},
        {"memory-char-puff",
         [](SDL_Surface* s) {
             Body(s,
                  Unite({draw::Circle({62, 116}, 44), draw::Circle({104, 84}, 54),
                         draw::Circle({146, 118}, 40), draw::RoundedRect(40, 110, 124, 52, 26)}),
                  Hex(0xdfe6f2));
             Face(s, {102, 106});
         }},
        {"memory-char-boo",
         [](SDL_Surface* s) {
             Distance ghost =
                 Unite({draw::Circle({100, 80}, 62), draw::RoundedRect(38, 80, 124, 80, 0)});
             // Each round copies the ghost so far into a new union and adds one scallop to its
             // hem. The circles are 42 px apart with radius 21, so they just touch and span x 37
             // to 163, covering the bottom edge of the rectangle (38 to 162).
             for (float x : {58.0f, 100.0f, 142.0f}) {
                 ghost = Unite({ghost, draw::Circle({x, 160}, 21)});
             }
             Body(s, ghost, Hex(0xb9a6f7));
             Face(s, {100, 86});
         }},
        {"memory-char-kit",
         [](SDL_Surface* s) {
             Body(s,
                  Unite({draw::Circle({100, 112}, 68), Triangle({36, 90}, {76, 56}, {44, 22}),
                         Triangle({164, 90}, {124, 56}, {156, 22})}),
                  Hex(0xa0a4b4));
             Face(s, {100, 108});
         }},
        {"memory-char-bruno",
         [](SDL_Surface* s) {
             Body(s,
                  Unite({draw::Circle({100, 110}, 70), draw::Circle({46, 50}, 28),
                         draw::Circle({154, 50}, 28)}),
                  Hex(0x9b6b43));
             Face(s, {100, 104});
         }},
        {"memory-char-hop",
         [](SDL_Surface* s) {
             Body(s,
                  Unite({Ellipse({100, 130}, 62, 56), Ellipse({72, 52}, 16, 46),
                         Ellipse({128, 52}, 16, 46)}),
                  Hex(0xf3b6d0));
             Face(s, {100, 128}, 22, 11);
         }},
        {"memory-char-hoot",
         [](SDL_Surface* s) {
             Body(s,
                  Unite({draw::RoundedRect(34, 40, 132, 144, 58),
                         Triangle({34, 70}, {70, 44}, {30, 16}),
                         Triangle({166, 70}, {130, 44}, {170, 16})}),
                  Hex(0x7d8a3c));
             Face(s, {100, 92}, 30, 18);
         }},
        {"memory-char-octo",
         [](SDL_Surface* s) {
             Distance octo = Ellipse({100, 80}, 66, 58);
             // Four arms at x = 46, 82, 118 and 154, each 24 px wide with 12 px between them. The
             // outermost edges, 34 and 166, match the sides of the head ellipse.
             for (int i = 0; i < 4; ++i) {
                 const float x = 46 + static_cast<float>(i) * 36;
                 octo = Unite({octo, draw::RoundedRect(x - 12, 100, 24, 82, 12)});
             }
             Body(s, octo, Hex(0xe86a5a));
             Face(s, {100, 78});
         }},
        {"memory-char-pinch",
         [](SDL_Surface* s) {
             // Each claw loses its notch before the union, so the cut can't touch other parts. The
             // arms run from y = 70 to 110, far enough to overlap both claw and body and join them
             // into one outline.
             Body(s,
                  Unite({Ellipse({100, 124}, 76, 46),
                         Cut(draw::Circle({36, 56}, 28), draw::Circle({52, 40}, 14)),
                         Cut(draw::Circle({164, 56}, 28), draw::Circle({148, 40}, 14)),
                         draw::RoundedRect(32, 70, 12, 40, 6),
                         draw::RoundedRect(156, 70, 12, 40, 6)}),
                  Hex(0xff6b3d));
             Face(s, {100, 118}, 24, 12);
         }},
        {"memory-char-shroom",
         [](SDL_Surface* s) {
             // The rectangle removes everything below y = 104 and leaves a half disc. The stalk
             // starts at y = 96, overlapping the cap by 8 px so the two join.
             const Distance cap =
                 Cut(draw::Circle({100, 104}, 84), draw::RoundedRect(0, 104, 200, 100, 0));
             Body(s, Unite({cap, draw::RoundedRect(66, 96, 68, 84, 24)}), Hex(0xd9413a));
             // The dots come after Body, whose fill would otherwise hide them.
             for (Vec2 dot : {Vec2{64, 64}, Vec2{112, 44}, Vec2{146, 82}}) {
                 draw::Fill(s, draw::Circle(dot, 12), Paint::Solid(Hex(0xffffff, 0.9f)));
             }
             Face(s, {100, 128}, 16, 9);
         }},
        {"memory-char-bolt",
         [](SDL_Surface* s) {
             // The side plates overlap the box by only 2 px (the left one ends at x = 38, the box
             // starts at 36); moving them further out would split the outline.
             Body(s,
                  Unite({draw::RoundedRect(36, 56, 128, 118, 10),
                         draw::RoundedRect(95, 20, 10, 40, 3), draw::Circle({100, 20}, 12),
                         draw::RoundedRect(22, 92, 16, 40, 4),
                         draw::RoundedRect(162, 92, 16, 40, 4)}),
                  Hex(0x8fa3b8));
             Face(s, {100, 104}, 26, 14);
         }},
        {"memory-char-zib",
         [](SDL_Surface* s) {
             Distance alien = Ellipse({100, 116}, 64, 70);
             for (float x : {60.0f, 100.0f, 140.0f}) {
                 alien = Unite(
                     {alien, draw::RoundedRect(x - 4, 18, 8, 50, 4), draw::Circle({x, 20}, 11)});
             }
             Body(s, alien, Hex(0x7ee05a));
             Face(s, {100, 112}, 26, 15);
         }},
        {"memory-char-twinkle",
         [](SDL_Surface* s) {
             Body(s, Star(kC, 94, 30, 4), Hex(0xfff07a));
             Face(s, {100, 96}, 14, 9);
         }},
        {"memory-char-penta",
         [](SDL_Surface* s) {
             // As with the star, a pentagon reaches further up than down, so its centre sits below
             // the middle of the canvas.
             Body(s, RegularPolygon({100, 106}, 86, 5), Hex(0x9a5ae0));
             Face(s, {100, 102});
         }},
        {"memory-char-spike",
         [](SDL_Surface* s) {
             Body(s,
                  Unite({draw::RoundedRect(68, 24, 64, 160, 32),
                         draw::RoundedRect(26, 60, 24, 64, 12),
                         draw::RoundedRect(26, 104, 54, 22, 11),
                         draw::RoundedRect(150, 44, 24, 60, 12),
                         draw::RoundedRect(120, 84, 54, 22, 11)}),
                  Hex(0x3fae5a));
             Face(s, {100, 70}, 16, 10);
         }},
        {"memory-char-finn",
         [](SDL_Surface* s) {
             Body(s,
                  Unite({Ellipse({88, 100}, 70, 48), Triangle({140, 100}, {190, 52}, {190, 148})}),
                  Hex(0x2f9bd6));
             Face(s, {62, 92}, 14, 10);
         }},
        {"memory-char-frost",
         [](SDL_Surface* s) {
             Body(s, Unite({draw::Circle({100, 58}, 44), draw::Circle({100, 138}, 58)}),
                  Hex(0xf4f8ff));
             // Drawn before the face because the two meet: at x = 100 the nose ends at y = 74
             // while the smile begins at 73, and the smile should lie on top.
             draw::Fill(s, Triangle({100, 64}, {100, 74}, {136, 70}), Paint::Solid(Hex(0xf28c38)));
             Face(s, {100, 50}, 16, 9);
         }},
        {"memory-char-bloom",
         [](SDL_Surface* s) {
             Distance flower = draw::Circle(kC, 40);
             // Six petals, 60 degrees apart and 58 px from the centre. With radius 32 each
             // overlaps its neighbours and the middle circle, so the flower has one closed
             // outline; the yellow disc then goes over the fill.
             for (int i = 0; i < 6; ++i) {
                 const float a = static_cast<float>(i) * kPi / 3;
                 flower = Unite(
                     {flower, draw::Circle({100 + 58 * std::cos(a), 100 + 58 * std::sin(a)}, 32)});
             }
             Body(s, flower, Hex(0xff8fc8));
             draw::Fill(s, draw::Circle(kC, 42), Paint::Solid(Hex(0xffd84a)));
             Face(s, {100, 96}, 16, 9);
         }},
        {"memory-char-lumo",
         [](SDL_Surface* s) {
             // A crescent moon: one circle bitten by another.
             Body(s, Cut(draw::Circle(kC, 84), draw::Circle({144, 74}, 70)), Hex(0xffe08a));
             Face(s, {58, 118}, 12, 9);
         }},
    };
}

// When no surface can be made, the drawer isn't run and the null pointer goes back to the caller,
// so drawers may rely on a non-null surface.
platform::SurfacePtr Drawn(int w, int h, const Drawer& drawer) {
    platform::SurfacePtr s = platform::NewSurface(w, h);
    if (s) {
        drawer(s.get());
    }
    return s;
}

// The back of a card: a deep gradient with a diamond lattice; the dark look is the same pattern
// dimmed, so a card out of play still reads as a card.
void CardBack(SDL_Surface* s, bool lit) {
    const float w = static_cast<float>(s->w), h = static_cast<float>(s->h);
    const Distance body = draw::RoundedRect(6, 6, w - 12, h - 12, 24);
    const Color top = lit ? Hex(0x6b5be6) : Hex(0x34305a);
    const Color bottom = lit ? Hex(0x3a2f9e) : Hex(0x1f1c38);
    draw::Fill(s, body, Paint::Linear(top, bottom, {0, 0}, {w, h}));
    // Odd rows shift by half a column (28 px), which makes the diamonds interlock. The steps are
    // fixed pixels that suit a card of 240 by 320.
    for (int row = 0; row < 5; ++row) {
        for (int col = 0; col < 4; ++col) {
            const Vec2 c{
                36.0f + static_cast<float>(col) * 56.0f + static_cast<float>(row % 2) * 28.0f,
                48.0f + static_cast<float>(row) * 56.0f};
            // On a 240 px card the limit is 220. Even rows end at x = 204, whose diamond reaches
            // 218 and stays; odd rows end at 232, which would reach 246, so they have three
            // diamonds. Rows need no such test, since the lowest reaches y = 286 and the border
            // lies at 302.
            if (c.x + 14 > w - 20) {
                continue;  // keeps the lattice inside the border
            }
            draw::Fill(s, RegularPolygon(c, 14, 4),
                       Paint::Solid(Hex(0xffffff, lit ? 0.28f : 0.1f)));
        }
    }
    draw::Stroke(s, draw::RoundedRect(18, 18, w - 36, h - 36, 16), 4,
                 Paint::Solid(Hex(lit ? 0xffd86b : 0x6a6480, lit ? 0.9f : 0.6f)));
}

void Frame(SDL_Surface* s, bool lit) {
    const float w = static_cast<float>(s->w), h = static_cast<float>(s->h);
    // Only the lit frame has a glow, drawn first so that the frame's own stroke lies over it.
    if (lit) {
        draw::Shadow(s, draw::RoundedRect(4, 4, w - 8, h - 8, 28), 8, Hex(0xffe48a, 0.7f));
    }
    draw::Stroke(s, draw::RoundedRect(6, 6, w - 12, h - 12, 26), 8,
                 Paint::Linear(lit ? Hex(0xfff2b0) : Hex(0x57546a),
                               lit ? Hex(0xf0a830) : Hex(0x2d2b3a), {0, 0}, {0, h}));
}

void CardFace(SDL_Surface* s) {
    const float w = static_cast<float>(s->w), h = static_cast<float>(s->h);
    // The same rectangle and corner radius as the body in CardBack, so the card keeps its outline
    // when it is turned over.
    draw::Fill(s, draw::RoundedRect(6, 6, w - 12, h - 12, 24),
               Paint::Linear(Hex(0xfffdf7), Hex(0xf1eadb), {0, 0}, {0, h}));
}

// Backgrounds: a vertical gradient per mode with a few large soft shapes; the shapes differ per
// mode (bubbles, diamonds, sharp stars) so the mode is plain even at a glance.
void Background(SDL_Surface* s, Color top, Color bottom, int motif) {
    const float w = static_cast<float>(s->w), h = static_cast<float>(s->h);
    // The rectangle extends 10 px past the surface on each side, which keeps its edges out of the
    // picture.
    draw::Fill(s, draw::RoundedRect(-10, -10, w + 20, h + 20, 0),
               Paint::Linear(top, bottom, {0, 0}, {0, h}));
    // Positions are pixels on a 270 by 480 background.
    const Vec2 spots[] = {{40, 80}, {220, 150}, {120, 300}, {30, 420}, {240, 400}, {160, 40}};
    float size = 34;
    for (Vec2 p : spots) {
        const Color c = Hex(0xffffff, 0.08f);
        if (motif == 0) {
            draw::Fill(s, draw::Circle(p, size), Paint::Solid(c));
        } else if (motif == 1) {
            draw::Fill(s, draw::Circle(p, size * 0.6f), Paint::Solid(c));
        } else if (motif == 2) {
            draw::Fill(s, RegularPolygon(p, size, 4), Paint::Solid(c));
        } else {
            draw::Fill(s, Star(p, size, size * 0.4f, 5), Paint::Solid(c));
        }
        // Varies the size without random numbers, so the picture comes out the same each time: the
        // six spots get 34, 42, 50, 58, 30 and 38.
        size = size > 50 ? 30 : size + 8;
    }
}

// A cup on a stand; dark is an unlit silhouette, silver and gold differ in metal and in the star
// on the cup, so they also tell apart without colour.
void Trophy(SDL_Surface* s, int kind) {
    const Color metal = kind == 0 ? Hex(0x3b3a46) : kind == 1 ? Hex(0xc9d2dc) : Hex(0xf5c542);
    const Color deep = Darker(metal, 0.35f);
    // The bowl is a circle with everything above y = 40 cut away. There it is about 122 px wide,
    // and the 124 px rim covers the cut edge.
    const Distance cup =
        Unite({Cut(draw::Circle({100, 52}, 62), draw::RoundedRect(0, -20, 200, 60, 0)),
               draw::RoundedRect(38, 36, 124, 20, 6)});
    // Each handle is a ring 11 px thick, hollowed before it joins the cup. The left hole reaches x
    // = 53 while the bowl at that height starts near 41; cutting the holes from the finished union
    // would bite into the bowl.
    const Distance handles = Unite({Cut(draw::Circle({40, 70}, 24), draw::Circle({40, 70}, 13)),
                                    Cut(draw::Circle({160, 70}, 24), draw::Circle({160, 70}, 13))});
    // Stem, base and foot overlap by 2 px each, and the stem reaches 6 px into the bowl, so the
    // trophy is filled and outlined as one piece.
    const Distance stand =
        Unite({draw::RoundedRect(88, 108, 24, 40, 6), draw::RoundedRect(58, 146, 84, 22, 8),
               draw::RoundedRect(46, 166, 108, 20, 6)});
    const Distance all = Unite({cup, handles, stand});
    draw::Shadow(s, all, 6, Hex(0x000000, 0.3f));
    draw::Fill(s, all, Paint::Linear(metal, deep, {0, 30}, {0, 190}));
    draw::Stroke(s, all, 4, Paint::Solid(Darker(metal, 0.55f)));
    if (kind == 1) {
        draw::Fill(s, Star({100, 74}, 22, 10, 4), Paint::Solid(Hex(0xffffff, 0.9f)));
    } else if (kind == 2) {
        draw::Fill(s, Star({100, 74}, 26, 11, 5), Paint::Solid(Hex(0xfff4c0)));
    }
}

// The soft glow is the whole picture: a white shadow with no body drawn over it, centred on a 32
// by 32 surface.
void Spark(SDL_Surface* s) {
    draw::Shadow(s, draw::Circle({16, 16}, 6), 8, Hex(0xffffff, 1));
}

}  // namespace

const std::vector<std::string>& CharacterNames() {
    // Built at the first call, which C++ guards against several threads arriving together, and
    // kept until the program ends, so the returned reference stays valid. It doesn't depend on
    // AddMemoryPictures having run.
    static const std::vector<std::string> names = [] {
        std::vector<std::string> all;
        for (const Character& c : Characters()) {
            all.emplace_back(c.name);
        }
        return all;
    }();
    return names;
}

void AddMemoryPictures() {
    static std::once_flag once;
    // Later calls do nothing, and a call made while another thread is registering waits for it to
    // finish. If registration throws, the flag stays unset and the next call starts again from the
    // first picture.
    std::call_once(once, [] {
        for (Character& c : Characters()) {
            // The recipe keeps its own copy of the drawer, because the list from Characters() is
            // destroyed when the loop ends.
            platform::AddPictureRecipe(c.name,
                                       [drawer = c.draw] { return Drawn(kChar, kChar, drawer); });
        }
        using platform::AddPictureRecipe;
        // Backs, frames and face share one size, 240 by 320, so they line up when laid over each
        // other.
        AddPictureRecipe("memory-card-back",
                         [] { return Drawn(240, 320, [](SDL_Surface* s) { CardBack(s, true); }); });
        AddPictureRecipe("memory-card-back-dark", [] {
            return Drawn(240, 320, [](SDL_Surface* s) { CardBack(s, false); });
        });
        AddPictureRecipe("memory-frame-lit",
                         [] { return Drawn(240, 320, [](SDL_Surface* s) { Frame(s, true); }); });
        AddPictureRecipe("memory-frame-dark",
                         [] { return Drawn(240, 320, [](SDL_Surface* s) { Frame(s, false); }); });
        AddPictureRecipe("memory-card-face", [] { return Drawn(240, 320, CardFace); });
        AddPictureRecipe("memory-bg-default", [] {
            return Drawn(270, 480,
                         [](SDL_Surface* s) { Background(s, Hex(0x2b2d5c), Hex(0x14152e), 0); });
        });
        AddPictureRecipe("memory-bg-easy", [] {
            return Drawn(270, 480,
                         [](SDL_Surface* s) { Background(s, Hex(0x2f8f6a), Hex(0x144a3a), 1); });
        });
        AddPictureRecipe("memory-bg-normal", [] {
            return Drawn(270, 480,
                         [](SDL_Surface* s) { Background(s, Hex(0x2c6fb8), Hex(0x142f5a), 2); });
        });
        AddPictureRecipe("memory-bg-hard", [] {
            return Drawn(270, 480,
                         [](SDL_Surface* s) { Background(s, Hex(0xb8402c), Hex(0x4a1410), 3); });
        });
        // Trophy uses fixed positions for a 200 by 200 surface; its second argument picks dark
        // (0), silver (1) or gold (2).
        AddPictureRecipe("memory-trophy-dark",
                         [] { return Drawn(200, 200, [](SDL_Surface* s) { Trophy(s, 0); }); });
        AddPictureRecipe("memory-trophy-silver",
                         [] { return Drawn(200, 200, [](SDL_Surface* s) { Trophy(s, 1); }); });
        AddPictureRecipe("memory-trophy-gold",
                         [] { return Drawn(200, 200, [](SDL_Surface* s) { Trophy(s, 2); }); });
        AddPictureRecipe("memory-spark", [] { return Drawn(32, 32, Spark); });
    });
}
