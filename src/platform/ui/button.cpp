/*
 * A tap and the "Press" operation share one path, which runs OnClick if the button is active,
 * enabled and interactable.
 */
#include "platform/ui/button.h"

namespace platform {

void Button::Describe(ClassBuilder<Button>& c) {
    c.Base<Selectable>();
    c.Field("OnClick", &Button::OnClick);
    c.Operation("Press", &Button::Press);
}

void Button::Press() {
    if (isActiveAndEnabled() && IsInteractable()) {
        InvokeAll(OnClick);
    }
}

void Button::OnPointerClick(const PointerEvent&) {
    Press();
}

}  // namespace platform
