#pragma once

#include <memory>

#include <SDL.h>

#include "platform/core/math.h"

namespace platform {

// Every surface the toolkit makes has one pixel format, the one the software renderer draws into,
// so that SDL's blitters take their direct paths and nothing converts per frame.
inline constexpr Uint32 kPixelFormat = SDL_PIXELFORMAT_ARGB8888;

struct SurfaceDeleter {
    void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
using SurfacePtr = std::unique_ptr<SDL_Surface, SurfaceDeleter>;

// A transparent surface in the toolkit's pixel format; null when out of memory or empty.
SurfacePtr NewSurface(int width, int height);
// A surface of its own (its own blend mode, clip and modulation) that shows the source's pixels
// without copying them: for art drawn once and handed out many times. The source must outlive it
// and its pixels stay as they are.
SurfacePtr SharePixels(SDL_Surface* source);
// A copy in the toolkit's pixel format, whatever the source format.
SurfacePtr ConvertSurface(SDL_Surface* source);
// A copy scaled to a new size with box filtering when shrinking and bilinear when growing.
SurfacePtr ScaleSurface(SDL_Surface* source, int width, int height);
// The rows top to bottom of such a copy, made into out (its size the copy's, both surfaces in
// kPixelFormat): a copy made a band at a time has the pixels of one made whole.
void ScaleRows(const SDL_Surface& in, SDL_Surface& out, int top, int bottom);

// Straight-alpha colour channels of a pixel in kPixelFormat.
inline Uint32 PackPixel(Color c) {
    auto channel = [](float v) {
        return static_cast<Uint32>(v <= 0 ? 0 : v >= 1 ? 255 : v * 255.0f + 0.5f);
    };
    return channel(c.a) << 24 | channel(c.r) << 16 | channel(c.g) << 8 | channel(c.b);
}
inline Color UnpackPixel(Uint32 p) {
    return {static_cast<float>((p >> 16) & 255) / 255.0f,
            static_cast<float>((p >> 8) & 255) / 255.0f, static_cast<float>(p & 255) / 255.0f,
            static_cast<float>(p >> 24) / 255.0f};
}
inline Uint32* PixelRow(SDL_Surface* s, int y) {
    return reinterpret_cast<Uint32*>(static_cast<Uint8*>(s->pixels) + y * s->pitch);
}
inline const Uint32* PixelRow(const SDL_Surface* s, int y) {
    return reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(s->pixels) + y * s->pitch);
}

}  // namespace platform
