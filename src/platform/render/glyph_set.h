#pragma once

#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <vector>

#include <SDL_ttf.h>

namespace platform {

// The glyphs of one open face at one size and rim, each drawn once by the face and kept as its
// coverage (a byte a pixel), with where it sits against the pen: a text is then set by copying
// glyphs, with no call into the face and nothing allocated once its letters have been seen.
class GlyphSet {
  public:
    struct Glyph {
        int left = 0;       // the picture's left edge from the pen, pixels
        int right = 0;      // where the ink ends from the pen: a line measures to the last one
        int advance64 = 0;  // how far the pen moves, in 1/64 pixel, as the face shapes a line
        int top = 0;        // how far the picture reaches above the face's ascent
        int width = 0;      // the picture
        int height = 0;
        size_t at = 0;  // where its coverage starts in the set's store
    };

    // outline: the rim's width in pixels (0: the letters themselves).
    GlyphSet(TTF_Font* font, int outline) : font_(font), outline_(outline) {}

    // The glyph of a code point, drawn the first time it is asked for (the face's own box when it
    // has no such letter).
    const Glyph& Find(Uint32 codepoint);
    const Uint8* Coverage(const Glyph& glyph) const { return store_.data() + glyph.at; }
    // The bytes its coverage holds.
    size_t bytes() const { return store_.size(); }
    // Forgets every glyph (to stay within a budget); they are drawn again when asked for.
    void Clear();

  private:
    TTF_Font* font_;
    int outline_;
    std::unordered_map<Uint32, Glyph> glyphs_;
    std::vector<Uint8> store_;
};

}  // namespace platform
