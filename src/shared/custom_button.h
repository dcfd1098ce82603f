#pragma once

#include "platform/anim/animator.h"
#include "platform/audio/sound_clip.h"
#include "platform/render/font.h"
#include "platform/render/text_material.h"
#include "platform/ui/button.h"

// The interface's button: can be held in a pressed or an unavailable look, tints its whole
// hierarchy on state changes, and plays its click through the game shell ("PlaySFX").
class CustomButton : public platform::Button {
    PLATFORM_COMPONENT(CustomButton);

    bool pressed = false;
    bool unavailable = false;
    platform::Object* buttonText = nullptr;  // carries the label's rich text; may be empty
    const platform::FontAsset* textAssetDefault = nullptr;
    const platform::FontAsset* textAssetUnavailable = nullptr;
    const platform::TextMaterial* DefaultMaterial = nullptr;
    const platform::TextMaterial* UnavailableMaterial = nullptr;
    const platform::SoundClip* audioClick = nullptr;
    platform::Animator* ButtonAnimator = nullptr;  // kept for the scenes; the own animator is used

    void PlaySfx();
    void SetUnavailable(bool state);
    void SetPressed(bool state);
    void EvaluateState();

  protected:
    void DoStateTransition(platform::SelectionState state, bool instant) override;

  private:
    void PlayLook(const char* state);
};
