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

RoundedBox::RoundedBox(float x, float y, float w, float h, float radius)
    : centre_{x + w * 0.5f, y + h * 0.5f},
      radius_(std::clamp(radius, 0.0f, std::min(w, h) * 0.5f)) {
    half_ = {w * 0.5f - radius_, h * 0.5f - radius_};
}

bool RoundedBox::finite() const {
    return std::isfinite(centre_.x) && std::isfinite(centre_.y) && std::isfinite(half_.x) &&
           std::isfinite(half_.y) && std::isfinite(radius_);
}

RoundedBox RoundedRect(float x, float y, float w, float h, float radius) {
    return RoundedBox(x, y, w, h, radius);
}

Distance Circle(Vec2 centre, float radius) {
    return [=](Vec2 p) { return (p - centre).Length() - radius; };
}

PolygonShape::PolygonShape(std::span<const Vec2> points) : points_(points.begin(), points.end()) {
    for (const Vec2 v : points_) {
        low_ = {std::min(low_.x, v.x), std::min(low_.y, v.y)};
        high_ = {std::max(high_.x, v.x), std::max(high_.y, v.y)};
    }
}

float PolygonShape::operator()(Vec2 p) const {
    const std::vector<Vec2>& v = points_;
    float d = INFINITY;
    bool inside = false;
    for (size_t i = 0, j = v.size() - 1; i < v.size(); j = i++) {
        const Vec2 e = v[j] - v[i], w = p - v[i];
        const float t = std::clamp((w.x * e.x + w.y * e.y) / (e.x * e.x + e.y * e.y), 0.0f, 1.0f);
        d = std::min(d, (w - e * t).Length());
        if ((v[i].y > p.y) != (v[j].y > p.y) &&
            p.x < (v[j].x - v[i].x) * (p.y - v[i].y) / (v[j].y - v[i].y) + v[i].x) {
            inside = !inside;
        }
    }
    return inside ? -d : d;
}

SDL_Rect PolygonShape::Near(const SDL_Surface* surface, float reach) const {
    const SDL_Rect all{0, 0, surface->w, surface->h};
    // Two pixels more than the reach: far beyond what rounding moves a distance.
    const float margin = reach + 2;
    if (points_.empty() || !std::isfinite(margin) || !std::isfinite(low_.x) ||
        !std::isfinite(low_.y) || !std::isfinite(high_.x) || !std::isfinite(high_.y) ||
        std::max(std::abs(low_.x), std::abs(high_.x)) > 1e6f ||
        std::max(std::abs(low_.y), std::abs(high_.y)) > 1e6f || margin > 1e6f) {
        return all;
    }
    const int x0 = std::max(0, static_cast<int>(std::floor(low_.x - margin)));
    const int y0 = std::max(0, static_cast<int>(std::floor(low_.y - margin)));
    const int x1 = std::min(surface->w, static_cast<int>(std::ceil(high_.x + margin)));
    const int y1 = std::min(surface->h, static_cast<int>(std::ceil(high_.y + margin)));
    return {x0, y0, std::max(x1 - x0, 0), std::max(y1 - y0, 0)};
}

PolygonShape Polygon(std::span<const Vec2> points) {
    return PolygonShape(points);
}

Distance Union(Distance a, Distance b) {
    return [a = std::move(a), b = std::move(b)](Vec2 p) { return std::min(a(p), b(p)); };
}

namespace {

// Over, remembering its last answer: a run of one colour beneath one paint is blended once.
class Blender {
  public:
    Uint32 operator()(Uint32 dst, Color src, float coverage) {
        if (dst != dst_ || coverage != coverage_ || src.r != src_.r || src.g != src_.g ||
            src.b != src_.b || src.a != src_.a) {
            dst_ = dst;
            src_ = src;
            coverage_ = coverage;
            out_ = Over(dst, src, coverage);
        }
        return out_;
    }

  private:
    Uint32 dst_ = 0;
    Color src_{0, 0, 0, 0};
    float coverage_ = 0;  // no coverage: Over leaves any pixel as it was
    Uint32 out_ = 0;
};

Vec2 PixelCentre(int x, int y) {
    return {static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f};
}

// Whether a paint has one colour along each row (flat, or a gradient from top to bottom).
bool SameAlongRows(const Paint& paint) {
    return !paint.gradient || paint.b.x - paint.a.x == 0;
}

// Paints the pixels of an area (all of the surface when none is given) with the coverage of a
// shape; the coverage must be nothing outside the area.
template <class Coverage>
void Composite(SDL_Surface* surface, const Coverage& coverage, const draw::Paint& paint,
               const SDL_Rect* area = nullptr) {
    if (surface == nullptr || surface->format->format == 0) {
        return;
    }
    const SDL_Rect all{0, 0, surface->w, surface->h};
    const SDL_Rect& within = area != nullptr ? *area : all;
    const bool rows = SameAlongRows(paint);
    SDL_LockSurface(surface);
    for (int y = within.y; y < within.y + within.h; ++y) {
        Uint32* row = PixelRow(surface, y);
        const Color rowColour = paint.At(PixelCentre(0, y));
        Blender blend;
        for (int x = within.x; x < within.x + within.w; ++x) {
            const Vec2 p = PixelCentre(x, y);
            const float c = coverage(p);
            if (c > 0) {
                row[x] = blend(row[x], rows ? rowColour : paint.At(p), c);
            }
        }
    }
    SDL_UnlockSurface(surface);
}

// The columns [begin, end) of a row at which a test holds, for a test that, if it holds anywhere,
// holds from the box's middle outwards up to some point on each side: the box's distance grows
// with a column's distance from its centre, so tests of "no further out than" are of this kind.
// `middle` is the first column whose centre is at or right of the box's centre.
struct Run {
    int begin;
    int end;
};
template <class Test>
Run RunAround(int middle, int width, const Test& holds) {
    int lo = 0, hi = middle;  // left of the middle, the test turns true once
    while (lo < hi) {
        const int mid = lo + (hi - lo) / 2;
        if (holds(mid)) {
            hi = mid;
        } else {
            lo = mid + 1;
        }
    }
    const int begin = lo;
    lo = middle;  // right of it, false once
    hi = width;
    while (lo < hi) {
        const int mid = lo + (hi - lo) / 2;
        if (holds(mid)) {
            lo = mid + 1;
        } else {
            hi = mid;
        }
    }
    return {begin, lo};
}

int MiddleColumn(const RoundedBox& box, int width) {
    int lo = 0, hi = width;
    while (lo < hi) {
        const int mid = lo + (hi - lo) / 2;
        if (PixelCentre(mid, 0).x - box.centreX() >= 0) {
            hi = mid;
        } else {
            lo = mid + 1;
        }
    }
    return lo;
}

// Paints a rounded box row by row with the coverage a general shape would get from `coverage`
// (of the box's distance), given per row the run where it is certainly nothing outside
// (`reaches`, a test of the distance) and the run inside it where it is a constant `inner`
// (`within`): those pixels are painted as one run, the ones between one by one.
template <class Coverage, class Reaches, class Within>
void CompositeBox(SDL_Surface* surface, const RoundedBox& box, const Coverage& coverage,
                  const Reaches& reaches, const Within& within, float inner, const Paint& paint) {
    if (surface == nullptr || surface->format->format == 0) {
        return;
    }
    const int width = surface->w;
    const int middle = MiddleColumn(box, width);
    const bool rows = SameAlongRows(paint);
    std::vector<float> qx(static_cast<size_t>(width));
    for (int x = 0; x < width; ++x) {
        qx[static_cast<size_t>(x)] = box.EdgeX(PixelCentre(x, 0).x);
    }
    SDL_LockSurface(surface);
    for (int y = 0; y < surface->h; ++y) {
        const float qy = box.EdgeY(PixelCentre(0, y).y);
        auto distance = [&](int x) { return box.FromEdges(qx[static_cast<size_t>(x)], qy); };
        const Run reach = RunAround(middle, width, [&](int x) { return reaches(distance(x)); });
        if (reach.begin >= reach.end) {
            continue;
        }
        const Run in = RunAround(middle, width, [&](int x) { return within(distance(x)); });
        Uint32* row = PixelRow(surface, y);
        const Color rowColour = paint.At(PixelCentre(0, y));
        Blender blend;
        auto edge = [&](int from, int to) {
            for (int x = from; x < to; ++x) {
                const float c = coverage(distance(x));
                if (c > 0) {
                    row[x] = blend(row[x], rows ? rowColour : paint.At(PixelCentre(x, y)), c);
                }
            }
        };
        edge(reach.begin, std::max(in.begin, reach.begin));
        if (inner > 0 && in.begin < in.end) {
            if (rows && rowColour.a * inner == 1) {
                std::fill(row + in.begin, row + in.end, Over(0, rowColour, inner));
            } else {
                for (int x = in.begin; x < in.end; ++x) {
                    row[x] = blend(row[x], rows ? rowColour : paint.At(PixelCentre(x, y)), inner);
                }
            }
        }
        edge(std::min(std::max(in.end, reach.begin), reach.end), reach.end);
    }
    SDL_UnlockSurface(surface);
}

float FillCoverage(float d) {
    return std::clamp(0.5f - d, 0.0f, 1.0f);
}

float StrokeCoverage(float d, float width) {
    return std::clamp(0.5f + width * 0.5f - std::abs(d), 0.0f, 1.0f);
}

float ShadowReach(float d, float s) {
    return std::clamp(0.5f - d / (2 * s), 0.0f, 1.0f);
}

float ShadowCoverage(float d, float s) {
    const float t = ShadowReach(d, s);
    return t * t * (3 - 2 * t);
}

}  // namespace

void Fill(SDL_Surface* surface, const Distance& shape, const draw::Paint& paint) {
    Composite(
        surface, [&](Vec2 p) { return FillCoverage(shape(p)); }, paint);
}

void Stroke(SDL_Surface* surface, const Distance& shape, float width, const draw::Paint& paint) {
    Composite(
        surface, [&](Vec2 p) { return StrokeCoverage(shape(p), width); }, paint);
}

void Shadow(SDL_Surface* surface, const Distance& shape, float softness, Color color) {
    const float s = std::max(softness, 0.5f);
    Composite(
        surface, [&](Vec2 p) { return ShadowCoverage(shape(p), s); }, Paint::Solid(color));
}

// Outside its points' box a polygon's distance is at least the distance to that box, so a mark
// reaching no further than `reach` from the outline touches only the pixels near it.
void Fill(SDL_Surface* surface, const PolygonShape& shape, const Paint& paint) {
    if (surface != nullptr) {
        const SDL_Rect near = shape.Near(surface, 0.5f);
        Composite(
            surface, [&](Vec2 p) { return FillCoverage(shape(p)); }, paint, &near);
    }
}

void Stroke(SDL_Surface* surface, const PolygonShape& shape, float width, const Paint& paint) {
    if (surface != nullptr) {
        const SDL_Rect near = shape.Near(surface, std::abs(0.5f + width * 0.5f));
        Composite(
            surface, [&](Vec2 p) { return StrokeCoverage(shape(p), width); }, paint, &near);
    }
}

void Shadow(SDL_Surface* surface, const PolygonShape& shape, float softness, Color color) {
    if (surface != nullptr) {
        const float s = std::max(softness, 0.5f);
        const SDL_Rect near = shape.Near(surface, s);
        Composite(
            surface, [&](Vec2 p) { return ShadowCoverage(shape(p), s); }, Paint::Solid(color),
            &near);
    }
}

void Fill(SDL_Surface* surface, const RoundedBox& box, const Paint& paint) {
    if (!box.finite()) {
        Fill(surface, Distance(box), paint);
        return;
    }
    CompositeBox(
        surface, box, FillCoverage, [](float d) { return FillCoverage(d) > 0; },
        [](float d) { return FillCoverage(d) >= 1; }, 1, paint);
}

void Stroke(SDL_Surface* surface, const RoundedBox& box, float width, const Paint& paint) {
    const float reach = 0.5f + width * 0.5f;
    if (!box.finite() || !std::isfinite(reach)) {
        Stroke(surface, Distance(box), width, paint);
        return;
    }
    // Nothing where the distance is `reach` or more from the outline, inside or out.
    CompositeBox(
        surface, box, [&](float d) { return StrokeCoverage(d, width); },
        [&](float d) { return d < reach; }, [&](float d) { return d <= -reach; }, 0, paint);
}

void Shadow(SDL_Surface* surface, const RoundedBox& box, float softness, Color color) {
    const float s = std::max(softness, 0.5f);
    if (!box.finite() || !std::isfinite(s)) {
        Shadow(surface, Distance(box), softness, color);
        return;
    }
    // Where the smoothed step is at its top it is exactly 1.
    CompositeBox(
        surface, box, [&](float d) { return ShadowCoverage(d, s); },
        [&](float d) { return ShadowReach(d, s) > 0; },
        [&](float d) { return ShadowReach(d, s) >= 1; }, 1, Paint::Solid(color));
}

}  // namespace platform::draw

namespace platform::draw {

Uint32 Over(Uint32 dst, Color src, float coverage) {
    const float sa = src.a * coverage;
    if (sa <= 0) {
        return dst;
    }
    if (sa == 1) {
        // What the blend below gives exactly: the paint, opaque, whatever was beneath.
        return PackPixel({src.r, src.g, src.b, 1});
    }
    const Color d = UnpackPixel(dst);
    const float oa = sa + d.a * (1 - sa);
    auto mix = [&](float s, float dc) { return (s * sa + dc * d.a * (1 - sa)) / oa; };
    return PackPixel({mix(src.r, d.r), mix(src.g, d.g), mix(src.b, d.b), oa});
}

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
