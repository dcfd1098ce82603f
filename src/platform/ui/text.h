#pragma once

#include <string>

#include "platform/render/draw_context.h"
#include "platform/render/font.h"
#include "platform/render/text_render.h"
#include "platform/render/type_size.h"
#include "platform/ui/graphic.h"

namespace platform {

// A text in the rectangle (Content, in UTF-8): a TrueType face (the default is DejaVu Sans, which
// has the letters of German, French and Romanian), a size in canvas units, the colour, where the
// block sits (Alignment, as in "MiddleCenter") and whether long lines wrap at the rectangle's
// width. A step of the type scale (Size) wins over a FontSize of its own. The rendered text is kept
// as a texture until its content or pixel size changes.
class Text : public Graphic {
    PLATFORM_COMPONENT(Text);

    std::string Content;
    const FontAsset* Font = nullptr;
    float FontSize = 48;
    const TypeSize* Size = nullptr;
    std::string Alignment = "MiddleCenter";
    bool Wrap = true;

    void SetText(std::string text) {
        if (text != Content) {
            Content = std::move(text);
            MarkChanged();
        }
    }
    std::string GetText() { return Content; }
    // The size the text is drawn at, in canvas units: its step of the type scale, else FontSize.
    float ShownSize() const { return Size != nullptr ? Size->units() : FontSize; }
    void Draw(DrawContext& context) override;
    // The block the text fills when drawn at this many output pixels per unit of its own
    // rectangle, in those units: its lines as the face breaks them at the rectangle's width, with
    // outline and shadow. The lines are set off-screen, exactly as drawing sets them, and the
    // answer is kept until the content or the size changes. Zero for an empty text.
    Vec2 MeasuredSize(float pixelsPerUnit);

  protected:
    // The pixels of the text at a pixel size; a styled label adds its outline and shadow.
    virtual TextStyle StyleFor(int pixelSize, float pixelsPerUnit) const;
    virtual uint64_t StyleKey() const { return 0; }
    void DropCopies() override { cache_.Clear(); }

  private:
    // The style of the text at this many pixels per unit; 0 pixels when too small to draw.
    TextStyle StyleAt(float pixelsPerUnit) const;

    CachedTexture cache_;
    uint64_t measuredKey_ = 0;
    Vec2 measured_{};
};

}  // namespace platform
