#pragma once

#include <string>

#include "platform/core/object.h"
#include "platform/core/reflection.h"

namespace platform {
class Text;
}

// The first-start gate: asks for an age and both consents once, then lets every later start pass
// straight through to the next scene.
class AgeMechanismController : public platform::Component {
    PLATFORM_COMPONENT(AgeMechanismController);

    platform::Object* ConfirmBtn = nullptr;
    platform::Object* LegalForm = nullptr;
    platform::Object* Splash = nullptr;
    platform::Text* AgeText = nullptr;
    std::string nextScene;
    int confirmedOver13 = 0;
    int agreedTOS = -1;
    int agreedPP = -1;
    int PlayerAge = -1;
    platform::Object* underageMessage = nullptr;
    // The row of the personalised-advertising choice: it carries the toggle itself, so hiding it
    // hides the label with the box.
    platform::Object* checkboxPA = nullptr;

    void Start() override;
    void Update() override;

    void ToggleTCheckbox(std::string type);
    void onSliderValueChanged(float value);
    void EvaluateAnswer();
    void QuitGame();
};
