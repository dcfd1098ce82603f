#pragma once

#include <cstdint>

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

    // The version of the pictures a shape makes, kept with them in the picture cache between
    // runs: raise it whenever the same fields would give other pixels (a change in Make or in the
    // draw helpers it calls), so that pictures kept by an older build are made anew.
    static constexpr uint32_t kArtVersion = 1;

    void Draw(DrawContext& context) override;
    bool FillsRectOpaquely() const override;

  protected:
    void DropCopies() override { copies_.Clear(); }

  private:
    // Adds what the shape is made of (every field Make reads), in canvas units, to a hash.
    KeyHash& AddRecipe(KeyHash& hash) const;
    // The picture at w x h output pixels inside a margin for the shadow, px pixels a unit, made
    // or, when kept is given, found there and kept there when made.
    SurfacePtr MadeOrKept(PictureCache* kept, int w, int h, int margin, float px) const;
    SurfacePtr Make(int w, int h, int margin, float px) const;

    ScaledCopy copies_;
};

}  // namespace platform
