/*
 * Stateless helpers that settings screens call to read and show volumes, apply the age rule and
 * invoke operations by name. Missing interface objects are skipped quietly, while a missing call
 * target is logged.
 */
#include "shared/settings_screen.h"

#include "platform/core/binding.h"
#include "platform/core/log.h"
#include "platform/core/object.h"
#include "platform/core/preferences.h"
#include "platform/ui/slider.h"
#include "shared/preference_keys.h"

namespace SettingsScreen {

float ReadVolume(const platform::Preferences& prefs, std::string_view key) {
    return prefs.GetFloat(key, PreferenceKeys::kDefaultVolume);
}

void ShowVolume(platform::Slider* slider, float volume) {
    if (slider != nullptr) {
        slider->SetValueWithoutNotify(volume);
    }
}

bool KeepAdChoiceFromMinors(const platform::Preferences& prefs, platform::Object* adChoice,
                            platform::Object* notice) {
    // The comparison is strict: at an adult age of 18, a stored 17 is a minor and 18 is not.
    const bool minor = prefs.GetInt(PreferenceKeys::kPlayerAge, PreferenceKeys::kDefaultPlayerAge) <
                       PreferenceKeys::kAdultAge;
    if (minor) {
        // Each object is tested on its own, so a screen lacking one still gets the other switched.
        if (adChoice != nullptr) {
            adChoice->SetActive(false);
        }
        if (notice != nullptr) {
            notice->SetActive(true);
        }
    }
    return minor;
}

void Call(platform::Object* target, std::string_view operation, const platform::Value& value) {
    if (target == nullptr) {
        platform::log::Error("the settings screen has no object to call " + std::string(operation) +
                             " on");
        return;
    }
    // Invoke takes no arguments, so target, operation and argument must be set first.
    platform::Binding call;
    call.target = target;
    call.operation = std::string(operation);
    call.argument = value;
    call.Invoke();
}

}  // namespace SettingsScreen
