#pragma once

#include "platform/core/reflection.h"

namespace platform {
class Slider;
}
class GameControllerTovik;
class MainControllerTovik;

// The merge game's settings screen: restores the music and effects sliders, stores and applies
// every volume change (ambience included) and keeps the personalised-advertising choice from
// minors. Unlike the memory game's screen it does not pause the game.
class SettingsControllerTovik : public platform::Component {
    PLATFORM_COMPONENT(SettingsControllerTovik);

    MainControllerTovik* MainController = nullptr;   // owner of the three sound sources
    GameControllerTovik* LevelController = nullptr;  // held for the scene's wiring
    platform::Slider* MusicSlider = nullptr;
    platform::Slider* SFXSlider = nullptr;
    platform::Object* CheckboxPA = nullptr;
    platform::Object* Underage = nullptr;
    float AmbienceVolume = 0.5f;
    float MusicVolume = 0.5f;
    float SFXVolume = 0.5f;
    bool isUnderage = false;

    void OnMusicValueChanged(float value);
    void OnSFXValueChanged(float value);
    void OnAmbienceValueChanged(float value);

    void Start() override;
};
