#include "shared/default_state_controller.h"

#include "platform/core/log.h"
#include "platform/core/preferences.h"
#include "platform/core/runtime.h"
#include "platform/ui/dropdown.h"
#include "platform/ui/toggle.h"
#include "shared/languages.h"
#include "shared/preference_keys.h"

void DefaultStateController::Describe(platform::ClassBuilder<DefaultStateController>& c) {
    c.Field("DataId", &DefaultStateController::DataId);
    c.Field("DefaultValue", &DefaultStateController::DefaultValue);
    c.Field("DefaultIntValue", &DefaultStateController::DefaultIntValue);
}

// Both controls are set without telling their listeners: showing a stored choice must not store
// it again, nor store a default the player never picked.
void DefaultStateController::Start() {
    const auto& prefs = runtime().prefs();
    if (auto* toggle = object().GetComponent<platform::Toggle>()) {
        toggle->SetIsOnWithoutNotify(PreferenceKeys::ReadYesNo(prefs, DataId, DefaultValue));
        return;
    }
    auto* list = object().GetComponent<platform::Dropdown>();
    if (list == nullptr || DataId != PreferenceKeys::kLangCode) {
        return;
    }
    const std::string code =
        prefs.GetString(PreferenceKeys::kLangCode, PreferenceKeys::kDefaultLangCode);
    const std::string_view label = Languages::LabelForCode(code);
    for (size_t i = 0; i < list->Options.size(); ++i) {
        if (list->Options[i].Text == label) {
            // Already the value, so the list only refreshes its caption and tells nobody.
            list->Value = static_cast<int>(i);
            list->SetValue(static_cast<int>(i));
            return;
        }
    }
    platform::log::Warning("the language list \"" + object().Path() + "\" has no option \"" +
                           std::string(label) + "\"; it keeps its selection");
}
