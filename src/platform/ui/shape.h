#pragma once

#include "platform/render/draw_context.h"
#include "platform/render/scaled_copy.h"
#include "platform/ui/graphic.h"

namespace platform {

// A rounded rectangle drawn by code at the size it is shown: a vertical gradient from Top to
// Bottom (multiplied by the colour), an optional outline and a soft drop shadow. A Radius of half
// the height makes a pill, of half the size a circle. Sizes are canvas units.
class Shape : public Graphic {
    PLATFORM_COMPONENT(Shape);

    float Radius = 0;
    ::platform::Color Top{1, 1, 1, 1};
    ::platform::Color Bottom{1, 1, 1, 1};
    float OutlineWidth = 0;
    ::platform::Color OutlineColor{0, 0, 0, 1};
    ::platform::Color ShadowColor{0, 0, 0, 0};
    float ShadowSoftness = 0;
    Vec2 ShadowOffset{0, 0};

    void Draw(DrawContext& context) override;
    bool FillsRectOpaquely() const override;

  private:
    ScaledCopy copies_;
};

}  // namespace platform
