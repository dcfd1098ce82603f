#pragma once

namespace platform {
class Object;
}

// The shells' one-open-screen rule: opening a screen closes the one opened before, and toggling
// the open screen closes it. `active` is the shell's ActiveScreen.
void ToggleActiveScreen(platform::Object*& active, platform::Object* screen);
// Closes the open screen, if it is still shown.
void CloseActiveScreen(platform::Object*& active);
