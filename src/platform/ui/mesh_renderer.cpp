#include "platform/ui/mesh_renderer.h"

#include <cmath>

#include "platform/core/object.h"
#include "platform/ui/rect_transform.h"

namespace platform {

void MeshRenderer::Describe(ClassBuilder<MeshRenderer>& c) {
    c.Base<Graphic>();
    c.Field("Material", &MeshRenderer::Material);
    c.Operation("SetMaterial", &MeshRenderer::SetMaterial);
    c.Operation("MaterialName", &MeshRenderer::MaterialName);
}

void MeshRenderer::Draw(DrawContext& context) {
    const RectTransform* rt = rectTransform();
    if (rt == nullptr || Material == nullptr) {
        return;
    }
    const Material::Data& m = Material->data();
    const ::platform::Color c = m.Color * drawColor();
    const Affine world = object().WorldMatrix();
    if (m.Picture == nullptr) {
        context.Fill(world, rt->rect(), c);
        return;
    }
    // The texture is made at the mesh's drawn size, so sampling it stays one pixel per pixel.
    const Placement where = context.Place(world, rt->rect());
    const int w = static_cast<int>(std::lround(where.width)),
              h = static_cast<int>(std::lround(where.height));
    if (w <= 0 || h <= 0) {
        return;
    }
    SDL_Surface* source = m.Picture->surface();
    const ScaledCopy::Copy copy =
        copies_.At(context, KeyHash().Add('M').Add(m.Picture).value(), {w, h}, false, source,
                   [source](int width, int height) { return ScaleSurface(source, width, height); });
    if (copy.texture == nullptr) {
        return;
    }
    // A blit rather than two textured triangles: the software renderer's geometry path blends
    // every pixel through its generic loop, which made the card frames most of a level's frame,
    // while a blit copies the solid middle and blends only the see-through rim.
    context.Blit(*copy.texture, where, c, m.Additive);
}

}  // namespace platform
