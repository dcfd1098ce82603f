#pragma once

#include <string>

#include "platform/core/reflection.h"

// Sets a settings control from the preference store when it starts: a toggle from a yes/no key,
// the language list from "LangCode".
class DefaultStateController : public platform::Component {
    PLATFORM_COMPONENT(DefaultStateController);

    std::string DataId;
    bool DefaultValue = false;
    int DefaultIntValue = 0;

    void Start() override;
};
