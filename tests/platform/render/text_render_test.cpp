// Outlined text that wraps: every line's rim sits around that line's letters.

#include "platform/render/text_render.h"

#include "platform/render/font.h"

#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_ttf.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace {

// Renders text through platform::RenderText and judges the result by its pixels, with no stored
// reference picture. CheckRim draws one text with and without an outline to compare heights, then
// marks the letter pixels and looks for rim pixels too far from any of them, reading colours
// through At. The last test instead compares two renderings of the same text byte for byte, with
// many other font sizes opened in between. The fixture starts SDL_ttf before either test runs.
struct Pixel {
    uint8_t r, g, b, a;
};

Pixel At(SDL_Surface* s, int x, int y) {
    const auto* row = static_cast<const uint8_t*>(s->pixels) + y * s->pitch;
    Uint32 value = 0;
    // Copying the four bytes avoids reading a Uint32 through a byte pointer. The surface's own
    // format then decides which bits are red, green, blue and alpha. The caller must keep x and y
    // inside the surface.
    std::memcpy(&value, row + x * 4, 4);
    Pixel p{};
    SDL_GetRGBA(value, s->format, &p.r, &p.g, &p.b, &p.a);
    return p;
}

class TextRender : public ::testing::Test {
  protected:
    void SetUp() override {
        // SDL_ttf stays initialised from one test to the next, so only the first one to get here
        // starts it.
        if (TTF_WasInit() == 0) {
            ASSERT_EQ(TTF_Init(), 0);
        }
    }
};

void CheckRim(int wrapWidth, int outline) {
    platform::TextStyle style;
    style.pixelSize = 40;
    style.wrapWidth = wrapWidth;
    style.alignX = 0;
    style.face = {1, 1, 1, 1};
    style.outline = outline;
    style.outlineColor = {1, 0, 0, 1};
    const std::string text = "Keep playing to reveal every secret of the board";
    platform::SurfacePtr out = platform::RenderText(text, style);
    ASSERT_NE(out, nullptr);

    // The outline adds its rim around the lines, not lines of its own.
    platform::TextStyle plain = style;
    plain.outline = 0;
    platform::SurfacePtr flat = platform::RenderText(text, plain);
    ASSERT_NE(flat, nullptr);
    EXPECT_LE(out->h, flat->h + 2 * style.outline + 2);

    // A rim pixel (red, opaque) never stands further from the nearest letter pixel (white) than
    // the rim is wide.
    const int reach = style.outline + 2;
    // All letters are marked before any rim pixel is judged, because the nearest letter may lie to
    // the right or below. The reach is a square: an outline of 6 gives 8, a window of 17 by 17
    // pixels.
    std::vector<bool> letter(static_cast<size_t>(out->w * out->h));
    for (int y = 0; y < out->h; ++y) {
        for (int x = 0; x < out->w; ++x) {
            const Pixel p = At(out.get(), x, y);
            letter[static_cast<size_t>(y * out->w + x)] = p.a > 200 && p.g > 200 && p.b > 200;
        }
    }
    int strays = 0;
    for (int y = 0; y < out->h; ++y) {
        for (int x = 0; x < out->w; ++x) {
            const Pixel p = At(out.get(), x, y);
            // Only clearly red, nearly opaque pixels count as rim. Blends with green between 61
            // and 200 are neither rim nor letter, so smoothed edges don't count as strays.
            if (p.a < 200 || p.r < 200 || p.g > 60) {
                continue;
            }
            bool near = false;
            for (int dy = -reach; dy <= reach && !near; ++dy) {
                for (int dx = -reach; dx <= reach && !near; ++dx) {
                    const int nx = x + dx, ny = y + dy;
                    // The bounds are tested first, so the mask is never indexed outside the
                    // picture for pixels close to its edge.
                    near = nx >= 0 && ny >= 0 && nx < out->w && ny < out->h &&
                           letter[static_cast<size_t>(ny * out->w + nx)];
                }
            }
            strays += !near;
        }
    }
    EXPECT_EQ(strays, 0) << "rim pixels with no letter beside them";
}

TEST_F(TextRender, WrappedOutlinedLinesKeepTheirRimAroundTheirOwnLetters) {
    for (const int wrapWidth : {160, 200, 300}) {
        for (const int outline : {2, 6}) {
            SCOPED_TRACE("wrap " + std::to_string(wrapWidth) + ", outline " +
                         std::to_string(outline));
            CheckRim(wrapWidth, outline);
        }
    }
}

}  // namespace

// A text that scales in an animation asks for a new size each frame: the fonts stay few, and a
// size opened again draws the same pixels as before.
TEST_F(TextRender, ManySizesKeepFewFontsOpenAndASizeOpenedAgainDrawsTheSame) {
    platform::TextStyle style;
    style.pixelSize = 31;
    // Copies the visible part of each row without its padding, so that equal pictures give equal
    // vectors.
    auto bytes = [](SDL_Surface* s) {
        std::vector<uint8_t> out;
        for (int y = 0; y < s->h; ++y) {
            const auto* row = static_cast<const uint8_t*>(s->pixels) + y * s->pitch;
            out.insert(out.end(), row, row + s->w * 4);
        }
        return out;
    };
    const platform::SurfacePtr before = platform::RenderText("Level 12", style);
    ASSERT_NE(before, nullptr);
    // Sixty sizes, far more than the 16 fonts that may be open at once. Size 31 is not among them,
    // so nothing in the loop asks for the first font again.
    for (int size = 40; size < 100; ++size) {
        style.pixelSize = size;
        ASSERT_NE(platform::RenderText("Level 12", style), nullptr) << size;
        EXPECT_LE(platform::fonts::OpenCount(), 16u) << size;
    }
    style.pixelSize = 31;
    const platform::SurfacePtr after = platform::RenderText("Level 12", style);
    ASSERT_NE(after, nullptr);
    ASSERT_EQ(after->w, before->w);
    ASSERT_EQ(after->h, before->h);
    EXPECT_EQ(bytes(after.get()), bytes(before.get()));
}
