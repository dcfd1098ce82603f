/*
 * Draws a picture into its object's rectangle, or a plain block of colour when there is no picture
 * surface. DrawnRect first fits the rectangle to the picture's proportions, the context turns that
 * into a placement, and copies_ supplies a texture of the rounded size to blit there. The colour
 * is applied only at the blit, so the copy's recipe leaves it out.
 */
#include "platform/ui/image.h"

#include "platform/core/object.h"
#include "platform/ui/rect_transform.h"

namespace platform {

void Image::Describe(ClassBuilder<Image>& c) {
    c.Base<Graphic>();
    c.Field("Picture", &Image::Picture);
    c.Field("PreserveAspect", &Image::PreserveAspect);
    c.Field("Cover", &Image::Cover);
    c.Operation("SetPicture", &Image::SetPicture);
    c.Operation("PictureName", &Image::PictureName);
}

Rect Image::DrawnRect() const {
    const RectTransform* rt = rectTransform();
    Rect r = rt ? rt->rect() : Rect{};
    // An empty rectangle or picture is left as it is, since the ratios below divide by these
    // heights and by the aspect.
    if ((PreserveAspect || Cover) && Picture != nullptr && Picture->height() > 0 && r.h > 0 &&
        r.w > 0) {
        const float aspect =
            static_cast<float>(Picture->width()) / static_cast<float>(Picture->height());
        // Cover takes the side that overshoots, PreserveAspect the one that falls short.
        if ((r.w / r.h > aspect) != Cover) {
            // A 2:1 picture preserved in 300 x 100 becomes 200 wide, moved in by 50 on each side.
            // When both flags are set, Cover decides.
            const float w = r.h * aspect;
            r.x += (r.w - w) * 0.5f;
            r.w = w;
        } else {
            // The same picture with Cover becomes 150 tall and overshoots by 25 above and below.
            const float h = r.w / aspect;
            r.y += (r.h - h) * 0.5f;
            r.h = h;
        }
    }
    return r;
}

void Image::Draw(DrawContext& context) {
    const Rect r = DrawnRect();
    const Affine world = object().WorldMatrix();
    if (Picture == nullptr || Picture->surface() == nullptr) {
        context.Fill(world, r, drawColor());
        return;
    }
    const Placement where = context.PlacePicture(world, r);
    const int w = static_cast<int>(std::lround(where.width));
    const int h = static_cast<int>(std::lround(where.height));
    // A side that rounds to zero pixels leaves nothing to scale or draw.
    if (w <= 0 || h <= 0) {
        return;
    }
    SDL_Surface* source = Picture->surface();
    const uint64_t recipe = KeyHash().Add(Picture).value();
    // Drawn at its own size it is the picture itself; else scaled, a band at a time when it
    // settles after moving.
    const ScaledCopy::Copy copy =
        (source->w == w && source->h == h) || source->format->format != kPixelFormat
            ? copies_.At(context, recipe, {w, h}, Picture->opaque(), source,
                         [source](int width, int height) -> SurfacePtr {
                             // A null result stands for the source itself at its own size.
                             // Pictures in another pixel format also come this way, and are scaled
                             // whole instead of in bands.
                             if (source->w == width && source->h == height) {
                                 return nullptr;
                             }
                             return ScaleSurface(source, width, height);
                         })
            : copies_.AtInSteps(context, recipe, {w, h}, Picture->opaque(), source,
                                [source](SDL_Surface* out, int top, int bottom) {
                                    // Fills only the rows from top to bottom of the output, so the
                                    // copy can be built over several calls.
                                    ScaleRows(*source, *out, top, bottom);
                                });
    if (copy.texture != nullptr) {
        context.Blit(*copy.texture, where, drawColor());
    }
}

}  // namespace platform
