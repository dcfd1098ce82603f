#pragma once

#include <vector>

#include "platform/core/binding.h"
#include "platform/core/reflection.h"

namespace platform {

class Button;

// What the back key (Escape on a desktop) and Enter do while this object is shown. Of every
// shown back key, the one shown last answers, so a dialog opened over a screen answers before
// the screen, and the screen again once the dialog closes.
//
// Escape presses Back as a tap would (its sound, its bindings; nothing when it is not
// interactable), or, with no Back button, calls OnBack. Enter presses Default, when there is one.
class BackKey : public Component {
    PLATFORM_COMPONENT(BackKey);

    Button* Back = nullptr;
    std::vector<Binding> OnBack;
    Button* Default = nullptr;

    // What the keys do, as the toolkit calls them when a key goes down.
    void GoBack();
    void PressDefault();

    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace platform
