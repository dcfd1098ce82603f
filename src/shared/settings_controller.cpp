/*
 * Connects the volume sliders and toggles to the preferences, the shell and the level flow,
 * calling the last two by operation name. Awake fills in the level flow, Start restores the
 * volumes, and after that each slider change is stored and then applied. Showing the screen pauses
 * the level and hiding it resumes it.
 */
#include "shared/settings_controller.h"

#include "platform/core/preferences.h"
#include "platform/core/runtime.h"
#include "shared/preference_keys.h"
#include "shared/scene_lookup.h"
#include "shared/settings_screen.h"

void SettingsController::Describe(platform::ClassBuilder<SettingsController>& c) {
    c.Field("MainController", &SettingsController::MainController);
    c.Field("LevelController", &SettingsController::LevelController);
    c.Field("MusicSlider", &SettingsController::MusicSlider);
    c.Field("SFXSlider", &SettingsController::SFXSlider);
    c.Field("CheckboxPA", &SettingsController::CheckboxPA);
    c.Field("Underage", &SettingsController::Underage);
    c.Field("MusicVolume", &SettingsController::MusicVolume);
    c.Field("SFXVolume", &SettingsController::SFXVolume);
    c.Field("isUnderage", &SettingsController::isUnderage);
    c.Field("isVisible", &SettingsController::isVisible);
    c.Operation("OnMusicValueChanged", &SettingsController::OnMusicValueChanged);
    c.Operation("OnSFXValueChanged", &SettingsController::OnSFXValueChanged);
    c.Operation("GetIsVisible", &SettingsController::GetIsVisible);
    c.Operation("SetUseVibration", &SettingsController::SetUseVibration);
    c.Operation("SetAdPersonalization", &SettingsController::SetAdPersonalization);
    c.Operation("Close", &SettingsController::Close);
}

void SettingsController::Awake() {
    // A reference that is already set wins over the lookup. OnEnable skips the pause while this is
    // null, so the lookup has to come before it.
    if (LevelController == nullptr) {
        LevelController = SceneLookup::FindObjectWith(runtime(), "LevelController");
    }
}

void SettingsController::ApplyVolume(std::string_view operation, float value) {
    // A set MainController is called directly and the hierarchy is not asked. With neither it nor
    // a parent, the volume is stored but not applied.
    if (MainController != nullptr) {
        SettingsScreen::Call(MainController, operation, value);
    } else if (platform::Object* above = object().parent()) {
        above->SendMessageUpwards(operation, value);
    }
}

void SettingsController::Close() {
    if (platform::Object* above = object().parent()) {
        above->SendMessageUpwards("ToggleScreen", &object());
    }
}

void SettingsController::SetUseVibration(bool value) {
    // The message starts at the parent because this component has an operation of the same name;
    // starting on its own object could bring the call straight back here.
    if (platform::Object* above = object().parent()) {
        above->SendMessageUpwards("SetUseVibration", value);
    }
}

void SettingsController::SetAdPersonalization(bool value) {
    if (platform::Object* above = object().parent()) {
        above->SendMessageUpwards("SetAdPersonalization", value);
    }
}

void SettingsController::Start() {
    const auto& prefs = runtime().prefs();
    MusicVolume = SettingsScreen::ReadVolume(prefs, PreferenceKeys::kMusicVolume);
    SFXVolume = SettingsScreen::ReadVolume(prefs, PreferenceKeys::kSFXVolume);
    // Only the sliders are set here; the restored volumes are not sent to the shell.
    SettingsScreen::ShowVolume(MusicSlider, MusicVolume);
    SettingsScreen::ShowVolume(SFXSlider, SFXVolume);
    isUnderage = SettingsScreen::KeepAdChoiceFromMinors(prefs, CheckboxPA, Underage);
}

void SettingsController::OnEnable() {
    isVisible = true;
    if (LevelController != nullptr) {
        SettingsScreen::Call(LevelController, "Pause");
    }
}

void SettingsController::OnDisable() {
    // Cleared before the early return, so the flag is right even when there is no level to resume.
    isVisible = false;
    // While the scene goes, the level flow may already be gone, and there is nothing to resume.
    if (object().destroyed() || LevelController == nullptr) {
        return;
    }
    SettingsScreen::Call(LevelController, "Unpause");
}

void SettingsController::OnMusicValueChanged(float value) {
    MusicVolume = value;
    // Stored before it is applied, so the choice is kept even if nothing takes the message. The
    // slider's value is used as it comes, without clamping.
    runtime().prefs().SetFloat(PreferenceKeys::kMusicVolume, value);
    ApplyVolume("SetMusicVolume", value);
}

void SettingsController::OnSFXValueChanged(float value) {
    SFXVolume = value;
    runtime().prefs().SetFloat(PreferenceKeys::kSFXVolume, value);
    ApplyVolume("SetSFXVolume", value);
}
