#pragma once

#include "platform/render/draw_context.h"
#include "platform/render/material.h"
#include "platform/render/scaled_copy.h"
#include "platform/ui/graphic.h"

namespace platform {

// A quad mesh over the object's rectangle, painted by a material (a card frame). Swapping the
// material (SetMaterial, or an animation) changes how it looks without touching the object.
class MeshRenderer : public Graphic {
    PLATFORM_COMPONENT(MeshRenderer);

    const ::platform::Material* Material = nullptr;

    void SetMaterial(const ::platform::Material* material) {
        Material = material;
        MarkChanged();
    }
    std::string MaterialName() { return Material ? Material->name() : std::string(); }
    void Draw(DrawContext& context) override;

  protected:
    void DropCopies() override { copies_.Clear(); }

  private:
    ScaledCopy copies_;
};

}  // namespace platform
