#include "platform/render/text_render.h"

#include <algorithm>
#include <cstdlib>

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
    // Parts are rendered white and coloured while compositing.
    SurfacePtr face = Glyphs(font, text, style);
    if (!face) {
        return nullptr;
    }
    SurfacePtr rim;
    if (style.outline > 0) {
        TTF_SetFontOutline(font, style.outline);
        rim = Glyphs(font, text, style);
        TTF_SetFontOutline(font, 0);
    }
    const int o = rim ? style.outline : 0;
    SDL_Surface* silhouette = rim ? rim.get() : face.get();
    const int sx = style.shadowColor.a > 0 ? style.shadowX : 0;
    const int sy = style.shadowColor.a > 0 ? style.shadowY : 0;
    const int w = silhouette->w + std::abs(sx), h = silhouette->h + std::abs(sy);
    SurfacePtr out = NewSurface(w, h);
    const int bx = sx < 0 ? -sx : 0, by = sy < 0 ? -sy : 0;  // where the unshadowed block starts
    if (style.shadowColor.a > 0) {
        draw::Blend(out.get(), silhouette, bx + sx, by + sy, style.shadowColor);
    }
    if (rim) {
        draw::Blend(out.get(), rim.get(), bx, by, style.outlineColor);
    }
    draw::Blend(out.get(), face.get(), bx + o, by + o, style.face);
    return out;
}

}  // namespace platform
