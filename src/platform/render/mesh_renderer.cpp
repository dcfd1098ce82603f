/*
 * Paints a rectangle with a material: a flat fill when the material has no picture, otherwise the
 * picture scaled to its size on screen and kept as a texture. Additive materials go through Blit,
 * the others through two textured triangles.
 */
#include "platform/render/mesh_renderer.h"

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
    // Colour is left out of the key because it is applied while drawing, so a fade reuses the
    // texture while a new picture or rounded size rebuilds it.
    const uint64_t key = KeyHash().Add(m.Picture).Add(w).Add(h).value();
    if (!cache_.Holds(context.renderer(), key)) {
        SurfacePtr scaled = ScaleSurface(m.Picture->surface(), w, h);
        cache_.Set(context.renderer(), context.life(), scaled.get(), key, false);
    }
    if (m.Additive) {
        context.Blit(cache_, where, c, true);
        return;
    }
    SDL_SetTextureBlendMode(cache_.texture(), SDL_BLENDMODE_BLEND);
    const Rect r = rt->rect();
    auto byte = [](float v) {
        // Adding 0.5 rounds to the nearest step: 0.5 gives 128, and values outside 0 to 1 are
        // clamped first.
        return static_cast<Uint8>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f);
    };
    const SDL_Color color{byte(c.r), byte(c.g), byte(c.b), byte(c.a)};
    // Two triangles share the diagonal from (x, y) to (x + w, y + h). Texture v is 1 at r.y and 0
    // at r.y + r.h, so the picture's first row lies along the larger y.
    const SDL_Vertex quad[6] = {
        {{r.x, r.y}, color, {0, 1}},
        {{r.x + r.w, r.y}, color, {1, 1}},
        {{r.x + r.w, r.y + r.h}, color, {1, 0}},
        {{r.x, r.y}, color, {0, 1}},
        {{r.x + r.w, r.y + r.h}, color, {1, 0}},
        {{r.x, r.y + r.h}, color, {0, 0}},
    };
    context.Triangles(cache_.texture(), world, quad, 6);
}

}  // namespace platform
