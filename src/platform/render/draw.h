#pragma once

// Drawing helpers for art made by code: filled and stroked shapes with smooth edges, painted with a
// flat colour or a gradient, composited over what the surface already holds. Coordinates are
// surface pixels with y growing downward; shapes are signed distance functions, so every shape
// gets the same anti-aliasing and strokes for free.

#include <algorithm>
#include <cmath>
#include <functional>
#include <span>
#include <vector>

#include <SDL.h>

#include "platform/core/math.h"

namespace platform::draw {

// A flat colour, or a linear gradient from `from` at point a to `to` at point b.
struct Paint {
    Color from;
    Color to;
    Vec2 a;
    Vec2 b;
    bool gradient = false;
    static Paint Solid(Color c) { return {c, c, {}, {}, false}; }
    static Paint Linear(Color from, Color to, Vec2 a, Vec2 b) { return {from, to, a, b, true}; }
    Color At(Vec2 p) const;
};

// Signed distance to a shape's outline: negative inside.
using Distance = std::function<float(Vec2)>;

// A rectangle with rounded corners (a radius past half its shorter side is that half). It is a
// distance like any other, and the helpers below also paint it a row at a time: whole runs of
// pixels inside or outside it at once, each pixel of its edges as a general shape would be.
class RoundedBox {
  public:
    RoundedBox(float x, float y, float w, float h, float radius);
    float operator()(Vec2 p) const { return FromEdges(EdgeX(p.x), EdgeY(p.y)); }

    // The distance in parts: how far past the straight part of its sides a column and a row are.
    float EdgeX(float x) const { return std::abs(x - centre_.x) - half_.x; }
    float EdgeY(float y) const { return std::abs(y - centre_.y) - half_.y; }
    float FromEdges(float qx, float qy) const {
        // The length of (max(qx, 0), max(qy, 0)), its square root taken only at the corners.
        const float outside = qy <= 0   ? std::max(qx, 0.0f) + 0.0f
                              : qx <= 0 ? qy
                                        : std::hypot(std::max(qx, 0.0f), std::max(qy, 0.0f));
        return outside + std::min(std::max(qx, qy), 0.0f) - radius_;
    }
    float centreX() const { return centre_.x; }
    // Whether every number it is made of is finite (only such a box is painted by rows).
    bool finite() const;

  private:
    Vec2 centre_;
    Vec2 half_;
    float radius_;
};

RoundedBox RoundedRect(float x, float y, float w, float h, float radius);

// Any simple polygon (stars, arrows, triangles), points in order. The helpers below look only at
// the pixels near the box around its points.
class PolygonShape {
  public:
    explicit PolygonShape(std::span<const Vec2> points);
    float operator()(Vec2 p) const;
    // The pixels of a surface within `reach` of its points' box, and a margin more: a mark that
    // reaches no further from the outline leaves every other pixel as it was. All of the surface
    // when a point is not finite.
    SDL_Rect Near(const SDL_Surface* surface, float reach) const;

  private:
    std::vector<Vec2> points_;
    Vec2 low_{INFINITY, INFINITY};
    Vec2 high_{-INFINITY, -INFINITY};
};

Distance Circle(Vec2 centre, float radius);
PolygonShape Polygon(std::span<const Vec2> points);
// The union of two shapes (a heart is two circles and a triangle).
Distance Union(Distance a, Distance b);

// Paints the inside of a shape.
void Fill(SDL_Surface* surface, const Distance& shape, const Paint& paint);
// Paints a band of this width centred on the outline.
void Stroke(SDL_Surface* surface, const Distance& shape, float width, const Paint& paint);
// A soft shadow: the shape blurred by `softness` pixels.
void Shadow(SDL_Surface* surface, const Distance& shape, float softness, Color color);
// The same for a rounded rectangle, the same pixels in a fraction of the time.
void Fill(SDL_Surface* surface, const RoundedBox& box, const Paint& paint);
void Stroke(SDL_Surface* surface, const RoundedBox& box, float width, const Paint& paint);
void Shadow(SDL_Surface* surface, const RoundedBox& box, float softness, Color color);
// The same for a polygon, looking only at the pixels near it.
void Fill(SDL_Surface* surface, const PolygonShape& shape, const Paint& paint);
void Stroke(SDL_Surface* surface, const PolygonShape& shape, float width, const Paint& paint);
void Shadow(SDL_Surface* surface, const PolygonShape& shape, float softness, Color color);

}  // namespace platform::draw

namespace platform::draw {

// Composites a whole surface over another at (x, y), its colours multiplied by a tint
// (straight alpha on both sides, unlike SDL's blitter, so see-through targets keep clean edges).
void Blend(SDL_Surface* target, SDL_Surface* source, int x, int y, Color tint);
// Straight-alpha "over": the paint at this coverage on top of a pixel in kPixelFormat.
Uint32 Over(Uint32 dst, Color src, float coverage);

}  // namespace platform::draw
