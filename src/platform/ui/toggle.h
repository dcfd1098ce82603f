#pragma once

#include <vector>

#include "platform/core/binding.h"
#include "platform/ui/selectable.h"

namespace platform {

class Graphic;

// An on/off switch: a tap flips IsOn; Graphic (a check mark) fades in when on and out when off.
// OnValueChanged bindings receive the new state (with "passValue": true).
class Toggle : public Selectable {
    PLATFORM_COMPONENT(Toggle);

    bool IsOn = false;
    ::platform::Graphic* Graphic = nullptr;
    std::vector<Binding> OnValueChanged;

    void SetIsOn(bool on);
    // Sets the state without telling the bindings (a game restoring a saved setting).
    void SetIsOnWithoutNotify(bool on);
    bool GetIsOn() { return IsOn; }
    void OnPointerClick(const PointerEvent& event) override;
    void Start() override;

  private:
    void ShowGraphic(bool instant);
};

}  // namespace platform
