#include "platform/ui/text.h"

#include <cmath>

#include "platform/core/object.h"
#include "platform/ui/rect_transform.h"

namespace platform {

void Text::Describe(ClassBuilder<platform::Text>& c) {
    c.Base<Graphic>();
    c.Field("Content", &Text::Content);
    c.Field("Font", &Text::Font);
    c.Field("FontSize", &Text::FontSize);
    c.Field("Size", &Text::Size);
    c.Field("Alignment", &Text::Alignment);
    c.Field("Wrap", &Text::Wrap);
    c.Operation("SetText", &Text::SetText);
    c.Operation("GetText", &Text::GetText);
}

TextStyle Text::StyleFor(int pixelSize, float) const {
    TextStyle style;
    style.fontFile = Font ? std::string_view(Font->file()) : std::string_view();
    style.pixelSize = pixelSize;
    style.alignX = Alignment::Parse(Alignment).x;
    return style;
}

TextStyle Text::StyleAt(float pixelsPerUnit) const {
    const int pixelSize = static_cast<int>(std::lround(ShownSize() * pixelsPerUnit));
    if (pixelSize < 1) {
        TextStyle none;
        none.pixelSize = 0;
        return none;
    }
    TextStyle style = StyleFor(pixelSize, pixelsPerUnit);
    const RectTransform* rt = rectTransform();
    style.wrapWidth = Wrap && rt != nullptr ? static_cast<int>(rt->rect().w * pixelsPerUnit) : 0;
    return style;
}

Vec2 Text::MeasuredSize(float pixelsPerUnit) {
    if (Content.empty() || pixelsPerUnit <= 0) {
        return {};
    }
    const TextStyle style = StyleAt(pixelsPerUnit);
    if (style.pixelSize < 1) {
        return {};
    }
    const uint64_t key = KeyHash()
                             .Add(std::string_view(Content))
                             .Add(style.fontFile)
                             .Add(style.pixelSize)
                             .Add(style.wrapWidth)
                             .Add(StyleKey())
                             .Add(pixelsPerUnit)
                             .value();
    if (key != measuredKey_) {
        const SDL_Point size = MeasureText(Content, style);
        measured_ = {static_cast<float>(size.x) / pixelsPerUnit,
                     static_cast<float>(size.y) / pixelsPerUnit};
        measuredKey_ = key;
    }
    return measured_;
}

void Text::Draw(DrawContext& context) {
    const RectTransform* rt = rectTransform();
    if (rt == nullptr || Content.empty()) {
        return;
    }
    const Affine world = object().WorldMatrix();
    const float sx = std::hypot(world.a, world.b), sy = std::hypot(world.c, world.d);
    if (sx <= 0 || sy <= 0) {
        return;
    }
    // Glyphs are rendered at the height the text is shown; a squash along x (a card turning)
    // stretches the cached texture rather than rendering narrower glyphs.
    const float pxPerUnit = context.scale() * sy;
    const int pixelSize = static_cast<int>(std::lround(ShownSize() * pxPerUnit));
    if (pixelSize < 1) {
        return;
    }
    const Rect r = rt->rect();
    const int wrapWidth = Wrap ? static_cast<int>(r.w * pxPerUnit) : 0;
    // The colour goes into the pixels: a tinted blit takes the software renderer's slowest path,
    // many times the cost of re-rendering a text when its colour changes.
    const ::platform::Color color = drawColor();
    const ::platform::Color rgb{color.r, color.g, color.b, 1};
    // The key is made of what the style is made of, so a frame that finds its texture builds no
    // style (nor the copy of the font's file name in it).
    const uint64_t key = KeyHash()
                             .Add(std::string_view(Content))
                             .Add(Font)
                             .Add(pixelSize)
                             .Add(wrapWidth)
                             .Add(std::string_view(Alignment))
                             .Add(StyleKey())
                             .Add(rgb)
                             .value();
    if (!cache_.Holds(context.renderer(), key)) {
        TextStyle style = StyleFor(pixelSize, pxPerUnit);
        style.wrapWidth = wrapWidth;
        style.face = style.face * rgb;
        style.outlineColor = style.outlineColor * rgb;
        style.shadowColor = style.shadowColor * rgb;
        // Every text is set into the same kept pixels, which its texture then copies.
        static TextPixels pixels;
        if (RenderTextInto(pixels, Content, style)) {
            cache_.Set(context.renderer(), context.life(), pixels.pixels(), pixels.pitch(),
                       pixels.width(), pixels.height(), key);
        } else {
            cache_.Clear();
        }
    }
    if (cache_.texture() == nullptr) {
        return;
    }
    const ::platform::Alignment align = Alignment::Parse(Alignment);
    const float w = static_cast<float>(cache_.width()) / pxPerUnit;
    const float h = static_cast<float>(cache_.height()) / pxPerUnit;
    const Rect block{r.x + (r.w - w) * align.x, r.y + (r.h - h) * align.y, w, h};
    Placement where = context.Place(world, block);
    if (where.upright && std::abs(sx - sy) < 1e-4f) {
        // Rounding the two edges separately may add a pixel; keep the exact size, unscaled.
        where.box.w = cache_.width();
        where.box.h = cache_.height();
    }
    context.Blit(cache_, where, {1, 1, 1, color.a});
}

}  // namespace platform
