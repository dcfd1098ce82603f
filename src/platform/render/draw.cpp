/*
 * Paints anti-aliased shapes and whole surfaces onto a pixel surface in software. A shape is a
 * function that returns the signed distance from a point to an outline. Fill, Stroke and Shadow
 * each turn that distance into a coverage from 0 to 1, and Composite evaluates it for every pixel
 * of the surface and mixes in the paint through Over. Blend shares Over but takes its coverage
 * from the source picture's alpha.
 */
#include "platform/render/draw.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/render/surface.h"

namespace platform::draw {

// The point is projected onto the line from a to b, so movement across that line changes nothing:
// with a (0, 0), b (10, 0) and p (2.5, 7), t is 25 / 100 = 0.25. Beyond either end the end colour
// continues.
Color Paint::At(Vec2 p) const {
    if (!gradient) {
        return from;
    }
    const Vec2 d = b - a;
    const float len2 = d.x * d.x + d.y * d.y;
    const float t =
        len2 > 0 ? std::clamp(((p.x - a.x) * d.x + (p.y - a.y) * d.y) / len2, 0.0f, 1.0f) : 0;
    return Color::Lerp(from, to, t);
}

Distance RoundedRect(float x, float y, float w, float h, float radius) {
    // The radius stops at half the shorter side: a 40 by 20 box asked for radius 50 gets 10 and
    // becomes a capsule.
    const float r = std::clamp(radius, 0.0f, std::min(w, h) * 0.5f);
    const Vec2 centre{x + w * 0.5f, y + h * 0.5f};
    const Vec2 half{w * 0.5f - r, h * 0.5f - r};
    return [=](Vec2 p) {
        const float qx = std::abs(p.x - centre.x) - half.x;
        const float qy = std::abs(p.y - centre.y) - half.y;
        const float outside = std::hypot(std::max(qx, 0.0f), std::max(qy, 0.0f));
        // Outside, the first term is the distance to the inner box; inside it is 0 and the nearer
        // side counts. At the centre of a 40 by 20 box with r 4 this is 0 - 6 - 4 = -10.
        return outside + std::min(std::max(qx, qy), 0.0f) - r;
    };
}

Distance Circle(Vec2 centre, float radius) {
    return [=](Vec2 p) { return (p - centre).Length() - radius; };
}

Distance Polygon(std::span<const Vec2> points) {
    // The closure keeps its own copy, because the caller's points may be gone when it runs.
    std::vector<Vec2> v(points.begin(), points.end());
    return [v](Vec2 p) {
        float d = INFINITY;
        bool inside = false;
        // Starting j at the last point includes the closing edge.
        for (size_t i = 0, j = v.size() - 1; i < v.size(); j = i++) {
            const Vec2 e = v[j] - v[i], w = p - v[i];
            const float t =
                std::clamp((w.x * e.x + w.y * e.y) / (e.x * e.x + e.y * e.y), 0.0f, 1.0f);
            d = std::min(d, (w - e * t).Length());
            // Each edge crossed to the right of p flips inside. The first test also rules out
            // level edges, so the division never sees equal heights.
            if ((v[i].y > p.y) != (v[j].y > p.y) &&
                p.x < (v[j].x - v[i].x) * (p.y - v[i].y) / (v[j].y - v[i].y) + v[i].x) {
                inside = !inside;
            }
        }
        return inside ? -d : d;
    };
}

Distance Union(Distance a, Distance b) {
    return [a = std::move(a), b = std::move(b)](Vec2 p) { return std::min(a(p), b(p)); };
}

namespace {

// Straight-alpha "over": the paint at this coverage on top of the pixel.
Uint32 Over(Uint32 dst, Color src, float coverage) {
    const float sa = src.a * coverage;
    if (sa <= 0) {
        return dst;
    }
    const Color d = UnpackPixel(dst);
    // Here sa is above 0, so oa is too and mix can divide by it. Over an empty pixel the result is
    // the pure source colour, with no black mixed in.
    const float oa = sa + d.a * (1 - sa);
    auto mix = [&](float s, float dc) { return (s * sa + dc * d.a * (1 - sa)) / oa; };
    return PackPixel({mix(src.r, d.r), mix(src.g, d.g), mix(src.b, d.b), oa});
}

template <class Coverage>
void Composite(SDL_Surface* surface, const Coverage& coverage, const draw::Paint& paint) {
    if (surface == nullptr || surface->format->format == 0) {
        return;
    }
    SDL_LockSurface(surface);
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
    SDL_UnlockSurface(surface);
}

}  // namespace

void Fill(SDL_Surface* surface, const Distance& shape, const draw::Paint& paint) {
    Composite(
        surface, [&](Vec2 p) { return std::clamp(0.5f - shape(p), 0.0f, 1.0f); }, paint);
}

void Stroke(SDL_Surface* surface, const Distance& shape, float width, const draw::Paint& paint) {
    Composite(
        surface,
        [&](Vec2 p) { return std::clamp(0.5f + width * 0.5f - std::abs(shape(p)), 0.0f, 1.0f); },
        paint);
}

void Shadow(SDL_Surface* surface, const Distance& shape, float softness, Color color) {
    const float s = std::max(softness, 0.5f);
    Composite(
        surface,
        [&](Vec2 p) {
            // With softness 8, a point 4 pixels outside has t = 0.25 and a coverage of about 0.16.
            const float t = std::clamp(0.5f - shape(p) / (2 * s), 0.0f, 1.0f);
            return t * t * (3 - 2 * t);
        },
        Paint::Solid(color));
}

}  // namespace platform::draw

namespace platform::draw {

void Blend(SDL_Surface* target, SDL_Surface* source, int x, int y, Color tint) {
    if (target == nullptr || source == nullptr) {
        return;
    }
    SurfacePtr converted =
        source->format->format == kPixelFormat ? nullptr : ConvertSurface(source);
    SDL_Surface* src = converted ? converted.get() : source;
    for (int v = 0; v < src->h; ++v) {
        const int ty = y + v;
        if (ty < 0 || ty >= target->h) {
            continue;
        }
        const Uint32* in = PixelRow(src, v);
        Uint32* out = PixelRow(target, ty);
        for (int u = 0; u < src->w; ++u) {
            const int tx = x + u;
            if (tx < 0 || tx >= target->w || (in[u] >> 24) == 0) {
                continue;
            }
            const Color c = UnpackPixel(in[u]) * tint;
            // The tinted alpha goes in as the coverage, so the colour itself is passed with alpha
            // 1 to keep it from counting twice.
            out[tx] = Over(out[tx], {c.r, c.g, c.b, 1}, c.a);
        }
    }
}

}  // namespace platform::draw
