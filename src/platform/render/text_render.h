#pragma once

#include <string_view>
#include <vector>

#include <SDL.h>

#include "platform/core/math.h"
#include "platform/render/surface.h"

namespace platform {

// How a text becomes pixels. Sizes are output pixels.
struct TextStyle {
    std::string_view fontFile;  // empty: the default face; must outlive the style's use
    int pixelSize = 32;
    int wrapWidth = 0;    // 0: break lines only at "\n"
    float alignX = 0.5f;  // lines inside the block: 0 left, 0.5 centred, 1 right
    Color face{1, 1, 1, 1};
    int outline = 0;
    Color outlineColor{0, 0, 0, 1};
    Color shadowColor{0, 0, 0, 0};
    int shadowX = 0;  // pixels, y down
    int shadowY = 0;
};

// Pixels a text is set into, kept for the next text: they grow when a text needs more room than
// they have and are never made smaller, so setting a changed text allocates nothing once a text
// of its size was set. The text fills the top left width × height (kPixelFormat, straight alpha).
class TextPixels {
  public:
    int width() const { return width_; }
    int height() const { return height_; }
    // Bytes from one row to the next.
    int pitch() const { return stride_ * 4; }
    Uint32* pixels() { return pixels_.data(); }
    Uint32* Row(int y) { return pixels_.data() + static_cast<size_t>(y) * stride_; }
    // The bytes kept.
    size_t bytes() const { return pixels_.capacity() * sizeof(Uint32); }
    // Makes room for width × height, every pixel see-through black; width and height are then
    // those of the text.
    void Reset(int width, int height);

  private:
    std::vector<Uint32> pixels_;
    int stride_ = 0;
    int width_ = 0;
    int height_ = 0;
};

// Sets UTF-8 text in the style into `into`, from glyphs each face draws once and keeps; false (and
// nothing set) for an empty text. The lines are broken at the wrap width as the face measures
// them: words go on a line while it fits, a word wider than the width stands alone.
bool RenderTextInto(TextPixels& into, std::string_view text, const TextStyle& style);
// The width and height RenderTextInto gives the text, without setting it; 0 × 0 when empty.
SDL_Point MeasureText(std::string_view text, const TextStyle& style);
// The text set into a surface of its own, for pictures made once; null for an empty text.
SurfacePtr RenderText(std::string_view text, const TextStyle& style);

}  // namespace platform
