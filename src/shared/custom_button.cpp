/*
 * Adds two held looks to the platform's button. SetPressed and SetUnavailable store a flag and
 * play the matching animator state; while either flag is set, DoStateTransition ignores state
 * changes. With both flags clear, a state change tints the shown graphics of the button and its
 * descendants, then runs the platform's own transition. EvaluateState plays the look again from
 * the two flags.
 */
#include "shared/custom_button.h"

#include <functional>

#include "platform/ui/graphic.h"
#include "platform/ui/text_label.h"
#include "shared/play_sound.h"

namespace {

// Handed to the animator as they are, so they have to match the names of its states.
constexpr const char* kNormal = "Base Layer.Normal";
constexpr const char* kPressed = "Base Layer.Pressed";
constexpr const char* kUnavailable = "Base Layer.Unavailable";
// The held looks start a quarter into their clips.
constexpr float kLookStart = 0.25f;

platform::Color ColorFor(const platform::ColorBlock& colors, platform::SelectionState state) {
    switch (state) {
        case platform::SelectionState::Normal:
            return colors.NormalColor;
        case platform::SelectionState::Highlighted:
            return colors.HighlightedColor;
        case platform::SelectionState::Pressed:
            return colors.PressedColor;
        case platform::SelectionState::Selected:
            return colors.SelectedColor;
        case platform::SelectionState::Disabled:
            return colors.DisabledColor;
    }
    // Reached by a value outside the enumeration: white at full alpha.
    return {1, 1, 1, 1};
}

// The shown graphics of an object and its descendants; hidden ones cannot fade.
void ForEachShownGraphic(platform::Object& root, const std::function<void(platform::Graphic&)>& f) {
    // A hidden object ends the walk here, since its descendants are hidden with it.
    if (!root.activeInHierarchy()) {
        return;
    }
    for (platform::Graphic* graphic : root.GetComponents<platform::Graphic>()) {
        f(*graphic);
    }
    for (size_t i = 0; i < root.childCount(); ++i) {
        ForEachShownGraphic(*root.child(i), f);
    }
}

}  // namespace

void CustomButton::Describe(platform::ClassBuilder<CustomButton>& c) {
    c.Base<platform::Button>();
    c.Field("pressed", &CustomButton::pressed);
    c.Field("unavailable", &CustomButton::unavailable);
    c.Field("buttonText", &CustomButton::buttonText);
    c.Field("textAssetDefault", &CustomButton::textAssetDefault);
    c.Field("textAssetUnavailable", &CustomButton::textAssetUnavailable);
    c.Field("DefaultMaterial", &CustomButton::DefaultMaterial);
    c.Field("UnavailableMaterial", &CustomButton::UnavailableMaterial);
    c.Field("audioClick", &CustomButton::audioClick);
    c.Field("ButtonAnimator", &CustomButton::ButtonAnimator);
    c.Operation("PlaySfx", &CustomButton::PlaySfx);
    c.Operation("SetUnavailable", &CustomButton::SetUnavailable);
    c.Operation("SetPressed", &CustomButton::SetPressed);
    c.Operation("EvaluateState", &CustomButton::EvaluateState);
}

void CustomButton::DoStateTransition(platform::SelectionState state, bool instant) {
    // A held look stays: neither the tint nor the platform's own transition may undo it.
    if (pressed || unavailable) {
        // The skipped state is not remembered; clearing a flag later does not replay it.
        return;
    }
    const platform::Color color = ColorFor(Colors, state);
    const float duration = instant ? 0.0f : Colors.FadeDuration;
    ForEachShownGraphic(object(), [&](platform::Graphic& graphic) {
        graphic.CrossFadeColor(color, duration, true, true);
    });
    Button::DoStateTransition(state, instant);
}

void CustomButton::PlaySfx() {
    PlaySoundUpwards(object(), audioClick);
}

// Uses the animator on the button's own object; without one no look is played, though the flags
// still hold.
void CustomButton::PlayLook(const char* state) {
    if (auto* animator = object().GetComponent<platform::Animator>()) {
        animator->Play(state, 0, kLookStart);
    }
}

// The label's font and material change as a pair, and are left alone when there is no rich label;
// the flag and the look change regardless.
void CustomButton::SetUnavailable(bool state) {
    unavailable = state;
    if (buttonText != nullptr) {
        if (auto* label = buttonText->GetComponent<platform::TextLabel>()) {
            label->Font = state ? textAssetUnavailable : textAssetDefault;
            label->SetMaterial(state ? UnavailableMaterial : DefaultMaterial);
        }
    }
    PlayLook(state ? kUnavailable : kNormal);
}

void CustomButton::SetPressed(bool state) {
    pressed = state;
    PlayLook(state ? kPressed : kNormal);
}

void CustomButton::EvaluateState() {
    if (!isActiveAndEnabled()) {
        return;
    }
    if (auto* animator = object().GetComponent<platform::Animator>()) {
        // A trigger still set could pull the animator out of the look played next.
        for (const std::string* trigger :
             {&Triggers.Normal, &Triggers.Highlighted, &Triggers.Pressed, &Triggers.Selected,
              &Triggers.Disabled}) {
            animator->ResetTrigger(*trigger);
        }
    }
    // For a pressed button that is available this is the only request. When both flags are set,
    // the unavailable look follows and wins; when neither is, the normal look is merely asked for
    // again.
    PlayLook(pressed ? kPressed : kNormal);
    // The second request decides the look; a held press must not be replaced by the normal look.
    if (unavailable) {
        PlayLook(kUnavailable);
    } else if (!pressed) {
        PlayLook(kNormal);
    }
}
