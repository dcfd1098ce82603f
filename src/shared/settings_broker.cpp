/*
 * Reads two yes/no choices from the preferences when the component starts and writes each one back
 * as it changes. A setter updates the field before the stored value, so readers of the running
 * scene see the change without another read. Start replaces whatever the fields held.
 */
#include "shared/settings_broker.h"

#include "platform/core/preferences.h"
#include "platform/core/runtime.h"
#include "shared/preference_keys.h"

void SettingsBroker::Describe(platform::ClassBuilder<SettingsBroker>& c) {
    c.Field("UsePersonalizedAds", &SettingsBroker::UsePersonalizedAds);
    c.Field("UseVibration", &SettingsBroker::UseVibration);
    // These names must match the strings SettingsController sends up the hierarchy.
    c.Operation("SetAdPersonalization", &SettingsBroker::SetAdPersonalization);
    c.Operation("SetUseVibration", &SettingsBroker::SetUseVibration);
}

void SettingsBroker::Start() {
    const auto& prefs = runtime().prefs();
    UsePersonalizedAds =
        PreferenceKeys::ReadYesNo(prefs, PreferenceKeys::kUsePersonalizedAds, false);
    UseVibration = PreferenceKeys::ReadYesNo(prefs, PreferenceKeys::kUseVibration, true);
}

void SettingsBroker::SetAdPersonalization(bool value) {
    UsePersonalizedAds = value;
    PreferenceKeys::WriteYesNo(runtime().prefs(), PreferenceKeys::kUsePersonalizedAds, value);
}

void SettingsBroker::SetUseVibration(bool value) {
    UseVibration = value;
    PreferenceKeys::WriteYesNo(runtime().prefs(), PreferenceKeys::kUseVibration, value);
}
