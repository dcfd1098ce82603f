/*
 * Turns press, hover, selection and interactability into one state and shows a change of it as a
 * colour fade or an animator trigger. The setters and pointer hooks change flags; RefreshState
 * evaluates them, compares the result with the state last shown and calls DoStateTransition on a
 * difference. Enabling registers the control with the UI system and forces a first showing without
 * a fade; disabling clears the flags and takes the control out again.
 */
#include "platform/ui/selectable.h"

#include "platform/anim/animator.h"
#include "platform/core/object.h"
#include "platform/core/runtime.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/graphic.h"
#include "platform/ui/press_motion.h"
#include "platform/ui/ui_system.h"

namespace platform {

const char* SelectionStateName(SelectionState state) {
    switch (state) {
        case SelectionState::Normal:
            return "Normal";
        case SelectionState::Highlighted:
            return "Highlighted";
        case SelectionState::Pressed:
            return "Pressed";
        case SelectionState::Selected:
            return "Selected";
        case SelectionState::Disabled:
            return "Disabled";
    }
    // Reached only by a value that is none of the enumerators, such as one made by a cast.
    return "Normal";
}

void ColorBlock::Describe(RecordBuilder<ColorBlock>& r) {
    r.Field("NormalColor", &ColorBlock::NormalColor);
    r.Field("HighlightedColor", &ColorBlock::HighlightedColor);
    r.Field("PressedColor", &ColorBlock::PressedColor);
    r.Field("SelectedColor", &ColorBlock::SelectedColor);
    r.Field("DisabledColor", &ColorBlock::DisabledColor);
    r.Field("ColorMultiplier", &ColorBlock::ColorMultiplier);
    r.Field("FadeDuration", &ColorBlock::FadeDuration);
}

void AnimationTriggers::Describe(RecordBuilder<AnimationTriggers>& r) {
    r.Field("Normal", &AnimationTriggers::Normal);
    r.Field("Highlighted", &AnimationTriggers::Highlighted);
    r.Field("Pressed", &AnimationTriggers::Pressed);
    r.Field("Selected", &AnimationTriggers::Selected);
    r.Field("Disabled", &AnimationTriggers::Disabled);
}

void Selectable::Describe(ClassBuilder<Selectable>& c) {
    c.Field("Interactable", &Selectable::Interactable);
    c.Field("Transition", &Selectable::Transition);
    c.Field("TargetGraphic", &Selectable::TargetGraphic);
    c.Field("Colors", &Selectable::Colors);
    c.Field("Triggers", &Selectable::Triggers);
    c.Operation("SetInteractable", &Selectable::SetInteractable);
    c.Operation("CurrentStateName", &Selectable::CurrentStateName);
}

// Read afresh on each call, so SetInteractable or a change to a group above needs no notification;
// the next RefreshState picks it up.
bool Selectable::IsInteractable() const {
    return Interactable && GroupStateOf(object()).interactable;
}

// The order of the tests is the priority: a control both selected and hovered is Selected. A press
// whose pointer has slid off falls through to the later tests, but pressed_ stays set, so sliding
// back in gives Pressed again.
SelectionState Selectable::Evaluate() const {
    if (!IsInteractable()) {
        return SelectionState::Disabled;
    }
    if (pressed_ && inside_) {
        return SelectionState::Pressed;
    }
    if (selected_) {
        return SelectionState::Selected;
    }
    if (hovered_) {
        return SelectionState::Highlighted;
    }
    return SelectionState::Normal;
}

void Selectable::RefreshState() {
    const SelectionState next = Evaluate();
    if (next != state_ || !shown_) {
        const bool instant = !shown_;
        // Has to be read before state_ is overwritten. state_ survives disabling, so a control
        // disabled while Pressed would play its release motion on coming back if shown_ were not
        // tested too.
        const bool wasPressed = state_ == SelectionState::Pressed && shown_;
        state_ = next;
        // True only when entering or leaving Pressed, so Normal to Highlighted plays nothing.
        // Leaving by sliding off or by becoming Disabled plays Release just as lifting the finger
        // does.
        if ((next == SelectionState::Pressed) != wasPressed) {
            if (const PressMotion* feel = PressMotion::Above(object())) {
                PlayControlMotion(PressedObject(), wasPressed ? feel->Release : feel->Press);
            }
        }
        shown_ = true;
        DoStateTransition(state_, instant);
    }
}

void Selectable::OnEnable() {
    if (UiSystem* ui = UiSystem::Of(runtime())) {
        ui->Register(this);
    }
    // Makes the next RefreshState show the state even if it equals the old state_, and show it
    // instantly. The call is virtual, so a derived control's own refresh runs here too.
    shown_ = false;
    RefreshState();
}

void Selectable::OnDisable() {
    motion_.Finish();
    // Without this a control disabled in mid-press would come back Pressed with no finger on it.
    // Nothing is refreshed here; OnEnable shows the new state.
    pressed_ = inside_ = hovered_ = selected_ = false;
    if (UiSystem* ui = UiSystem::Of(runtime())) {
        ui->Forget(this);
    }
}

void Selectable::OnPointerDown(const PointerEvent&) {
    pressed_ = true;
    // Evaluate needs both flags for Pressed, so setting inside_ here shows the press at once,
    // without waiting for SetPointerInside.
    inside_ = true;
    RefreshState();
}

void Selectable::OnPointerUp(const PointerEvent&) {
    pressed_ = false;
    RefreshState();
}

void Selectable::OnPointerClick(const PointerEvent&) {}

// Motions of one control share motion_, whichever object they play on. A null motion leaves the
// current run alone.
void Selectable::PlayControlMotion(Object& target, const Motion* motion) {
    if (motion != nullptr) {
        motion_.Start(runtime(), target, motion);
    }
}

void Selectable::OnDrag(const PointerEvent&) {}

// A Transition other than the two named here shows nothing, but RefreshState has already stored
// the state, so currentState() is right all the same.
void Selectable::DoStateTransition(SelectionState state, bool instant) {
    if (Transition == "ColorTint") {
        if (TargetGraphic == nullptr) {
            return;
        }
        Color color = Colors.NormalColor;
        switch (state) {
            case SelectionState::Normal:
                color = Colors.NormalColor;
                break;
            case SelectionState::Highlighted:
                color = Colors.HighlightedColor;
                break;
            case SelectionState::Pressed:
                color = Colors.PressedColor;
                break;
            case SelectionState::Selected:
                color = Colors.SelectedColor;
                break;
            case SelectionState::Disabled:
                color = Colors.DisabledColor;
                break;
        }
        // The multiplier scales alpha as well: with 2, the default DisabledColor is passed on as
        // 1.56 grey with alpha 1, no longer half transparent.
        const float m = Colors.ColorMultiplier;
        TargetGraphic->CrossFadeColor({color.r * m, color.g * m, color.b * m, color.a * m},
                                      instant ? 0 : Colors.FadeDuration, true, true);
    } else if (Transition == "Animation") {
        Animator* animator = object().GetComponent<Animator>();
        if (animator == nullptr || animator->Controller == nullptr) {
            return;
        }
        // Must keep the order of SelectionState, because the state's number is the index below:
        // Pressed is 2 and picks Triggers.Pressed.
        const std::string* names[] = {&Triggers.Normal, &Triggers.Highlighted, &Triggers.Pressed,
                                      &Triggers.Selected, &Triggers.Disabled};
        // Clears the triggers of all states first, so one still pending from an earlier state
        // cannot fire beside the new one.
        for (const std::string* name : names) {
            animator->ResetTrigger(*name);
        }
        animator->SetTrigger(*names[static_cast<int>(state)]);
    }
}

}  // namespace platform
