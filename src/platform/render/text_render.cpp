#include "platform/render/text_render.h"

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include <SDL_ttf.h>

#include "platform/render/draw.h"
#include "platform/render/font.h"

namespace platform {

namespace {

SurfacePtr Glyphs(TTF_Font* font, const std::string& text, const TextStyle& style,
                  Color color = {1, 1, 1, 1}) {
    TTF_SetFontWrappedAlign(font, style.alignX < 0.25f   ? TTF_WRAPPED_ALIGN_LEFT
                                  : style.alignX > 0.75f ? TTF_WRAPPED_ALIGN_RIGHT
                                                         : TTF_WRAPPED_ALIGN_CENTER);
    auto byte = [](float v) {
        return static_cast<Uint8>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f);
    };
    SDL_Surface* s = TTF_RenderUTF8_Blended_Wrapped(
        font, text.c_str(), SDL_Color{byte(color.r), byte(color.g), byte(color.b), byte(color.a)},
        static_cast<Uint32>(style.wrapWidth));
    return s ? ConvertSurface(SurfacePtr(s).get()) : nullptr;
}

// The text's lines as the face breaks them at the wrap width: words go on a line while it fits,
// a word wider than the width stands alone. Only "\n" breaks when no width is set.
std::vector<std::string> Lines(TTF_Font* font, const std::string& text, int wrapWidth) {
    std::vector<std::string> lines;
    size_t begin = 0;
    while (begin <= text.size()) {
        size_t stop = text.find('\n', begin);
        if (stop == std::string::npos) {
            stop = text.size();
        }
        const std::string paragraph = text.substr(begin, stop - begin);
        begin = stop + 1;
        if (wrapWidth <= 0) {
            lines.push_back(paragraph);
            continue;
        }
        std::string line;
        size_t at = 0;
        while (at <= paragraph.size()) {
            size_t space = paragraph.find(' ', at);
            if (space == std::string::npos) {
                space = paragraph.size();
            }
            const std::string word = paragraph.substr(at, space - at);
            at = space + 1;
            const std::string longer = line.empty() ? word : line + " " + word;
            int w = 0;
            int h = 0;
            TTF_SizeUTF8(font, longer.c_str(), &w, &h);
            if (w > wrapWidth && !line.empty()) {
                lines.push_back(line);
                line = word;
            } else {
                line = longer;
            }
        }
        lines.push_back(line);
    }
    return lines;
}

}  // namespace

SurfacePtr RenderText(const std::string& text, const TextStyle& style) {
    if (text.empty()) {
        return nullptr;
    }
    TTF_Font* font = fonts::Get(style.fontFile, style.pixelSize);
    if (font == nullptr) {
        return nullptr;
    }
    if (style.outline <= 0 && style.shadowColor.a <= 0) {
        return Glyphs(font, text, style, style.face);
    }
    if (style.outline <= 0) {
        // The shadow is the face's own silhouette, so one rendering serves both.
        SurfacePtr face = Glyphs(font, text, style);
        if (!face) {
            return nullptr;
        }
        const int sx = style.shadowX, sy = style.shadowY;
        SurfacePtr out = NewSurface(face->w + std::abs(sx), face->h + std::abs(sy));
        const int bx = sx < 0 ? -sx : 0, by = sy < 0 ? -sy : 0;
        draw::Blend(out.get(), face.get(), bx + sx, by + sy, style.shadowColor);
        draw::Blend(out.get(), face.get(), bx, by, style.face);
        return out;
    }
    // An outlined font measures wider and spaces its lines further apart than the face, so
    // letting each break its own lines would set the rim of one line around the letters of
    // another. The face breaks the lines once; each line is then drawn with its own rim, on the
    // face's line spacing. Parts are rendered white and coloured while compositing.
    TextStyle single = style;
    single.wrapWidth = 0;
    struct Line {
        SurfacePtr face, rim;
    };
    std::vector<Line> lines;
    int width = 0;
    for (const std::string& text_line : Lines(font, text, style.wrapWidth)) {
        Line line;
        if (!text_line.empty()) {
            line.face = Glyphs(font, text_line, single);
            TTF_SetFontOutline(font, style.outline);
            line.rim = Glyphs(font, text_line, single);
            TTF_SetFontOutline(font, 0);
            if (line.rim) {
                width = std::max(width, line.rim->w);
            }
        }
        lines.push_back(std::move(line));
    }
    if (width == 0) {
        return nullptr;
    }
    const int o = style.outline;
    const int skip = TTF_FontLineSkip(font);
    const int height = skip * static_cast<int>(lines.size() - 1) + TTF_FontHeight(font) + 2 * o;
    const int sx = style.shadowColor.a > 0 ? style.shadowX : 0;
    const int sy = style.shadowColor.a > 0 ? style.shadowY : 0;
    SurfacePtr out = NewSurface(width + std::abs(sx), height + std::abs(sy));
    const int bx = sx < 0 ? -sx : 0, by = sy < 0 ? -sy : 0;  // where the unshadowed block starts
    // Shadows first, so no line's shadow falls over the line above it.
    for (int pass = style.shadowColor.a > 0 ? 0 : 1; pass < 3; ++pass) {
        for (size_t i = 0; i < lines.size(); ++i) {
            const Line& line = lines[i];
            if (!line.rim || !line.face) {
                continue;
            }
            const int x = bx + static_cast<int>(static_cast<float>(width - line.rim->w) *
                                                    std::clamp(style.alignX, 0.0f, 1.0f) +
                                                0.5f);
            const int y = by + skip * static_cast<int>(i);
            if (pass == 0) {
                draw::Blend(out.get(), line.rim.get(), x + sx, y + sy, style.shadowColor);
            } else if (pass == 1) {
                draw::Blend(out.get(), line.rim.get(), x, y, style.outlineColor);
            } else {
                draw::Blend(out.get(), line.face.get(), x + o, y + o, style.face);
            }
        }
    }
    return out;
}

}  // namespace platform
