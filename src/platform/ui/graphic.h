#pragma once

#include <cstdint>
#include <utility>

#include "platform/core/component.h"
#include "platform/core/reflection.h"
#include "platform/core/sequence.h"

namespace platform {

class DrawContext;
class RectTransform;

// Something a canvas draws in its object's rectangle: a picture, a shape, a text. Color is the
// graphic's own colour; a cross-fade moves a separate tint that multiplies it, the way a control
// shows its states without touching the colour the scene gave it.
class Graphic : public Component {
    PLATFORM_COMPONENT(Graphic);

    ::platform::Color Color{1, 1, 1, 1};
    // Whether taps can land on it. Off for decoration that must not swallow taps.
    bool RaycastTarget = true;

    // Fades the tint to a colour over a duration (0: at once), in game time or, with
    // ignoreTimeScale, in unscaled time. Without useAlpha the tint's alpha stays as it is.
    void CrossFadeColor(::platform::Color target, float duration, bool ignoreTimeScale,
                        bool useAlpha = true);
    // Fades only the tint's alpha.
    void CrossFadeAlpha(float alpha, float duration, bool ignoreTimeScale);
    ::platform::Color tint() const { return tint_; }
    ::platform::Color drawColor() const { return Color * tint_; }

    RectTransform* rectTransform() const;
    // Draws with the canvas groups' alpha already in the context.
    virtual void Draw(DrawContext& context);
    // Whether every pixel of its rectangle comes out fully opaque, whatever lies beneath: a
    // graphic that covers the whole screen this way spares the renderer its clear.
    virtual bool FillsRectOpaquely() const { return false; }

    // Tells the renderer that what it shows changed in a way its draw calls do not show (pixels
    // of its picture redrawn in place). Setters and fades call it too; the renderer also finds
    // any change of what a graphic draws by itself, so a field written directly still shows.
    void MarkChanged() { changed_ = true; }
    bool TakeChanged() { return std::exchange(changed_, false); }
    // The renderer's note of where this graphic stood in the last frame it drew.
    struct DrawnNote {
        uint64_t frame = 0;
        uint32_t index = 0;
    };
    DrawnNote drawn;

    // Hidden, it keeps no copy of its pixels: a screen or a dialog not shown holds no memory for
    // them, and makes them again (or shares them with a graphic showing the same) when shown.
    void OnDisable() override { DropCopies(); }

  protected:
    virtual void DropCopies() {}

  private:
    Sequence Fade(::platform::Color from, ::platform::Color to, float duration,
                  bool ignoreTimeScale);

    ::platform::Color tint_{1, 1, 1, 1};
    uint64_t fade_ = 0;
    bool changed_ = true;
    mutable RectTransform* rect_ = nullptr;
};

}  // namespace platform
