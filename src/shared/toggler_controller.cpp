/*
 * Keeps an on/off flag and hands the matching picture to the Image on the same object, once from
 * Start and again after each Toggle.
 */
#include "shared/toggler_controller.h"

#include "platform/ui/image.h"

void TogglerController::Describe(platform::ClassBuilder<TogglerController>& c) {
    c.Field("OnSprite", &TogglerController::OnSprite);
    c.Field("OffSprite", &TogglerController::OffSprite);
    c.Field("state", &TogglerController::state);
    c.Operation("Toggle", &TogglerController::Toggle);
}

void TogglerController::Start() {
    ShowState();
}

void TogglerController::Toggle() {
    state = !state;
    ShowState();
}

void TogglerController::ShowState() {
    // Without an Image the flag still flips and no picture changes.
    if (auto* image = object().GetComponent<platform::Image>()) {
        image->SetPicture(state ? OnSprite : OffSprite);
    }
}
