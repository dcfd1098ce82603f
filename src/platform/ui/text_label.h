#pragma once

#include "platform/render/text_material.h"
#include "platform/ui/text.h"

namespace platform {

// A text painted by a text material: face colour, an outline and a drop shadow (titles, scores,
// banners). The colour still tints the whole label, so it fades like any graphic.
class TextLabel : public Text {
    PLATFORM_COMPONENT(TextLabel);

    const TextMaterial* Material = nullptr;

    void SetMaterial(const TextMaterial* material) { Material = material; }

  protected:
    TextStyle StyleFor(int pixelSize, float pixelsPerUnit) const override;
    uint64_t StyleKey() const override;
};

}  // namespace platform
