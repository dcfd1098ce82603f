#pragma once

#include <string>

#include "platform/core/reflection.h"

namespace platform {
class Text;
}
class AgeMechanismController;
class LanguageBroker;

// Says under the gate's Continue what the player still has to do before it can be pressed (an
// age, the terms, the privacy policy), in the interface's language, and nothing once all is done.
// Locked, a plain grey look laid over the button, shows for as long as something is missing, so
// the button reads as not pressable at a glance and not only by a paler tint.
class ContinueHint : public platform::Component {
    PLATFORM_COMPONENT(ContinueHint);

    AgeMechanismController* Gate = nullptr;
    platform::Text* Hint = nullptr;
    LanguageBroker* Words = nullptr;
    platform::Object* Locked = nullptr;

    // The key of the text shown now ("" when nothing is missing).
    std::string MissingKey();

    void Update() override;

  private:
    const char* Missing() const;

    const char* shownKey_ = nullptr;  // nothing shown yet
};
