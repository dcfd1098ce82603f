#pragma once

#include <string>
#include <vector>

namespace platform {

class Renderer;
class UiSystem;

// How well each shown text stands out from what is drawn behind it, read from drawn pixels: the
// interface is drawn as it stands and once more with the shown texts left out, and inside each
// text's block every pixel the text changed is compared with the same pixel without it (the
// relative-luminance contrast of the two colours). A text's contrast is what its strongest tenth
// of pixels reach, so anti-aliased rims do not count against it and a rim or shadow that sets the
// letters off counts for it. The mark of a toggle that is on is held to the large-text minimum;
// the labels of controls that are switched off are left out.
struct ContrastAuditOptions {
    float minimum = 4.5f;    // for ordinary text
    float minimumLarge = 3;  // for text of largeUnits and more
    float largeUnits = 48;
};

// One line per text below its minimum: "low contrast: PATH: "TEXT" 1.6:1, needs 4.5:1".
std::vector<std::string> AuditContrast(Renderer& renderer, UiSystem& ui,
                                       const ContrastAuditOptions& options = {});

// The contrast of two colours given as 0-255 sRGB channels, from 1 to 21.
float ContrastRatio(const unsigned char a[3], const unsigned char b[3]);

}  // namespace platform
