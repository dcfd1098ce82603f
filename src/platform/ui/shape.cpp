/*
 * Paints a rounded rectangle into an off-screen surface at its output size and keeps it as a
 * texture, so a frame in which nothing changed only blits. Draw converts the sizes to pixels,
 * hashes them with the colours into a key, repaints when the cache does not hold that key, then
 * blits with room for the shadow. The graphic's own colour is applied at the blit, so tinting or
 * fading needs no repaint.
 */
#include "platform/ui/shape.h"

#include <cmath>

#include "platform/core/object.h"
#include "platform/render/draw.h"
#include "platform/ui/rect_transform.h"

namespace platform {

void Shape::Describe(ClassBuilder<Shape>& c) {
    c.Base<Graphic>();
    c.Field("Radius", &Shape::Radius);
    c.Field("Top", &Shape::Top);
    c.Field("Bottom", &Shape::Bottom);
    c.Field("OutlineWidth", &Shape::OutlineWidth);
    c.Field("OutlineColor", &Shape::OutlineColor);
    c.Field("ShadowColor", &Shape::ShadowColor);
    c.Field("ShadowSoftness", &Shape::ShadowSoftness);
    c.Field("ShadowOffset", &Shape::ShadowOffset);
}

void Shape::Draw(DrawContext& context) {
    const RectTransform* rt = rectTransform();
    if (rt == nullptr) {
        return;
    }
    const Affine world = object().WorldMatrix();
    const Placement inner = context.Place(world, rt->rect());
    const int w = static_cast<int>(std::lround(inner.width));
    const int h = static_cast<int>(std::lround(inner.height));
    if (w <= 0 || h <= 0) {
        return;
    }
    // A rectangle 200 units wide shown over 300 pixels gives 1.5. The same factor serves vertical
    // sizes too; the lower bound avoids dividing by zero.
    const float px = inner.width / std::max(rt->rect().w, 1e-6f);  // pixels per unit on this shape
    const bool shadow = ShadowColor.a > 0;
    // Room for the shadow, equal on all sides so the body stays centred. Softness 4 and offset (0,
    // -6) at 1.5 pixels per unit give 12 + 9 = 21.
    const int margin =
        shadow ? static_cast<int>(
                     std::ceil(ShadowSoftness * px * 2 +
                               std::max(std::abs(ShadowOffset.x), std::abs(ShadowOffset.y)) * px))
               : 0;
    // A new field that changes the painting must be added here, or the cache goes on accepting the
    // old texture.
    const uint64_t key = KeyHash()
                             .Add(w)
                             .Add(h)
                             .Add(margin)
                             .Add(Radius * px)
                             .Add(Top)
                             .Add(Bottom)
                             .Add(OutlineWidth * px)
                             .Add(OutlineColor)
                             .Add(ShadowColor)
                             .Add(ShadowSoftness * px)
                             .Add(ShadowOffset)
                             .value();
    if (!cache_.Holds(context.renderer(), key)) {
        SurfacePtr s = NewSurface(w + 2 * margin, h + 2 * margin);
        const float m = static_cast<float>(margin);
        // Painted first so the body covers it. Surface rows run downward while the offset's y
        // points up, hence the subtraction: a negative y drops the shadow below the body.
        if (shadow) {
            draw::Shadow(
                s.get(),
                draw::RoundedRect(m + ShadowOffset.x * px, m - ShadowOffset.y * px,
                                  static_cast<float>(w), static_cast<float>(h), Radius * px),
                ShadowSoftness * px, ShadowColor);
        }
        const auto body =
            draw::RoundedRect(m, m, static_cast<float>(w), static_cast<float>(h), Radius * px);
        // The gradient spans the body, not the whole surface, so a shadow margin does not shift
        // its colours.
        draw::Fill(s.get(), body,
                   draw::Paint::Linear(Top, Bottom, {0, m}, {0, m + static_cast<float>(h)}));
        if (OutlineWidth > 0) {
            // A stroke straddles its path, so the path is inset by half the width to keep the
            // outline inside the body: 4 pixels on a 100 pixel body with radius 10 use a path 96
            // wide with radius 8.
            const float ow = OutlineWidth * px;
            draw::Stroke(s.get(),
                         draw::RoundedRect(m + ow / 2, m + ow / 2, static_cast<float>(w) - ow,
                                           static_cast<float>(h) - ow, Radius * px - ow / 2),
                         ow, draw::Paint::Solid(OutlineColor));
        }
        const bool opaque = !shadow && Radius <= 0 && Top.a >= 1 && Bottom.a >= 1 &&
                            (OutlineWidth <= 0 || OutlineColor.a >= 1);
        cache_.Set(context.renderer(), context.life(), s.get(), key, opaque);
        // The margin is part of the key, so on a cache hit margin_ still fits the texture held.
        margin_ = margin;
    }
    // Grows the placement around the body by the margin, so the body lands exactly on the
    // rectangle: 100 by 50 with margin 21 becomes 142 by 92.
    Placement where = inner;
    where.box = {inner.box.x - margin_, inner.box.y - margin_, inner.box.w + 2 * margin_,
                 inner.box.h + 2 * margin_};
    where.width += static_cast<float>(2 * margin_);
    where.height += static_cast<float>(2 * margin_);
    context.Blit(cache_, where, drawColor());
}

// Unlike the flag given to the cache, this counts the tint's alpha and ignores the shadow, which
// lies under the body or outside the rectangle.
bool Shape::FillsRectOpaquely() const {
    const ::platform::Color colour = drawColor();
    return Radius <= 0 && colour.a >= 1 && Top.a >= 1 && Bottom.a >= 1 &&
           (OutlineWidth <= 0 || OutlineColor.a >= 1);
}

}  // namespace platform
