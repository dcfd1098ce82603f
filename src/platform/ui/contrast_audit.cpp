#include "platform/ui/contrast_audit.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "platform/core/object.h"
#include "platform/ui/layout_audit.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/renderer.h"
#include "platform/ui/selectable.h"
#include "platform/ui/text.h"
#include "platform/ui/toggle.h"
#include "platform/ui/ui_system.h"

namespace platform {

namespace {

float Linear(unsigned char channel) {
    const float c = static_cast<float>(channel) / 255.0f;
    return c <= 0.04045f ? c / 12.92f : std::pow((c + 0.055f) / 1.055f, 2.4f);
}

float Luminance(const unsigned char rgb[3]) {
    return 0.2126f * Linear(rgb[0]) + 0.7152f * Linear(rgb[1]) + 0.0722f * Linear(rgb[2]);
}

// The contrast the strongest tenth of the pixels the text changed reach; 1 when it changed none.
float TextContrast(const SDL_Surface& full, const SDL_Surface& bare, const Rect& block,
                   std::vector<float>& ratios) {
    ratios.clear();
    const int x0 = std::max(0, static_cast<int>(std::floor(block.x)));
    const int x1 = std::min(full.w, static_cast<int>(std::ceil(block.x + block.w)));
    // Blocks are measured from the lower edge; picture rows run from the top.
    const int y0 = std::max(0, full.h - static_cast<int>(std::ceil(block.y + block.h)));
    const int y1 = std::min(full.h, full.h - static_cast<int>(std::floor(block.y)));
    for (int y = y0; y < y1; ++y) {
        const auto* f = static_cast<const unsigned char*>(full.pixels) + y * full.pitch;
        const auto* b = static_cast<const unsigned char*>(bare.pixels) + y * bare.pitch;
        for (int x = x0; x < x1; ++x) {
            const unsigned char* fp = f + x * 3;
            const unsigned char* bp = b + x * 3;
            if (fp[0] != bp[0] || fp[1] != bp[1] || fp[2] != bp[2]) {
                ratios.push_back(ContrastRatio(fp, bp));
            }
        }
    }
    if (ratios.empty()) {
        return 1;
    }
    const size_t at = ratios.size() - 1 - ratios.size() / 10;
    std::nth_element(ratios.begin(), ratios.begin() + static_cast<std::ptrdiff_t>(at),
                     ratios.end());
    return ratios[at];
}

}  // namespace

float ContrastRatio(const unsigned char a[3], const unsigned char b[3]) {
    const float la = Luminance(a), lb = Luminance(b);
    return (std::max(la, lb) + 0.05f) / (std::min(la, lb) + 0.05f);
}

std::vector<std::string> AuditContrast(Renderer& renderer, UiSystem& ui,
                                       const ContrastAuditOptions& options) {
    std::vector<std::string> faults;
    // The label of a control that is switched off (a form's button before its boxes are ticked)
    // is meant to recede, and is not held to the minimum.
    std::vector<ShownText> texts = ShownTexts(ui);
    std::erase_if(texts, [](const ShownText& t) {
        const auto* control = t.text->object().GetComponentInParent<Selectable>();
        return control != nullptr && !control->IsInteractable();
    });
    // A toggle's mark is read like large text: it has to stand out from the box it sits in.
    const std::vector<ShownMark> marks = ShownMarks(ui);
    if (texts.empty() && marks.empty()) {
        return faults;
    }
    const SurfacePtr full = renderer.DrawAndCapture();
    // Left out by their colour rather than switched off, so nothing of their state moves.
    std::vector<std::pair<Graphic*, Color>> colours;
    for (const ShownText& t : texts) {
        colours.emplace_back(t.text, t.text->Color);
    }
    for (const ShownMark& m : marks) {
        colours.emplace_back(m.graphic, m.graphic->Color);
    }
    for (auto& [graphic, colour] : colours) {
        graphic->Color.a = 0;
    }
    const SurfacePtr bare = renderer.DrawAndCapture();
    for (auto& [graphic, colour] : colours) {
        graphic->Color = colour;
    }
    if (!full || !bare) {
        faults.push_back("low contrast: the screen could not be read");
        return faults;
    }
    std::vector<float> ratios;
    for (const ShownText& t : texts) {
        const float needed = t.units >= options.largeUnits ? options.minimumLarge : options.minimum;
        const float contrast = TextContrast(*full, *bare, t.block, ratios);
        if (contrast < needed) {
            char buffer[96];
            std::snprintf(buffer, sizeof buffer, " %.1f:1, needs %.1f:1", contrast, needed);
            faults.push_back("low contrast: " + t.text->object().Path() + ": \"" +
                             t.text->Content.substr(0, 60) + "\"" + buffer);
        }
    }
    for (const ShownMark& m : marks) {
        const float contrast = TextContrast(*full, *bare, m.pixels, ratios);
        if (contrast < options.minimumLarge) {
            char buffer[96];
            std::snprintf(buffer, sizeof buffer, " %.1f:1, needs %.1f:1", contrast,
                          options.minimumLarge);
            faults.push_back("low contrast: " + m.graphic->object().Path() + ": a toggle's mark" +
                             buffer);
        }
    }
    return faults;
}

}  // namespace platform
