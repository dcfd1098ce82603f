#pragma once

// Drawing helpers for art made by code: filled and stroked shapes with smooth edges, painted with a
// flat colour or a gradient, composited over what the surface already holds. Coordinates are
// surface pixels with y growing downward; shapes are signed distance functions, so every shape
// gets the same anti-aliasing and strokes for free.

#include <functional>
#include <span>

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

Distance RoundedRect(float x, float y, float w, float h, float radius);
Distance Circle(Vec2 centre, float radius);
// Any simple polygon (stars, arrows, triangles), points in order.
Distance Polygon(std::span<const Vec2> points);
// The union of two shapes (a heart is two circles and a triangle).
Distance Union(Distance a, Distance b);

// Paints the inside of a shape.
void Fill(SDL_Surface* surface, const Distance& shape, const Paint& paint);
// Paints a band of this width centred on the outline.
void Stroke(SDL_Surface* surface, const Distance& shape, float width, const Paint& paint);
// A soft shadow: the shape blurred by `softness` pixels.
void Shadow(SDL_Surface* surface, const Distance& shape, float softness, Color color);

}  // namespace platform::draw

namespace platform::draw {

// Composites a whole surface over another at (x, y), its colours multiplied by a tint
// (straight alpha on both sides, unlike SDL's blitter, so see-through targets keep clean edges).
void Blend(SDL_Surface* target, SDL_Surface* source, int x, int y, Color tint);

}  // namespace platform::draw
