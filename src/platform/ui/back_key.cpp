/*
 * Keeps the component known to the UiSystem while it is enabled, and turns the two keys into
 * button presses or bindings.
 */
#include "platform/ui/back_key.h"

#include "platform/ui/button.h"
#include "platform/ui/ui_system.h"

namespace platform {

void BackKey::Describe(ClassBuilder<BackKey>& c) {
    c.Field("Back", &BackKey::Back);
    c.Field("OnBack", &BackKey::OnBack);
    c.Field("Default", &BackKey::Default);
    c.Operation("GoBack", &BackKey::GoBack);
    c.Operation("PressDefault", &BackKey::PressDefault);
}

void BackKey::GoBack() {
    // A Back button that is set takes the key even if it ignores the press; OnBack is no fallback
    // for it.
    if (Back != nullptr) {
        Back->Press();
        return;
    }
    InvokeAll(OnBack);
}

void BackKey::PressDefault() {
    if (Default != nullptr) {
        Default->Press();
    }
}

void BackKey::OnEnable() {
    if (UiSystem* ui = UiSystem::Of(runtime())) {
        ui->AddBackKey(this);
    }
}

void BackKey::OnDisable() {
    if (UiSystem* ui = UiSystem::Of(runtime())) {
        ui->ForgetBackKey(this);
    }
}

}  // namespace platform
