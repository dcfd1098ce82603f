#pragma once

#include "platform/render/draw_context.h"
#include "platform/render/picture.h"
#include "platform/render/scaled_copy.h"
#include "platform/ui/graphic.h"

namespace platform {

// A picture in the rectangle, tinted by the colour; without a picture, the rectangle filled with
// the colour. PreserveAspect fits the picture inside the rectangle without stretching it; Cover
// fills the whole rectangle without stretching it, what lies past the rectangle's edges cut off
// (a background that reaches every edge of any shape of screen).
class Image : public Graphic {
    PLATFORM_COMPONENT(Image);

    const ::platform::Picture* Picture = nullptr;
    bool PreserveAspect = false;
    bool Cover = false;

    void SetPicture(const ::platform::Picture* picture) {
        if (picture != Picture) {
            Picture = picture;
            MarkChanged();
        }
    }
    // The name of the picture shown, or "" (a card game compares faces by it).
    std::string PictureName() { return Picture ? Picture->name() : std::string(); }
    // Where the picture is drawn, in the object's space: a part of the rectangle, or with Cover
    // a box around it.
    Rect DrawnRect() const;
    void Draw(DrawContext& context) override;

  protected:
    void DropCopies() override { copies_.Clear(); }

  private:
    ScaledCopy copies_;
};

}  // namespace platform
