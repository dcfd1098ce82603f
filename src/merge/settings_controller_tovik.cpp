/*
 * Keeps three volumes in step between the settings screen, the stored preferences and the shell's
 * sound sources. Start reads the stored values and shows two of them on sliders; after that each
 * change handler updates its field, stores the value and passes it to MainController.
 */
#include "merge/settings_controller_tovik.h"

#include "merge/game_controller_tovik.h"
#include "merge/main_controller_tovik.h"
#include "platform/core/object.h"
#include "platform/core/preferences.h"
#include "platform/core/runtime.h"
#include "platform/ui/slider.h"
#include "shared/preference_keys.h"
#include "shared/settings_screen.h"

void SettingsControllerTovik::Describe(platform::ClassBuilder<SettingsControllerTovik>& c) {
    c.Field("MainController", &SettingsControllerTovik::MainController);
    c.Field("LevelController", &SettingsControllerTovik::LevelController);
    c.Field("MusicSlider", &SettingsControllerTovik::MusicSlider);
    c.Field("SFXSlider", &SettingsControllerTovik::SFXSlider);
    c.Field("CheckboxPA", &SettingsControllerTovik::CheckboxPA);
    c.Field("Underage", &SettingsControllerTovik::Underage);
    c.Field("AmbienceVolume", &SettingsControllerTovik::AmbienceVolume);
    c.Field("MusicVolume", &SettingsControllerTovik::MusicVolume);
    c.Field("SFXVolume", &SettingsControllerTovik::SFXVolume);
    c.Field("isUnderage", &SettingsControllerTovik::isUnderage);
    c.Operation("OnMusicValueChanged", &SettingsControllerTovik::OnMusicValueChanged);
    c.Operation("OnSFXValueChanged", &SettingsControllerTovik::OnSFXValueChanged);
    c.Operation("OnAmbienceValueChanged", &SettingsControllerTovik::OnAmbienceValueChanged);
}

void SettingsControllerTovik::Start() {
    const platform::Preferences& prefs = runtime().prefs();
    // All three are read before a slider is touched, so the fields already hold the stored values
    // when ShowVolume runs.
    AmbienceVolume = SettingsScreen::ReadVolume(prefs, PreferenceKeys::kAmbienceVolume);
    MusicVolume = SettingsScreen::ReadVolume(prefs, PreferenceKeys::kMusicVolume);
    SFXVolume = SettingsScreen::ReadVolume(prefs, PreferenceKeys::kSFXVolume);
    // No ambience slider to restore: the shell applies the stored ambience volume itself.
    SettingsScreen::ShowVolume(MusicSlider, MusicVolume);
    SettingsScreen::ShowVolume(SFXSlider, SFXVolume);
    // The helper's answer is kept in isUnderage; it is worked out once, here at the start.
    isUnderage = SettingsScreen::KeepAdChoiceFromMinors(prefs, CheckboxPA, Underage);
}

// A value of 0.3 lands in MusicVolume, then in the store, then on the music source. Storing does
// not depend on MainController: without one the sound stays as it is, and the shell reads the new
// value when it next wakes.
void SettingsControllerTovik::OnMusicValueChanged(float value) {
    MusicVolume = value;
    runtime().prefs().SetFloat(PreferenceKeys::kMusicVolume, value);
    if (MainController != nullptr) {
        MainController->SetMusicVolume(value);
    }
}

void SettingsControllerTovik::OnSFXValueChanged(float value) {
    SFXVolume = value;
    runtime().prefs().SetFloat(PreferenceKeys::kSFXVolume, value);
    if (MainController != nullptr) {
        MainController->SetSFXVolume(value);
    }
}

// Start restores no slider for this one, but the handler is registered as an operation and can be
// called by name.
void SettingsControllerTovik::OnAmbienceValueChanged(float value) {
    AmbienceVolume = value;
    runtime().prefs().SetFloat(PreferenceKeys::kAmbienceVolume, value);
    if (MainController != nullptr) {
        MainController->SetAmbienceVolume(value);
    }
}
