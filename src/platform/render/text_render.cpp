#include "platform/render/text_render.h"

#include <algorithm>
#include <cstdlib>

#include <SDL_ttf.h>

#include "platform/render/draw.h"
#include "platform/render/font.h"
#include "platform/render/glyph_set.h"

namespace platform {

void TextPixels::Reset(int width, int height) {
    if (width > stride_) {
        stride_ = width;
    }
    const size_t needed = static_cast<size_t>(stride_) * static_cast<size_t>(height);
    if (needed > pixels_.size()) {
        pixels_.resize(needed);
    }
    width_ = width;
    height_ = height;
    for (int y = 0; y < height; ++y) {
        std::fill_n(Row(y), width, 0u);
    }
}

namespace {

// Coverage of a block of glyphs, a byte a pixel, kept between texts as TextPixels are.
struct Coverage {
    std::vector<Uint8> bytes;
    int stride = 0;
    int width = 0;
    int height = 0;
    void Reset(int w, int h) {
        stride = std::max(stride, w);
        const size_t needed = static_cast<size_t>(stride) * static_cast<size_t>(h);
        if (needed > bytes.size()) {
            bytes.resize(needed);
        }
        width = w;
        height = h;
        for (int y = 0; y < h; ++y) {
            std::fill_n(Row(y), w, Uint8{0});
        }
    }
    Uint8* Row(int y) { return bytes.data() + static_cast<size_t>(y) * stride; }
};

// The next code point of UTF-8 from `at`, which moves past it; a malformed byte reads as U+FFFD.
Uint32 NextCodepoint(std::string_view s, size_t& at) {
    const auto lead = static_cast<unsigned char>(s[at++]);
    if (lead < 0x80) {
        return lead;
    }
    int more = lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : lead >= 0xC0 ? 1 : -1;
    if (more < 0 || lead > 0xF4) {
        return 0xFFFD;
    }
    Uint32 c = lead & (0x3F >> more);
    for (; more > 0; --more) {
        if (at >= s.size() || (static_cast<unsigned char>(s[at]) & 0xC0) != 0x80) {
            return 0xFFFD;
        }
        c = c << 6 | (static_cast<unsigned char>(s[at++]) & 0x3F);
    }
    return c;
}

// Calls visit(glyph, x) for each letter of a line, x being where the face puts its pen in whole
// pixels (it moves in fractions and rounds down where each letter is drawn); returns the pen's end
// in 1/64 pixel.
template <class Visit>
int ForEachGlyph(GlyphSet& set, std::string_view line, const Visit& visit) {
    int pen64 = 0;
    size_t at = 0;
    while (at < line.size()) {
        const GlyphSet::Glyph& glyph = set.Find(NextCodepoint(line, at));
        visit(glyph, pen64 >> 6);
        pen64 += glyph.advance64;
    }
    return pen64;
}

// A line as the face measures it: from the leftmost ink or the pen's start to the rightmost ink or
// the pen's end, and how far its tallest letter reaches above the ascent.
struct LineBox {
    int minX = 0;
    int maxX = 0;
    int top = 0;
    int bottom = 0;  // the lowest picture's bottom, from the top of the line
    int width() const { return maxX - minX; }
};

LineBox MeasureLine(GlyphSet& face, std::string_view line, int fontHeight) {
    LineBox box;
    int lowest = fontHeight;  // from the ascent's top
    const int pen64 = ForEachGlyph(face, line, [&](const GlyphSet::Glyph& g, int x) {
        box.minX = std::min(box.minX, x + g.left);
        box.maxX = std::max(box.maxX, x + g.right);
        box.top = std::max(box.top, g.top);
        lowest = std::max(lowest, g.height - g.top);
    });
    box.maxX = std::max(box.maxX, pen64 >> 6);
    box.bottom = box.top + lowest;
    return box;
}

// ORs a line's glyph pictures into the coverage, the pen starting at (x, baseTop): baseTop is
// where the face's ascent starts, letters reaching higher go above it.
void SetLine(GlyphSet& set, std::string_view line, Coverage& into, int x, int baseTop) {
    ForEachGlyph(set, line, [&](const GlyphSet::Glyph& g, int pen) {
        const Uint8* from = set.Coverage(g);
        const int gx = x + pen + g.left, gy = baseTop - g.top;
        const int u0 = std::max(0, -gx), u1 = std::min(g.width, into.width - gx);
        for (int v = std::max(0, -gy); v < g.height && gy + v < into.height; ++v) {
            const Uint8* in = from + static_cast<size_t>(v) * g.width;
            Uint8* out = into.Row(gy + v) + gx;
            for (int u = u0; u < u1; ++u) {
                out[u] |= in[u];
            }
        }
    });
}

// Composites the coverage over the pixels at (x, y) in a colour, as draw::Blend does a white
// picture of it.
void BlendCoverage(TextPixels& into, Coverage& from, int x, int y, Color color) {
    const Color paint{color.r, color.g, color.b, 1};
    for (int v = 0; v < from.height; ++v) {
        const int ty = y + v;
        if (ty < 0 || ty >= into.height()) {
            continue;
        }
        const Uint8* in = from.Row(v);
        Uint32* out = into.Row(ty);
        for (int u = 0; u < from.width; ++u) {
            const int tx = x + u;
            if (tx < 0 || tx >= into.width() || in[u] == 0) {
                continue;
            }
            out[tx] = draw::Over(out[tx], paint, static_cast<float>(in[u]) / 255.0f * color.a);
        }
    }
}

// What setting a text keeps between texts; texts are set on the drawing thread only.
struct Setter {
    std::vector<std::string_view> lines;
    std::vector<LineBox> boxes;
    Coverage block;
    Coverage line;
};

Setter& TheSetter() {
    static Setter setter;
    return setter;
}

// How many letters from the start of the text fit in the width as the face counts them: while the
// line they make stays within it, up to the first that reaches it.
int CountFitting(GlyphSet& face, std::string_view text, int width) {
    int count = 0, minX = 0, maxX = 0, pen64 = 0;
    size_t at = 0;
    while (at < text.size()) {
        const GlyphSet::Glyph& g = face.Find(NextCodepoint(text, at));
        minX = std::min(minX, (pen64 >> 6) + g.left);
        maxX = std::max(maxX, (pen64 >> 6) + g.right);
        pen64 += g.advance64;
        const int reached = std::max(maxX, pen64 >> 6) - minX;
        count += reached <= width;
        if (reached >= width) {
            break;
        }
    }
    return count;
}

bool BreaksLine(Uint32 c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

// The lines of a plain text, broken as the face breaks wrapped text (so plain texts keep the
// lines they always had): at each "\n"; with a width, after the last space among the letters that
// fit, or inside a word that fills a line alone. A line keeps the space it was broken after, which
// counts in its width.
void BreakAsTheFace(GlyphSet& face, std::string_view text, int wrapWidth,
                    std::vector<std::string_view>& lines) {
    lines.clear();
    size_t start = 0;
    do {
        const int most =
            wrapWidth > 0 ? std::max(1, CountFitting(face, text.substr(start), wrapWidth)) : 0;
        size_t at = start;
        size_t afterBreak = std::string_view::npos;
        size_t end = std::string_view::npos;  // set where a new line ends the line
        int count = 0;
        while (at < text.size()) {
            const Uint32 c = NextCodepoint(text, at);
            if (c == 0xFEFF || c == 0xFFFE) {
                continue;
            }
            ++count;
            if (wrapWidth > 0 ? BreaksLine(c) : c == '\n') {
                afterBreak = at;
                if (c == '\n' || c == '\r') {
                    end = at - 1;
                    break;
                }
            }
            if (count == most) {
                break;
            }
        }
        if (afterBreak != std::string_view::npos && at < text.size()) {
            at = afterBreak;
        }
        lines.push_back(text.substr(start, (end == std::string_view::npos ? at : end) - start));
        start = at;
    } while (start < text.size());
}

// The lines of an outlined text: at each "\n", and with a width, between words where the next
// word would not fit (a word wider than the width stands alone).
void BreakByWords(GlyphSet& face, std::string_view text, int wrapWidth, int fontHeight,
                  std::vector<std::string_view>& lines) {
    lines.clear();
    size_t begin = 0;
    while (begin <= text.size()) {
        size_t stop = text.find('\n', begin);
        if (stop == std::string_view::npos) {
            stop = text.size();
        }
        const std::string_view paragraph = text.substr(begin, stop - begin);
        begin = stop + 1;
        if (wrapWidth <= 0) {
            lines.push_back(paragraph);
            continue;
        }
        size_t lineBegin = 0, lineEnd = 0;  // the line so far
        size_t at = 0;
        while (at <= paragraph.size()) {
            size_t space = paragraph.find(' ', at);
            if (space == std::string_view::npos) {
                space = paragraph.size();
            }
            const size_t wordBegin = at;
            at = space + 1;
            const bool empty = lineEnd == lineBegin;
            const size_t from = empty ? wordBegin : lineBegin;
            const std::string_view longer = paragraph.substr(from, space - from);
            if (!empty && MeasureLine(face, longer, fontHeight).width() > wrapWidth) {
                lines.push_back(paragraph.substr(lineBegin, lineEnd - lineBegin));
                lineBegin = wordBegin;
            } else {
                lineBegin = from;
            }
            lineEnd = space;
        }
        lines.push_back(paragraph.substr(lineBegin, lineEnd - lineBegin));
    }
}

// Where the block of lines goes and how large it is.
struct Layout {
    GlyphSet* face = nullptr;
    GlyphSet* rim = nullptr;
    int skip = 0;
    int width = 0;  // the block, shadow included
    int height = 0;
};

bool LayOut(std::string_view text, const TextStyle& style, Setter& setter, Layout& layout) {
    if (text.empty()) {
        return false;
    }
    TTF_Font* font = fonts::Get(style.fontFile, style.pixelSize);
    layout.face = fonts::Glyphs(style.fontFile, style.pixelSize, 0);
    if (font == nullptr || layout.face == nullptr) {
        return false;
    }
    const int o = std::max(0, style.outline);
    layout.rim = o > 0 ? fonts::Glyphs(style.fontFile, style.pixelSize, o) : nullptr;
    const int fontHeight = TTF_FontHeight(font);
    layout.skip = TTF_FontLineSkip(font);
    if (o > 0) {
        BreakByWords(*layout.face, text, style.wrapWidth, fontHeight, setter.lines);
    } else {
        BreakAsTheFace(*layout.face, text, style.wrapWidth, setter.lines);
    }
    setter.boxes.clear();
    int widest = 0, deepest = fontHeight;
    for (const std::string_view line : setter.lines) {
        const LineBox box = MeasureLine(*layout.face, line, fontHeight);
        setter.boxes.push_back(box);
        if (o == 0 || !line.empty()) {
            widest = std::max(widest, box.width());
        }
        deepest = std::max(deepest, box.bottom);
    }
    const int count = static_cast<int>(setter.lines.size());
    if (o > 0) {
        // An outlined block spaces its lines by the face's own spacing, each line with its own
        // rim around it, and reaches down to the lowest letter (a comma under a ș).
        if (widest == 0) {
            return false;
        }
        layout.width = widest + 2 * o;
        layout.height = layout.skip * (count - 1) + deepest + 2 * o;
    } else {
        // As the face sizes wrapped text: the whole text measured as one line gives the height
        // of a row and, when nothing broke it, the width.
        const LineBox whole = MeasureLine(*layout.face, text, fontHeight);
        if (whole.width() == 0) {
            return false;
        }
        if (style.wrapWidth <= 0) {
            layout.width = count > 1 ? widest : whole.width();
        } else {
            layout.width = count <= 1 && style.alignX < 0.25f
                               ? std::min(style.wrapWidth, whole.width())
                               : style.wrapWidth;
        }
        layout.height = std::max(whole.bottom, layout.skip) + layout.skip * (count - 1);
    }
    if (style.shadowColor.a > 0) {
        layout.width += std::abs(style.shadowX);
        layout.height += std::abs(style.shadowY);
    }
    return layout.width > 0 && layout.height > 0;
}

}  // namespace

SDL_Point MeasureText(std::string_view text, const TextStyle& style) {
    Layout layout;
    if (!LayOut(text, style, TheSetter(), layout)) {
        return {0, 0};
    }
    return {layout.width, layout.height};
}

bool RenderTextInto(TextPixels& into, std::string_view text, const TextStyle& style) {
    Setter& setter = TheSetter();
    Layout layout;
    if (!LayOut(text, style, setter, layout)) {
        return false;
    }
    into.Reset(layout.width, layout.height);
    const bool shadowed = style.shadowColor.a > 0;
    const int sx = shadowed ? style.shadowX : 0, sy = shadowed ? style.shadowY : 0;
    const int bx = sx < 0 ? -sx : 0, by = sy < 0 ? -sy : 0;  // where the unshadowed block starts
    if (layout.rim == nullptr) {
        const int width = layout.width - std::abs(sx);
        const int height = layout.height - std::abs(sy);
        setter.block.Reset(width, height);
        for (size_t i = 0; i < setter.lines.size(); ++i) {
            const LineBox& box = setter.boxes[i];
            const int x = style.alignX < 0.25f   ? 0
                          : style.alignX > 0.75f ? width - box.width()
                                                 : width / 2 - box.width() / 2;
            SetLine(*layout.face, setter.lines[i], setter.block, x - box.minX,
                    layout.skip * static_cast<int>(i) + box.top);
        }
        if (!shadowed && style.face.a >= 1) {
            // The face's colour with the letters' coverage as alpha, as the face renders it.
            const Uint32 rgb = PackPixel({style.face.r, style.face.g, style.face.b, 0});
            for (int y = 0; y < height; ++y) {
                const Uint8* in = setter.block.Row(y);
                Uint32* out = into.Row(y);
                for (int x = 0; x < width; ++x) {
                    out[x] = rgb | static_cast<Uint32>(in[x]) << 24;
                }
            }
            return true;
        }
        // The shadow is the face's own silhouette.
        if (shadowed) {
            BlendCoverage(into, setter.block, bx + sx, by + sy, style.shadowColor);
        }
        BlendCoverage(into, setter.block, bx, by, style.face);
        return true;
    }
    // An outlined font measures wider and spaces its lines further apart than the face, so each
    // line is set with its own rim, on the face's line spacing. Shadows first, so no line's shadow
    // falls over the line above it; then the rims, then the letters.
    const int o = std::max(0, style.outline);
    const int inner = layout.width - std::abs(sx) - 2 * o;  // the widest line's letters
    for (int pass = shadowed ? 0 : 1; pass < 3; ++pass) {
        GlyphSet& set = pass == 2 ? *layout.face : *layout.rim;
        for (size_t i = 0; i < setter.lines.size(); ++i) {
            const std::string_view line = setter.lines[i];
            if (line.empty()) {
                continue;
            }
            const LineBox& box = setter.boxes[i];
            setter.line.Reset(box.width() + 2 * o, box.bottom + 2 * o);
            SetLine(set, line, setter.line, o - box.minX, o + box.top);
            const int x = bx + static_cast<int>(static_cast<float>(inner - box.width()) *
                                                    std::clamp(style.alignX, 0.0f, 1.0f) +
                                                0.5f);
            const int y = by + layout.skip * static_cast<int>(i);
            if (pass == 0) {
                BlendCoverage(into, setter.line, x + sx, y + sy, style.shadowColor);
            } else {
                BlendCoverage(into, setter.line, x, y, pass == 1 ? style.outlineColor : style.face);
            }
        }
    }
    return true;
}

SurfacePtr RenderText(std::string_view text, const TextStyle& style) {
    static TextPixels pixels;
    if (!RenderTextInto(pixels, text, style)) {
        return nullptr;
    }
    SurfacePtr out = NewSurface(pixels.width(), pixels.height());
    if (out) {
        for (int y = 0; y < pixels.height(); ++y) {
            std::copy_n(pixels.Row(y), pixels.width(), PixelRow(out.get(), y));
        }
    }
    return out;
}

}  // namespace platform
