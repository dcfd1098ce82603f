#pragma once

#include "platform/core/reflection.h"
#include "platform/ui/slider.h"

// The memory game's settings screen: restores the volume sliders, stores and applies every volume
// change, keeps the personalised-advertising choice from minors, and pauses the level while the
// screen is shown.
class SettingsController : public platform::Component {
    PLATFORM_COMPONENT(SettingsController);

    // The memory game's shell (SetMusicVolume, SetSFXVolume) and level flow (Pause, Unpause).
    // Left empty (the shared template cannot name them), the volumes go up the hierarchy to the
    // shell and the level flow is the scene's one LevelController.
    platform::Object* MainController = nullptr;
    platform::Object* LevelController = nullptr;
    platform::Slider* MusicSlider = nullptr;
    platform::Slider* SFXSlider = nullptr;
    platform::Object* CheckboxPA = nullptr;
    platform::Object* Underage = nullptr;
    float MusicVolume = 0.5f;
    float SFXVolume = 0.5f;
    bool isUnderage = false;
    bool isVisible = false;

    void OnMusicValueChanged(float value);
    void OnSFXValueChanged(float value);
    bool GetIsVisible() { return isVisible; }
    // For the template's toggles: passed up the hierarchy to the scene's SettingsBroker.
    void SetUseVibration(bool value);
    void SetAdPersonalization(bool value);
    // For the template's close button: asks the shell above to toggle this screen closed.
    void Close();

    void Awake() override;

    void Start() override;
    void OnEnable() override;
    void OnDisable() override;

  private:
    void ApplyVolume(std::string_view operation, float value);
};
