#pragma once

#include <vector>

#include "platform/core/binding.h"
#include "platform/ui/selectable.h"

namespace platform {

// A control that does something when tapped: a press and a release inside it.
class Button : public Selectable {
    PLATFORM_COMPONENT(Button);

    std::vector<Binding> OnClick;

    // Clicks as a tap would (the automation console uses it); nothing when not interactable.
    void Press();
    void OnPointerClick(const PointerEvent& event) override;
};

}  // namespace platform
