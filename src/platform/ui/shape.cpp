/*
 * Draws a rounded, gradient-filled rectangle as a picture made in pixels and then blitted. Each
 * draw works out the body's pixel size and the margin its shadow needs, and asks the scaled copies
 * for a texture under a recipe hash and a size hash. When a copy has to be made, the callback
 * looks in the picture cache, if there is one, before painting. The tint is applied at the blit
 * and is in neither hash, so a fade can reuse the same picture.
 */
#include "platform/ui/shape.h"

#include <cmath>

#include "platform/core/object.h"
#include "platform/render/draw.h"
#include "platform/render/picture_cache.h"
#include "platform/ui/rect_transform.h"

namespace platform {

// A field that changes the pixels also has to go into AddRecipe, or a changed value would keep
// showing the old picture.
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
    if (drawColor().a * context.alpha <= 0) {
        return;  // shows nothing (a see-through target for taps)
    }
    const Affine world = object().WorldMatrix();
    const Placement inner = context.PlacePicture(world, rt->rect());
    const int w = static_cast<int>(std::lround(inner.width));
    const int h = static_cast<int>(std::lround(inner.height));
    if (w <= 0 || h <= 0) {
        return;
    }
    // Taken from the width alone, so radius, outline and shadow grow by one factor in both
    // directions. The floor keeps a rectangle of no width from dividing by zero.
    const float px = inner.width / std::max(rt->rect().w, 1e-6f);  // pixels per unit on this shape
    const bool shadow = ShadowColor.a > 0;
    // Room on each side for the blur and the larger offset: softness 4 and offset (0, -3) at 2
    // pixels a unit give ceil(4 * 2 * 2 + 3 * 2) = 22 pixels.
    const int margin =
        shadow ? static_cast<int>(
                     std::ceil(ShadowSoftness * px * 2 +
                               std::max(std::abs(ShadowOffset.x), std::abs(ShadowOffset.y)) * px))
               : 0;
    // What it is made of, in canvas units: a copy of another size can stand in for it.
    KeyHash ofRecipe;
    const uint64_t recipe = AddRecipe(ofRecipe).value();
    // The sizes in pixels it is drawn with at this scale, for a good copy made for exactly these.
    const ScaledCopy::Size size{w, h,
                                KeyHash()
                                    .Add(margin)
                                    .Add(Radius * px)
                                    .Add(OutlineWidth * px)
                                    .Add(ShadowSoftness * px)
                                    .Add(ShadowOffset * px)
                                    .value()};
    // A shadow rules this out because its margin is partly see-through. The tint is left out, as
    // it is not in the pixels.
    const bool opaque = !shadow && Radius <= 0 && Top.a >= 1 && Bottom.a >= 1 &&
                        (OutlineWidth <= 0 || OutlineColor.a >= 1);
    const ScaledCopy::Copy copy =
        copies_.At(context, recipe, size, opaque, nullptr, [&](int width, int height) {
            return MadeOrKept(context.pictures, width, height, margin, px);
        });
    if (copy.texture == nullptr) {
        return;
    }
    // The copy's margin (its shadow's room), stretched as its body is.
    const float fx = static_cast<float>(w) / static_cast<float>(copy.width);
    // A copy with a 100 pixel body in a 120 pixel texture, shown 150 wide, has fx 1.5 and a margin
    // of 10 * 1.5 = 15 pixels on each side.
    const float fy = static_cast<float>(h) / static_cast<float>(copy.height);
    const float mx = static_cast<float>(copy.texture->width() - copy.width) / 2 * fx;
    const float my = static_cast<float>(copy.texture->height() - copy.height) / 2 * fy;
    const int bx = static_cast<int>(std::lround(mx)), by = static_cast<int>(std::lround(my));
    Placement where = inner;
    where.box = {inner.box.x - bx, inner.box.y - by, inner.box.w + 2 * bx, inner.box.h + 2 * by};
    where.width += 2 * mx;
    where.height += 2 * my;
    context.Blit(*copy.texture, where, drawColor());
}

KeyHash& Shape::AddRecipe(KeyHash& hash) const {
    return hash.Add(Radius)
        .Add(Top)
        .Add(Bottom)
        .Add(OutlineWidth)
        .Add(OutlineColor)
        .Add(ShadowColor)
        .Add(ShadowSoftness)
        .Add(ShadowOffset);
}

SurfacePtr Shape::MadeOrKept(PictureCache* kept, int w, int h, int margin, float px) const {
    if (kept == nullptr) {
        return Make(w, h, margin, px);
    }
    // Everything Make reads: the pixels it is made at and the recipe.
    KeyHash ofPicture;
    // The scale is in the key because equal pixel sizes can hide different shapes: 50 units at 2
    // pixels and 100 units at 1 are both 100 wide, but a radius of 8 becomes 16 or 8 pixels.
    const uint64_t key = AddRecipe(ofPicture.Add(w).Add(h).Add(margin).Add(px)).value();
    SurfacePtr s = kept->Find("shape", kArtVersion, key);
    if (!s) {
        s = Make(w, h, margin, px);
        if (s) {
            kept->Keep("shape", kArtVersion, key, s.get());
        }
    }
    return s;
}

// Paints back to front: shadow, body, outline. Changing the order would let the shadow darken the
// body or the body cover the outline.
SurfacePtr Shape::Make(int w, int h, int margin, float px) const {
    SurfacePtr s = NewSurface(w + 2 * margin, h + 2 * margin);
    const float m = static_cast<float>(margin);
    const float fw = static_cast<float>(w), fh = static_cast<float>(h);
    if (ShadowColor.a > 0) {
        // Surface rows count downwards while the offset's y points up, hence the minus: an offset
        // of -3 at 2 pixels a unit moves the shadow 6 rows down.
        draw::Shadow(s.get(),
                     draw::RoundedRect(m + ShadowOffset.x * px, m - ShadowOffset.y * px, fw, fh,
                                       Radius * px),
                     ShadowSoftness * px, ShadowColor);
    }
    const auto body = draw::RoundedRect(m, m, fw, fh, Radius * px);
    // The gradient runs over the body only, so a wider shadow margin does not shift its end
    // colours.
    draw::Fill(s.get(), body, draw::Paint::Linear(Top, Bottom, {0, m}, {0, m + fh}));
    if (OutlineWidth > 0) {
        const float ow = OutlineWidth * px;
        // Inset by half the stroke, radius included, so the outline's outer edge meets the body's
        // edge instead of spilling into the margin.
        draw::Stroke(
            s.get(),
            draw::RoundedRect(m + ow / 2, m + ow / 2, fw - ow, fh - ow, Radius * px - ow / 2), ow,
            draw::Paint::Solid(OutlineColor));
    }
    return s;
}

bool Shape::FillsRectOpaquely() const {
    // Unlike the test in Draw, this counts the tint and ignores the shadow, which cannot make the
    // body see-through.
    const ::platform::Color colour = drawColor();
    return Radius <= 0 && colour.a >= 1 && Top.a >= 1 && Bottom.a >= 1 &&
           (OutlineWidth <= 0 || OutlineColor.a >= 1);
}

}  // namespace platform
