// Pictures blended straight into the output give the bytes the software renderer's own blit
// gives, for every alpha, over grounds opaque and not, in rows of any length and with runs of
// see-through and solid pixels (which take shortcuts).

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "platform/render/blend.h"
#include "platform/render/surface.h"

namespace platform {
namespace {

TEST(Blend, ARowBlendsToTheBytesOfTheRenderersBlit) {
    uint32_t seed = 7;
    auto next = [&] {
        seed = seed * 1664525u + 1013904223u;
        return seed;
    };
    struct Case {
        const char* what;
        int width;
        bool opaqueGround;
        int runs;  // 0: every alpha in turn; n: runs of n pixels see-through, solid or mixed
    };
    const Case cases[] = {
        {"every alpha over an opaque ground", 256, true, 0},
        {"every alpha over a see-through ground", 256, false, 0},
        {"a row of a length no multiple of four", 253, true, 0},
        {"runs of four", 200, true, 4},
        {"runs of eight, ground see-through", 203, false, 8},
        {"runs of three across the groups", 101, true, 3},
    };
    for (const Case& c : cases) {
        SurfacePtr source = NewSurface(c.width, 64);
        SurfacePtr ground = NewSurface(c.width, 64);
        ASSERT_TRUE(source && ground);
        for (int y = 0; y < 64; ++y) {
            Uint32* s = PixelRow(source.get(), y);
            Uint32* d = PixelRow(ground.get(), y);
            for (int x = 0; x < c.width; ++x) {
                Uint32 alpha = static_cast<Uint32>(x + y * 7) & 0xff;
                if (c.runs > 0) {
                    const int kind = (x / c.runs + y) % 3;
                    alpha = kind == 0 ? 0 : kind == 1 ? 255 : next() & 0xff;
                }
                s[x] = (alpha << 24) | (next() & 0xffffff);
                d[x] = next() | (c.opaqueGround ? 0xff000000u : 0);
            }
        }
        SurfacePtr blended = NewSurface(c.width, 64);
        SDL_SetSurfaceBlendMode(ground.get(), SDL_BLENDMODE_NONE);
        SDL_BlitSurface(ground.get(), nullptr, blended.get(), nullptr);
        SDL_SetSurfaceBlendMode(source.get(), SDL_BLENDMODE_BLEND);
        SDL_BlitSurface(source.get(), nullptr, ground.get(), nullptr);
        for (int y = 0; y < 64; ++y) {
            BlendRow(PixelRow(source.get(), y), PixelRow(blended.get(), y), c.width);
        }
        int differ = 0;
        for (int y = 0; y < 64; ++y) {
            for (int x = 0; x < c.width; ++x) {
                differ += PixelRow(blended.get(), y)[x] != PixelRow(ground.get(), y)[x] ? 1 : 0;
            }
        }
        EXPECT_EQ(differ, 0) << c.what << ": pixels unlike the renderer's";
    }
}

}  // namespace
}  // namespace platform
