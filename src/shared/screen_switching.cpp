/*
 * Keeps a caller's pointer to its open screen in step as screens are shown and hidden.
 */
#include "shared/screen_switching.h"

#include "platform/core/object.h"

void ToggleActiveScreen(platform::Object*& active, platform::Object* screen) {
    if (active != nullptr && active == screen) {
        CloseActiveScreen(active);
        return;
    }
    CloseActiveScreen(active);
    if (screen != nullptr) {
        screen->SetActive(true);
    }
    // With a null screen the old one is closed and active ends up null.
    active = screen;
}

void CloseActiveScreen(platform::Object*& active) {
    if (active != nullptr && active->activeSelf()) {
        active->SetActive(false);
        active = nullptr;
    }
}
