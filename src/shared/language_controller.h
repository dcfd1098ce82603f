#pragma once

#include "platform/core/reflection.h"

class LanguageBroker;

// Sits on the settings screen's language list and passes the picked label to the broker.
class LanguageController : public platform::Component {
    PLATFORM_COMPONENT(LanguageController);

    void ChangeLanguage(LanguageBroker* LanguageBrokerRef);

    // What bindings call by the name "ChangeLanguage": the broker itself, or an object whose
    // broker is on it or above it (a list in a shared template names its own screen, since it
    // cannot name the scene's broker). Failing both, the scene's one broker.
    void ChangeLanguageFrom(platform::Value LanguageBrokerRef);
};
