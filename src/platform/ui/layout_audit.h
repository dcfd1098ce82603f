#pragma once

#include <string>
#include <vector>

#include "platform/core/math.h"
#include "platform/ui/rect.h"

namespace platform {

class Object;
class Graphic;
class Text;
class UiSystem;

// What a player sees of the interface on the current screen, checked the way a reviewer would:
// every shown text fits its rectangle (its lines measured by the face, not guessed from pixels),
// is at least a minimum size, lies on the screen and clear of the banner and of every other text;
// every shown control lies on the screen and clear of the banner. Things a tap-blocking graphic
// drawn later covers whole (the screen behind an open panel) are not looked at, nor are rows of
// a scrolling list that are not wholly inside its viewport.
struct LayoutAuditOptions {
    float minTextUnits = 28;  // canvas units; the games' canvases keep the 1080-wide reference
    // The banner's object: nothing but the banner itself may lie under its rectangle. None when
    // null or hidden.
    const Object* banner = nullptr;
    float slackPixels = 1;  // rounding allowed at every edge
};

// A text a player can see: its block (where its lines are drawn) in output pixels from the
// lower-left corner of the canvases' viewport.
struct ShownText {
    Text* text;
    Rect block;
    float units;  // its size in canvas units
};

// The texts that are drawn and not covered, in drawing order.
std::vector<ShownText> ShownTexts(UiSystem& ui);

// The marks of the toggles that are on, drawn and not covered, with their pixel rectangles.
struct ShownMark {
    Graphic* graphic;
    Rect pixels;
};
std::vector<ShownMark> ShownMarks(UiSystem& ui);

// One line per fault: "WHAT: PATH: details"; empty when everything fits.
std::vector<std::string> AuditLayout(UiSystem& ui, const LayoutAuditOptions& options = {});

}  // namespace platform
