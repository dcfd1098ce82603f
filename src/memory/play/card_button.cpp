/*
 * Fades a card button's whole body to the colour of its state: DoStateTransition picks the colour
 * and the fade time, then ForEachGraphic walks the body and its active children and starts the
 * same fade on each graphic.
 */
#include "memory/play/card_button.h"

#include <functional>

#include "platform/core/object.h"
#include "platform/ui/graphic.h"

void CardButton::Describe(platform::ClassBuilder<CardButton>& c) {
    c.Base<platform::Button>();
}

namespace {

platform::Color ColorFor(const platform::ColorBlock& colors, platform::SelectionState state) {
    using platform::SelectionState;
    switch (state) {
        case SelectionState::Normal:
            return colors.NormalColor;
        case SelectionState::Highlighted:
            return colors.HighlightedColor;
        case SelectionState::Pressed:
            return colors.PressedColor;
        case SelectionState::Selected:
            return colors.SelectedColor;
        case SelectionState::Disabled:
            return colors.DisabledColor;
    }
    // Reached only by a value outside the five states; full white stands in for a missing colour.
    return {1, 1, 1, 1};
}

void ForEachGraphic(const platform::Object& at, bool isRoot,
                    const std::function<void(platform::Graphic&)>& visit) {
    // The root is visited even when inactive, but an inactive child is skipped with everything
    // beneath it, so its graphics get no fade.
    if (!isRoot && !at.activeSelf()) {
        return;
    }
    for (platform::Graphic* graphic : at.GetComponents<platform::Graphic>()) {
        visit(*graphic);
    }
    for (size_t i = 0; i < at.childCount(); ++i) {
        ForEachGraphic(*at.child(i), false, visit);
    }
}

}  // namespace

void CardButton::DoStateTransition(platform::SelectionState state, bool instant) {
    const platform::Color color = ColorFor(Colors, state);
    const float duration = instant ? 0.0f : Colors.FadeDuration;
    // Unscaled, so the tint still settles while the game is paused behind the settings screen.
    ForEachGraphic(object(), true, [&](platform::Graphic& graphic) {
        graphic.CrossFadeColor(color, duration, true, true);
    });
}
