/*
 * Makes, shares, converts and scales the surfaces that the drawing code works on. A scaled copy
 * starts in ScaleSurface, which brings the source to kPixelFormat, allocates the target and hands
 * both to ScaleRows. ScaleRows gathers weighted source pixels in an Accum for each target pixel
 * and packs the result. No state is kept between calls.
 */
#include "platform/render/surface.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace platform {

SurfacePtr NewSurface(int width, int height) {
    if (width <= 0 || height <= 0) {
        return nullptr;
    }
    SurfacePtr s(SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, kPixelFormat));
    if (s) {
        SDL_FillRect(s.get(), nullptr, 0);
    }
    return s;
}

SurfacePtr SharePixels(SDL_Surface* source) {
    if (source == nullptr) {
        return nullptr;
    }
    // SDL does not free pixels it was given this way, so dropping the share leaves the source's
    // pixels alone.
    return SurfacePtr(SDL_CreateRGBSurfaceWithFormatFrom(source->pixels, source->w, source->h, 32,
                                                         source->pitch, source->format->format));
}

SurfacePtr ConvertSurface(SDL_Surface* source) {
    if (source == nullptr) {
        return nullptr;
    }
    return SurfacePtr(SDL_ConvertSurfaceFormat(source, kPixelFormat, 0));
}

namespace {

// Premultiplied accumulation, so transparent pixels do not bleed their colour into edges.
struct Accum {
    float r = 0, g = 0, b = 0, a = 0;
    void Add(Uint32 p, float w) {
        const float alpha = static_cast<float>(p >> 24) / 255.0f * w;
        r += static_cast<float>((p >> 16) & 255) * alpha;
        g += static_cast<float>((p >> 8) & 255) * alpha;
        b += static_cast<float>(p & 255) * alpha;
        a += alpha;
    }
    // Colour is divided by the summed alpha, alpha by the summed weight. Opaque red and a clear
    // pixel at weight 1 each give r / a = 255 and alpha 128: half-clear, still pure red.
    Uint32 Pack(float weight) const {
        if (a <= 0) {
            return 0;
        }
        auto c = [](float v) { return static_cast<Uint32>(std::clamp(v + 0.5f, 0.0f, 255.0f)); };
        return c(a / weight * 255.0f) << 24 | c(r / a) << 16 | c(g / a) << 8 | c(b / a);
    }
};

}  // namespace

SurfacePtr ScaleSurface(SDL_Surface* source, int width, int height) {
    // Owns the converted copy until the rows are done; null when the source can be read directly.
    SurfacePtr src = source->format->format == kPixelFormat ? nullptr : ConvertSurface(source);
    SDL_Surface* in = src ? src.get() : source;
    SurfacePtr out = NewSurface(width, height);
    if (!out || in == nullptr) {
        return out;
    }
    ScaleRows(*in, *out, 0, height);
    return out;
}

void ScaleRows(const SDL_Surface& in, SDL_Surface& out, int top, int bottom) {
    const int width = out.w, height = out.h;
    // The scale comes from the whole target, not from the band, so a row comes out the same in
    // whichever band it is made.
    const float sx = static_cast<float>(in.w) / static_cast<float>(width);
    const float sy = static_cast<float>(in.h) / static_cast<float>(height);
    for (int y = std::max(top, 0); y < std::min(bottom, height); ++y) {
        Uint32* row = PixelRow(&out, y);
        for (int x = 0; x < width; ++x) {
            Accum acc;
            float weight = 0;
            // Shrinking on one axis picks the box for both; the other axis then spans one source
            // pixel. From 3 wide to 2, target 1 covers 1.5 to 3: half of pixel 1 and all of pixel
            // 2.
            if (sx > 1 || sy > 1) {
                // Box filter over the source pixels this target pixel covers.
                const float x0 = static_cast<float>(x) * sx, x1 = x0 + std::max(sx, 1.0f);
                const float y0 = static_cast<float>(y) * sy, y1 = y0 + std::max(sy, 1.0f);
                for (int v = static_cast<int>(y0); v < static_cast<int>(std::ceil(y1)) && v < in.h;
                     ++v) {
                    const float wy = std::min(y1, static_cast<float>(v + 1)) -
                                     std::max(y0, static_cast<float>(v));
                    const Uint32* srow = PixelRow(&in, v);
                    for (int u = static_cast<int>(x0);
                         u < static_cast<int>(std::ceil(x1)) && u < in.w; ++u) {
                        const float wx = std::min(x1, static_cast<float>(u + 1)) -
                                         std::max(x0, static_cast<float>(u));
                        acc.Add(srow[u], wx * wy);
                        // Summed rather than taken as the box's area, since the box may be cut off
                        // at the source's edge.
                        weight += wx * wy;
                    }
                }
            } else {
                // Maps pixel centres: from 2 wide to 4, target 1 lands on 0.25, three quarters
                // pixel 0 and one quarter pixel 1. Target 0 would land on -0.25 and is clamped.
                const float fx = std::clamp((static_cast<float>(x) + 0.5f) * sx - 0.5f, 0.0f,
                                            static_cast<float>(in.w - 1));
                const float fy = std::clamp((static_cast<float>(y) + 0.5f) * sy - 0.5f, 0.0f,
                                            static_cast<float>(in.h - 1));
                const int u = static_cast<int>(fx), v = static_cast<int>(fy);
                const int u1 = std::min(u + 1, in.w - 1), v1 = std::min(v + 1, in.h - 1);
                const float tx = fx - static_cast<float>(u), ty = fy - static_cast<float>(v);
                acc.Add(PixelRow(&in, v)[u], (1 - tx) * (1 - ty));
                acc.Add(PixelRow(&in, v)[u1], tx * (1 - ty));
                acc.Add(PixelRow(&in, v1)[u], (1 - tx) * ty);
                acc.Add(PixelRow(&in, v1)[u1], tx * ty);
                weight = 1;
            }
            row[x] = acc.Pack(weight);
        }
    }
}

}  // namespace platform
