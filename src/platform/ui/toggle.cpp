/*
 * Keeps an on/off state, fades its graphic to match, and runs the bound callbacks when a click or
 * SetIsOn changes it.
 */
#include "platform/ui/toggle.h"

#include "platform/ui/graphic.h"
#include "platform/ui/press_motion.h"

namespace platform {

void Toggle::Describe(ClassBuilder<Toggle>& c) {
    c.Base<Selectable>();
    c.Field("IsOn", &Toggle::IsOn);
    c.Field("Graphic", &Toggle::Graphic);
    c.Field("OnValueChanged", &Toggle::OnValueChanged);
    c.Operation("SetIsOn", &Toggle::SetIsOn);
    c.Operation("SetIsOnWithoutNotify", &Toggle::SetIsOnWithoutNotify);
    c.Operation("GetIsOn", &Toggle::GetIsOn);
}

void Toggle::Start() {
    ShowGraphic(true);
}

void Toggle::ShowGraphic(bool instant) {
    if (Graphic != nullptr) {
        Graphic->CrossFadeAlpha(IsOn ? 1.0f : 0.0f, instant ? 0.0f : 0.1f, true);
    }
}

void Toggle::SetIsOnWithoutNotify(bool on) {
    IsOn = on;
    // An inactive toggle jumps to its end state; an active one fades over 0.1.
    ShowGraphic(!isActiveAndEnabled());
}

void Toggle::SetIsOn(bool on) {
    // Setting the current state again returns here, so bindings run only on a change.
    if (on == IsOn) {
        return;
    }
    SetIsOnWithoutNotify(on);
    InvokeAll(OnValueChanged, IsOn);
}

void Toggle::OnPointerClick(const PointerEvent&) {
    if (IsInteractable()) {
        SetIsOn(!IsOn);
        const PressMotion* feel = PressMotion::Above(object());
        // IsOn is read again because a binding may have switched it back.
        if (IsOn && feel != nullptr && Graphic != nullptr) {
            PlayControlMotion(Graphic->object(), feel->Check);
        }
    }
}

}  // namespace platform
