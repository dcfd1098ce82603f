#pragma once

#include <string>

#include "platform/core/math.h"
#include "platform/render/surface.h"

namespace platform {

// How a text becomes pixels. Sizes are output pixels.
struct TextStyle {
    std::string fontFile;  // empty: the default face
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

// UTF-8 text rendered with the style; null for an empty text.
SurfacePtr RenderText(const std::string& text, const TextStyle& style);

}  // namespace platform
