// Texts set from kept glyphs against the face's own rendering of the same text: the shipped
// texts of every language, plain and wrapped at each alignment, and outlined lines.

#include "platform/render/text_render.h"

#include "platform/render/draw.h"
#include "platform/render/font.h"

#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_ttf.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace {

// Renders the same text twice, once through RenderText and once through SDL_ttf directly, and
// compares the two pictures pixel by pixel. The first test takes its texts from the language
// tables and compares decoded channels; the second builds the expected picture in layers from
// fixed lines and compares raw pixel values. Sizes are asserted before pixels in both, because the
// comparing helpers walk the first picture's size and index the second with it. Wrapped alignment
// and outline are settings held by the font, so they must be in place before the face renders.
const char* const kLanguages[] = {"en_US", "de_DE", "fr_FR", "ro_RO"};

std::vector<std::string> ShippedTexts(const char* language) {
    std::ifstream in(std::filesystem::path(HALVORN_SOURCE_ASSETS) / "text" /
                     (std::string(language) + ".json"));
    std::stringstream bytes;
    bytes << in.rdbuf();
    std::vector<std::string> texts;
    const nlohmann::json table = nlohmann::json::parse(bytes.str());
    // Only values that are non-empty strings are kept, since the test demands a picture for each
    // text. A file that can't be read leaves the buffer empty, and parsing that throws, so a
    // missing table fails the test instead of passing with no texts.
    for (const auto& [key, value] : table.items()) {
        if (value.is_string() && !value.get<std::string>().empty()) {
            texts.push_back(value.get<std::string>());
        }
    }
    return texts;
}

Uint32 PixelAt(SDL_Surface* s, int x, int y) {
    Uint32 value = 0;
    // Rows are stepped by pitch, not by width times 4, as a surface may pad its rows. The pixel
    // must be four bytes wide and x and y inside the surface; nothing here checks either.
    std::memcpy(&value, static_cast<const Uint8*>(s->pixels) + y * s->pitch + x * 4, 4);
    return value;
}

// How many pixels of two pictures of one size differ in any channel.
int DifferingPixels(SDL_Surface* mine, SDL_Surface* face) {
    int differing = 0;
    for (int y = 0; y < mine->h; ++y) {
        for (int x = 0; x < mine->w; ++x) {
            Uint8 r = 0, g = 0, b = 0, a = 0, fr = 0, fg = 0, fb = 0, fa = 0;
            // Each pixel is decoded through its own surface's format, so pictures that store their
            // channels in a different order still compare by colour.
            SDL_GetRGBA(PixelAt(mine, x, y), mine->format, &r, &g, &b, &a);
            SDL_GetRGBA(PixelAt(face, x, y), face->format, &fr, &fg, &fb, &fa);
            // The whole condition adds 0 or 1, so a pixel that is off in several channels counts
            // once.
            differing += r != fr || g != fg || b != fb || a != fa;
        }
    }
    return differing;
}

class GlyphText : public ::testing::Test {
  protected:
    void SetUp() override {
        // The library stays initialised for later tests, so only the first one to find it down
        // starts it. A failed start ends the test before its body runs.
        if (TTF_WasInit() == 0) {
            ASSERT_EQ(TTF_Init(), 0);
        }
    }
};

// Glyphs set one by one land where the face's shaping puts them and lines break where the face
// breaks them, at the sizes the screens use, with and without wrapping, at every alignment: the
// same pixels, letter for letter.
TEST_F(GlyphText, ShippedTextsLookAsTheFaceRendersThem) {
    struct Case {
        const char* file;
        int size;
        int wrap;
        float align;
    };
    const std::string bold = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
    const Case cases[] = {
        {"", 40, 0, 0.5f}, {"", 23, 0, 0.5f}, {"", 57, 520, 0.5f},
        {"", 31, 300, 0},  {"", 44, 640, 1},  {bold.c_str(), 64, 700, 0.5f},
    };
    for (const char* language : kLanguages) {
        for (const Case& c : cases) {
            TTF_Font* font = platform::fonts::Get(c.file, c.size);
            ASSERT_NE(font, nullptr);
            // The face takes its alignment from the font, not from the render call: 0 picks left,
            // 1 right and 0.5 centre.
            TTF_SetFontWrappedAlign(font, c.align < 0.25f   ? TTF_WRAPPED_ALIGN_LEFT
                                          : c.align > 0.75f ? TTF_WRAPPED_ALIGN_RIGHT
                                                            : TTF_WRAPPED_ALIGN_CENTER);
            platform::TextStyle style;
            style.fontFile = c.file;
            style.pixelSize = c.size;
            style.wrapWidth = c.wrap;
            style.alignX = c.align;
            for (const std::string& text : ShippedTexts(language)) {
                SCOPED_TRACE(std::string(language) + " at " + std::to_string(c.size) +
                             " px, wrapped at " + std::to_string(c.wrap) + ": \"" + text + "\"");
                const platform::SurfacePtr mine = platform::RenderText(text, style);
                // The face draws in opaque white while the style above names no colour, so the
                // match also rests on the style's default colour being opaque white. A wrap width
                // of 0 breaks lines only at newlines.
                const platform::SurfacePtr face(TTF_RenderUTF8_Blended_Wrapped(
                    font, text.c_str(), {255, 255, 255, 255}, static_cast<Uint32>(c.wrap)));
                ASSERT_NE(mine, nullptr);
                ASSERT_NE(face, nullptr);
                ASSERT_TRUE(mine->w == face->w && mine->h == face->h)
                    << mine->w << " x " << mine->h << " set, the face's " << face->w << " x "
                    << face->h;
                EXPECT_EQ(DifferingPixels(mine.get(), face.get()), 0);
            }
        }
    }
}

// The most any colour channel of two pictures of one size differs by.
int MostChannelDifference(SDL_Surface* a, SDL_Surface* b) {
    // Raw values are compared byte by byte without a format, so both surfaces must share one
    // 32-bit layout with alpha in the top byte.
    int most = 0;
    for (int y = 0; y < a->h; ++y) {
        for (int x = 0; x < a->w; ++x) {
            Uint32 p = 0, q = 0;
            std::memcpy(&p, static_cast<const Uint8*>(a->pixels) + y * a->pitch + x * 4, 4);
            std::memcpy(&q, static_cast<const Uint8*>(b->pixels) + y * b->pitch + x * 4, 4);
            for (int shift = 0; shift < 32; shift += 8) {
                const int pa = static_cast<int>(p >> 24), qa = static_cast<int>(q >> 24);
                // Alpha itself, at shift 24, is still compared. 00ffffff against 00000000 counts
                // as no difference, while 01ffffff against 00000000 gives 255, because only one of
                // the two is fully see-through.
                if (shift < 24 && pa == 0 && qa == 0) {
                    continue;  // the colour of a see-through pixel shows nowhere
                }
                most = std::max(most, std::abs(static_cast<int>((p >> shift) & 255) -
                                               static_cast<int>((q >> shift) & 255)));
            }
        }
    }
    return most;
}

// A line with a rim and a shadow, against the face drawing the line with its outline and without
// it, composited rim, shadow and letters as the toolkit composites pictures.
TEST_F(GlyphText, OutlinedAndShadowedLinesLookAsTheFaceRendersThem) {
    struct Case {
        int outline;
        int shadowX;
        int shadowY;
    };
    // Negative shadow offsets throw the shadow left and up, which moves the letters within the
    // picture; the cases cover shadow alone, rim alone and both together.
    const Case cases[] = {{0, 0, 4}, {0, -3, -3}, {4, 0, 0}, {6, 0, 5}, {2, -4, 3}};
    const char* lines[] = {"Nivelul 12 — țară și școală", "Größe: Übung macht den Meister",
                           "À bientôt, très bien !", "Well done"};
    const platform::Color face{1, 0.97f, 0.85f, 1}, rim{0.48f, 0.24f, 0.03f, 1};
    const platform::Color shadow{0, 0, 0, 0.25f};
    for (const Case& c : cases) {
        for (const char* line : lines) {
            SCOPED_TRACE("outline " + std::to_string(c.outline) + ", shadow " +
                         std::to_string(c.shadowX) + ", " + std::to_string(c.shadowY) + ": " +
                         line);
            platform::TextStyle style;
            style.pixelSize = 48;
            style.face = face;
            style.outline = c.outline;
            style.outlineColor = rim;
            style.shadowColor = shadow;
            style.shadowX = c.shadowX;
            style.shadowY = c.shadowY;
            const platform::SurfacePtr mine = platform::RenderText(line, style);
            ASSERT_NE(mine, nullptr);

            TTF_Font* font = platform::fonts::Get("", 48);
            auto render = [&](int outline) {
                // The outline is put back to 0 after each drawing, so the setting does not leak
                // into whatever next uses this font.
                TTF_SetFontOutline(font, outline);
                platform::SurfacePtr drawn(
                    TTF_RenderUTF8_Blended(font, line, SDL_Color{255, 255, 255, 255}));
                TTF_SetFontOutline(font, 0);
                // Conversion brings the face's picture to the toolkit's own pixel layout, which
                // the raw comparison below relies on.
                return platform::ConvertSurface(drawn.get());
            };
            const platform::SurfacePtr letters = render(0);
            const platform::SurfacePtr edge = c.outline > 0 ? render(c.outline) : nullptr;
            // The shadow is cast by the widest shape: the rimmed line if there is a rim, otherwise
            // the bare letters. The pointer only borrows from edge or letters, which outlive it.
            SDL_Surface* silhouette = edge ? edge.get() : letters.get();
            const platform::SurfacePtr expected = platform::NewSurface(
                silhouette->w + std::abs(c.shadowX), silhouette->h + std::abs(c.shadowY));
            // Only a negative offset pushes the text away from the top left corner. With outline 2
            // and shadow (-4, 3) the picture grows by 4 columns and 3 rows, the shadow lands at
            // (0, 3), the rim at (4, 0) and the letters at (6, 2).
            const int bx = std::max(0, -c.shadowX), by = std::max(0, -c.shadowY);
            platform::draw::Blend(expected.get(), silhouette, bx + c.shadowX, by + c.shadowY,
                                  shadow);
            if (edge) {
                platform::draw::Blend(expected.get(), edge.get(), bx, by, rim);
            }
            // Letters go on last, over shadow and rim, and are moved in by the outline's width
            // because the outlined picture extends that far beyond them on the left and top.
            platform::draw::Blend(expected.get(), letters.get(), bx + c.outline, by + c.outline,
                                  face);
            ASSERT_EQ(mine->w, expected->w);
            ASSERT_EQ(mine->h, expected->h);
            EXPECT_EQ(MostChannelDifference(mine.get(), expected.get()), 0);
        }
    }
}

}  // namespace
