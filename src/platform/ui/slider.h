#pragma once

#include <vector>

#include "platform/core/binding.h"
#include "platform/ui/selectable.h"

namespace platform {

class RectTransform;

// A value between MinValue and MaxValue chosen by dragging along the control, left to right.
// FillRect stretches from the left edge to the value; HandleRect sits at the value. Values are
// read along the handle's parent rectangle (the slide area), or the slider's own when there is
// no handle. OnValueChanged bindings receive the new value as a float.
class Slider : public Selectable {
    PLATFORM_COMPONENT(Slider);

    float MinValue = 0;
    float MaxValue = 1;
    float Value = 0;
    bool WholeNumbers = false;
    RectTransform* FillRect = nullptr;
    RectTransform* HandleRect = nullptr;
    std::vector<Binding> OnValueChanged;

    void SetValue(float value);
    void SetValueWithoutNotify(float value);
    float GetValue() { return Value; }
    // The value as 0..1 of the range.
    float normalizedValue() const;

    void OnPointerDown(const PointerEvent& event) override;
    void OnDrag(const PointerEvent& event) override;
    void RefreshState() override;

  protected:
    Object& PressedObject() override;

  private:
    float Clamped(float value) const;
    void FollowPointer(const PointerEvent& event);
    void ShowValue();
    float shownNormalized_ = -1;
};

}  // namespace platform
