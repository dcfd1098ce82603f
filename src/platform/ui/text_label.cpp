/*
 * Lays a text material's face, outline and shadow over the style the base text builds, and hashes
 * the same material values into a key.
 */
#include "platform/ui/text_label.h"

#include <cmath>

namespace platform {

void TextLabel::Describe(ClassBuilder<TextLabel>& c) {
    c.Base<platform::Text>();
    c.Field("Material", &TextLabel::Material);
    c.Operation("SetMaterial", &TextLabel::SetMaterial);
}

TextStyle TextLabel::StyleFor(int pixelSize, float pixelsPerUnit) const {
    TextStyle style = Text::StyleFor(pixelSize, pixelsPerUnit);
    if (Material == nullptr) {
        return style;
    }
    const TextMaterial::Data& m = Material->data();
    style.face = m.Face;
    // An OutlineWidth of 1.5 at 2 pixels per unit gives 3 pixels; a fully transparent outline gets
    // width 0.
    style.outline =
        m.Outline.a > 0 ? static_cast<int>(std::lround(m.OutlineWidth * pixelsPerUnit)) : 0;
    style.outlineColor = m.Outline;
    style.shadowColor = m.Shadow;
    style.shadowX = static_cast<int>(std::lround(m.ShadowOffset.x * pixelsPerUnit));
    // The sign flips here: an offset y of -2 at 1.5 pixels per unit gives shadowY 3.
    style.shadowY = static_cast<int>(std::lround(-m.ShadowOffset.y * pixelsPerUnit));
    return style;
}

uint64_t TextLabel::StyleKey() const {
    if (Material == nullptr) {
        return 0;
    }
    const TextMaterial::Data& m = Material->data();
    // Covers each material value StyleFor reads; a new one used there must be added here too.
    return KeyHash()
        .Add(m.Face)
        .Add(m.Outline)
        .Add(m.OutlineWidth)
        .Add(m.Shadow)
        .Add(m.ShadowOffset)
        .value();
}

}  // namespace platform
