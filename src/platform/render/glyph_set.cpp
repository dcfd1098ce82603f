#include "platform/render/glyph_set.h"

#include <algorithm>

#include "platform/render/surface.h"

namespace platform {

namespace {

// The code point in UTF-8; the bytes written.
int Encode(Uint32 c, char* out) {
    if (c < 0x80) {
        out[0] = static_cast<char>(c);
        return 1;
    }
    if (c < 0x800) {
        out[0] = static_cast<char>(0xC0 | (c >> 6));
        out[1] = static_cast<char>(0x80 | (c & 0x3F));
        return 2;
    }
    if (c < 0x10000) {
        out[0] = static_cast<char>(0xE0 | (c >> 12));
        out[1] = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out[2] = static_cast<char>(0x80 | (c & 0x3F));
        return 3;
    }
    out[0] = static_cast<char>(0xF0 | (c >> 18));
    out[1] = static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out[2] = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out[3] = static_cast<char>(0x80 | (c & 0x3F));
    return 4;
}

// How far the face moves its pen over the letter inside a line, in 1/64 pixel: the face places
// letters at fractions of a pixel and only rounds where each is drawn, so the advance is read from
// a line of many of them between two bars (whose own edges then cancel out).
int MeasuredAdvance64(TTF_Font* font, Uint32 c) {
    constexpr int kRepeats = 64;
    char letter[4];
    const int n = Encode(c, letter);
    // "|c|", then "|" and kRepeats + 1 copies and "|": kRepeats advances apart.
    auto barred = [&](char* line, int copies) {
        int at = 0;
        line[at++] = '|';
        for (int i = 0; i < copies; ++i) {
            std::copy_n(letter, n, line + at);
            at += n;
        }
        line[at++] = '|';
        line[at] = '\0';
    };
    char one[4 + 3];
    char many[(kRepeats + 1) * 4 + 3];
    barred(one, 1);
    barred(many, kRepeats + 1);
    int w1 = 0, wMany = 0, h = 0;
    TTF_SizeUTF8(font, one, &w1, &h);
    TTF_SizeUTF8(font, many, &wMany, &h);
    return wMany - w1;
}

}  // namespace

const GlyphSet::Glyph& GlyphSet::Find(Uint32 codepoint) {
    if (auto it = glyphs_.find(codepoint); it != glyphs_.end()) {
        return it->second;
    }
    Glyph glyph;
    int minX = 0, maxX = 0, minY = 0, maxY = 0, advance = 0;
    if (TTF_GlyphMetrics32(font_, codepoint, &minX, &maxX, &minY, &maxY, &advance) == 0) {
        glyph.left = std::min(0, minX) - outline_;
        glyph.right = maxX;
        glyph.top = std::max(0, maxY - TTF_FontAscent(font_)) + outline_;
    }
    glyph.advance64 = MeasuredAdvance64(font_, codepoint);
    if (outline_ > 0) {
        TTF_SetFontOutline(font_, outline_);
    }
    SDL_Surface* drawn = TTF_RenderGlyph32_Blended(font_, codepoint, SDL_Color{255, 255, 255, 255});
    if (outline_ > 0) {
        TTF_SetFontOutline(font_, 0);
    }
    if (drawn != nullptr) {
        SurfacePtr owned(drawn);
        SurfacePtr converted =
            drawn->format->format == kPixelFormat ? nullptr : ConvertSurface(drawn);
        SDL_Surface* s = converted ? converted.get() : drawn;
        glyph.width = s->w;
        glyph.height = s->h;
        glyph.at = store_.size();
        store_.resize(store_.size() + static_cast<size_t>(s->w) * static_cast<size_t>(s->h));
        Uint8* out = store_.data() + glyph.at;
        for (int y = 0; y < s->h; ++y) {
            const Uint32* row = PixelRow(s, y);
            for (int x = 0; x < s->w; ++x) {
                *out++ = static_cast<Uint8>(row[x] >> 24);
            }
        }
    }
    return glyphs_.emplace(codepoint, glyph).first->second;
}

void GlyphSet::Clear() {
    glyphs_.clear();
    store_.clear();
    store_.shrink_to_fit();
}

}  // namespace platform
