// A picture drawn turned: kept from one frame to the next, smooth at its edges, with no dark seam
// from the empty pixels around it.

#include <gtest/gtest.h>

#include <SDL.h>

#include <memory>

#include "platform/render/draw_context.h"
#include "platform/render/surface.h"

namespace {

using platform::CachedTexture;
using platform::DrawContext;

// A white square with an empty margin, as the drawn pictures are.
platform::SurfacePtr WhiteSquare(int size, int margin) {
    platform::SurfacePtr s = platform::NewSurface(size, size);
    for (int y = 0; y < size; ++y) {
        Uint32* row = platform::PixelRow(s.get(), y);
        for (int x = 0; x < size; ++x) {
            // For size 80 and margin 6 the white part runs from 6 to 73 in both directions.
            const bool inside =
                x >= margin && y >= margin && x < size - margin && y < size - margin;
            // The empty pixels are black as well as transparent, so smoothing that mixes in their
            // colour would darken the edge of the white.
            row[x] = inside ? 0xffffffffu : 0x00000000u;
        }
    }
    return s;
}

TEST(TurnedTexture, AWhitePictureTurnedOverWhiteLeavesNoDarkSeamAndIsKept) {
    platform::SurfacePtr screen = platform::NewSurface(200, 200);
    SDL_FillRect(screen.get(), nullptr, 0xffffffffu);
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(screen.get());
    ASSERT_NE(renderer, nullptr);
    auto life = std::make_shared<int>(0);
    {
        // The inner scope ends the texture and the context before the renderer they use is
        // destroyed.
        CachedTexture texture;
        platform::SurfacePtr picture = WhiteSquare(80, 6);
        ASSERT_TRUE(texture.Set(renderer, life, picture.get(), 1, false));
        DrawContext context(renderer, life, SDL_Rect{0, 0, 200, 200}, 1.0f);
        const platform::Affine turned = platform::Affine::Compose({100, 100}, 45, {1, 1});
        // The square is centred on (100, 100). Turned by 45 degrees it reaches about 57 pixels
        // each way, so it stays inside the 200 by 200 screen.
        const platform::Placement where = context.Place(turned, {-40, -40, 80, 80});
        ASSERT_FALSE(where.upright);
        // The screen is not cleared between the two draws, so darkening from the first would still
        // be there after the second.
        for (int frame = 0; frame < 2; ++frame) {
            context.Blit(texture, where, {1, 1, 1, 1});
        }
        SDL_Rect size{};
        SDL_Texture* kept = texture.Turned(80, 80, where.angle, 0, size);
        EXPECT_EQ(texture.Turned(80, 80, where.angle, 0, size), kept) << "made once, then kept";
        // 80 times the square root of 2 is about 113.1, so a smaller texture would cut off the
        // corners.
        EXPECT_GE(size.w, 113);  // the turned square's diagonal
    }
    // SDL may hold back draw commands until the frame is presented, so this has to come before the
    // surface's pixels are read.
    SDL_RenderPresent(renderer);
    int darkest = 255;
    for (int y = 0; y < 200; ++y) {
        const Uint32* row = platform::PixelRow(screen.get(), y);
        for (int x = 0; x < 200; ++x) {
            // The three shifts pick the colour channels and leave out the top byte, which is
            // alpha.
            for (int shift : {0, 8, 16}) {
                darkest = std::min(darkest, static_cast<int>((row[x] >> shift) & 255));
            }
        }
    }
    // The margin of 10 below full white leaves room for rounding in the blending.
    EXPECT_GE(darkest, 245) << "white over white stays white, edges included";
    SDL_DestroyRenderer(renderer);
}

}  // namespace
