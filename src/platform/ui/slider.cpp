/*
 * Converts between a value and a position along a track, in both directions. A press or drag goes
 * through FollowPointer to SetValue, which stores the value, moves the fill and handle by their
 * anchors and then calls the bindings. RefreshState shows the value again, so one written straight
 * into the field appears too, but without calling the bindings.
 */
#include "platform/ui/slider.h"

#include <algorithm>
#include <cmath>

#include "platform/core/object.h"
#include "platform/ui/rect_transform.h"

namespace platform {

void Slider::Describe(ClassBuilder<Slider>& c) {
    c.Base<Selectable>();
    c.Field("MinValue", &Slider::MinValue);
    c.Field("MaxValue", &Slider::MaxValue);
    c.Field("Value", &Slider::Value);
    c.Field("WholeNumbers", &Slider::WholeNumbers);
    c.Field("FillRect", &Slider::FillRect);
    c.Field("HandleRect", &Slider::HandleRect);
    c.Field("OnValueChanged", &Slider::OnValueChanged);
    c.Operation("SetValue", &Slider::SetValue);
    c.Operation("SetValueWithoutNotify", &Slider::SetValueWithoutNotify);
    c.Operation("GetValue", &Slider::GetValue);
}

float Slider::Clamped(float value) const {
    // Sorted because std::clamp needs its bounds in order, while MinValue may be the larger for a
    // slider that runs backwards.
    const float lo = std::min(MinValue, MaxValue), hi = std::max(MinValue, MaxValue);
    value = std::clamp(value, lo, hi);
    return WholeNumbers ? std::round(value) : value;
}

// A reversed range works since both signs cancel: 10 to 0 with value 7.5 gives -2.5 / -10 = 0.25.
// Equal bounds give 0 instead of a division by zero.
float Slider::normalizedValue() const {
    return MaxValue == MinValue
               ? 0
               : std::clamp((Value - MinValue) / (MaxValue - MinValue), 0.0f, 1.0f);
}

void Slider::SetValueWithoutNotify(float value) {
    Value = Clamped(value);
    ShowValue();
}

void Slider::SetValue(float value) {
    const float next = Clamped(value);
    // Compared after clamping and rounding, so dragging on past an end, or within one whole step,
    // does not call the bindings again.
    if (next == Value) {
        return;
    }
    SetValueWithoutNotify(next);
    InvokeAll(OnValueChanged, Value);
}

void Slider::ShowValue() {
    const float n = normalizedValue();
    // shownNormalized_ starts at -1, outside 0 to 1, so the first call always places the
    // rectangles. Only x anchors change; the vertical ones keep their layout.
    if (n == shownNormalized_) {
        return;
    }
    shownNormalized_ = n;
    if (FillRect != nullptr) {
        FillRect->SetAnchors({0, FillRect->AnchorMin.y}, {n, FillRect->AnchorMax.y});
    }
    if (HandleRect != nullptr) {
        HandleRect->SetAnchors({n, HandleRect->AnchorMin.y}, {n, HandleRect->AnchorMax.y});
    }
}

Object& Slider::PressedObject() {
    return HandleRect != nullptr ? HandleRect->object() : object();
}

void Slider::RefreshState() {
    Selectable::RefreshState();
    // The value may also be set by a scene file or an animation.
    ShowValue();
}

void Slider::FollowPointer(const PointerEvent& event) {
    const RectTransform* area = nullptr;
    // The handle's anchors are fractions of its parent, so reading the pointer along that same
    // parent puts the handle under the finger.
    if (HandleRect != nullptr && HandleRect->object().parent() != nullptr) {
        area = HandleRect->object().parent()->GetComponent<RectTransform>();
    }
    if (area == nullptr) {
        area = object().GetComponent<RectTransform>();
    }
    if (area == nullptr || area->rect().w <= 0) {
        return;
    }
    const Vec2 local = area->object().WorldMatrix().Inverse().Apply(event.canvas);
    // The rectangle's x is its left edge in local space: with x -100 and width 200, a pointer at
    // 50 gives 0.75, which is 7.5 on a range of 0 to 10.
    const float t = std::clamp((local.x - area->rect().x) / area->rect().w, 0.0f, 1.0f);
    SetValue(MinValue + (MaxValue - MinValue) * t);
}

void Slider::OnPointerDown(const PointerEvent& event) {
    // The press is recorded even when the control is not interactable; Evaluate then still gives
    // Disabled, and the check below keeps the value unchanged.
    Selectable::OnPointerDown(event);
    if (IsInteractable()) {
        FollowPointer(event);
    }
}

void Slider::OnDrag(const PointerEvent& event) {
    if (IsInteractable()) {
        FollowPointer(event);
    }
}

}  // namespace platform
