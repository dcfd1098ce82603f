/*
 * Finds a LanguageBroker from whatever a binding passes, then gives it the text of the option
 * selected in the drop-down on this object. ChangeLanguageFrom does the finding and ChangeLanguage
 * the passing on.
 */
#include "shared/language_controller.h"

#include "platform/core/log.h"
#include "platform/ui/dropdown.h"
#include "shared/language_broker.h"
#include "shared/scene_lookup.h"

void LanguageController::Describe(platform::ClassBuilder<LanguageController>& c) {
    // The public name leads to the overload taking a Value, so a binding may pass a component or
    // an object.
    c.Operation("ChangeLanguage", &LanguageController::ChangeLanguageFrom);
}

void LanguageController::ChangeLanguageFrom(platform::Value LanguageBrokerRef) {
    LanguageBroker* broker = nullptr;
    if (auto* const* component = std::get_if<platform::Component*>(&LanguageBrokerRef)) {
        // The cast gives null for a component of another type, which then falls through to the
        // scene search.
        broker = dynamic_cast<LanguageBroker*>(*component);
    } else if (auto* const* near = std::get_if<platform::Object*>(&LanguageBrokerRef)) {
        broker = *near != nullptr ? (*near)->GetComponentInParent<LanguageBroker>() : nullptr;
    }
    if (broker == nullptr) {
        broker = SceneLookup::FindInScene<LanguageBroker>(runtime());
    }
    ChangeLanguage(broker);
}

void LanguageController::ChangeLanguage(LanguageBroker* LanguageBrokerRef) {
    auto* list = object().GetComponent<platform::Dropdown>();
    if (list == nullptr || LanguageBrokerRef == nullptr) {
        platform::log::Error("LanguageController on \"" + object().Path() +
                             "\" needs a drop-down list on its object and a LanguageBroker");
        return;
    }
    // A negative value becomes a huge unsigned index, so the single upper bound check below covers
    // it too.
    const auto index = static_cast<size_t>(list->Value);
    // An index outside the options has no label; an empty one stands for English.
    LanguageBrokerRef->ChangeLanguage(index < list->Options.size() ? list->Options[index].Text
                                                                   : std::string());
}
