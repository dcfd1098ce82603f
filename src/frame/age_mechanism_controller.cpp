/*
 * Start loads the stored answers and either leaves for the next scene at once or shows the form.
 * While the form is up, the slider and the two boxes write to PlayerAge, agreedTOS and agreedPP,
 * and Update unlocks the confirm button from them on each frame. EvaluateAnswer stores the three
 * values and moves on, so the next start can pass through. The advertising choice takes another
 * path: the slider hands it to the SettingsBroker on the same object.
 */
#include "frame/age_mechanism_controller.h"

#include "platform/core/log.h"
#include "platform/core/preferences.h"
#include "platform/core/runtime.h"
#include "platform/input/input_system.h"
#include "platform/loading/scene_loader.h"
#include "platform/services/app_services.h"
#include "platform/ui/button.h"
#include "platform/ui/text.h"
#include "platform/ui/toggle.h"
#include "platform/ui/ui_system.h"
#include "shared/settings_broker.h"

void AgeMechanismController::Describe(platform::ClassBuilder<AgeMechanismController>& c) {
    c.Field("ConfirmBtn", &AgeMechanismController::ConfirmBtn);
    c.Field("LegalForm", &AgeMechanismController::LegalForm);
    c.Field("Splash", &AgeMechanismController::Splash);
    c.Field("AgeText", &AgeMechanismController::AgeText);
    c.Field("nextScene", &AgeMechanismController::nextScene);
    c.Field("confirmedOver13", &AgeMechanismController::confirmedOver13);
    c.Field("agreedTOS", &AgeMechanismController::agreedTOS);
    c.Field("agreedPP", &AgeMechanismController::agreedPP);
    c.Field("PlayerAge", &AgeMechanismController::PlayerAge);
    c.Field("underageMessage", &AgeMechanismController::underageMessage);
    c.Field("checkboxPA", &AgeMechanismController::checkboxPA);
    c.Operation("ToggleTCheckbox", &AgeMechanismController::ToggleTCheckbox);
    c.Operation("onSliderValueChanged", &AgeMechanismController::onSliderValueChanged);
    c.Operation("EvaluateAnswer", &AgeMechanismController::EvaluateAnswer);
    c.Operation("QuitGame", &AgeMechanismController::QuitGame);
}

void AgeMechanismController::Start() {
    agreedTOS = -1;
    agreedPP = -1;
    PlayerAge = -1;
    platform::Preferences& prefs = runtime().prefs();
    if (prefs.HasKey("AgreedTOS")) {
        agreedTOS = prefs.GetInt("AgreedTOS");
    }
    if (prefs.HasKey("AgreedPP")) {
        agreedPP = prefs.GetInt("AgreedPP");
    }
    if (prefs.HasKey("PlayerAge")) {
        PlayerAge = prefs.GetInt("PlayerAge");
    }
    // Here -1 means not answered yet. The advertising key only has to exist, because a stored
    // refusal is as complete an answer as consent, whereas a stored 0 for the terms or the privacy
    // policy brings the form back.
    if (PlayerAge != -1 && agreedTOS == 1 && agreedPP == 1 && prefs.HasKey("UsePersonalizedAds")) {
        platform::SceneLoaderOf(runtime()).SwitchTo(nextScene);
        return;
    }
    if (checkboxPA != nullptr && checkboxPA->GetComponent<platform::Toggle>() == nullptr) {
        // The box could not follow the age: it would show a choice other than the stored one.
        platform::log::Error("the gate's advertising box " + checkboxPA->Path() +
                             " has no toggle of its own");
    }
    if (LegalForm != nullptr) {
        LegalForm->SetActive(true);
    }
    if (Splash != nullptr) {
        Splash->SetActive(false);
    }
}

void AgeMechanismController::Update() {
    platform::InputSystem* input = platform::InputSystem::Of(runtime());
    if (input != nullptr && input->GetKeyDown(platform::Key::Escape)) {
        QuitGame();
    }
    if (ConfirmBtn != nullptr) {
        if (auto* button = ConfirmBtn->GetComponent<platform::Button>()) {
            // The label decides, not PlayerAge: as long as it shows the dash, no age counts as
            // chosen, even if one was loaded from the preferences. Without a label the button
            // stays locked.
            const bool ageChosen = AgeText != nullptr && AgeText->GetText() != "-";
            button->SetInteractable(ageChosen && agreedTOS == 1 && agreedPP == 1);
        }
    }
}

// The box is not passed in but taken from the interface's current selection, so the clicked box
// must be the selected one. Its child 0 is the empty look and child 1 the ticked look, and whether
// child 0 is active serves as the box's state. A type other than "tos" or "pp" still flips the
// look but records no answer.
void AgeMechanismController::ToggleTCheckbox(std::string type) {
    platform::UiSystem* ui = platform::UiSystem::Of(runtime());
    platform::Selectable* selected = ui != nullptr ? ui->selected() : nullptr;
    if (selected == nullptr) {
        return;
    }
    platform::Object& box = selected->object();
    platform::Object* empty = box.child(0);
    platform::Object* ticked = box.child(1);
    if (empty == nullptr || ticked == nullptr) {
        return;
    }
    int answer;
    if (empty->activeSelf()) {
        empty->SetActive(false);
        ticked->SetActive(true);
        answer = 1;
    } else {
        empty->SetActive(true);
        ticked->SetActive(false);
        answer = 0;
    }
    if (type == "tos") {
        agreedTOS = answer;
    } else if (type == "pp") {
        agreedPP = answer;
    }
}

// Acts on the advertising choice only when the age crosses 18, so a choice the player made by hand
// survives further sliding. From -1, a value of 17.9 becomes 17 and takes the minor's branch;
// moving on to 25 takes the adult's; going from 25 to 30 takes neither and only the label and
// PlayerAge change.
void AgeMechanismController::onSliderValueChanged(float value) {
    const int age = static_cast<int>(value);  // toward zero
    const int previous = PlayerAge;
    auto* settings = object().GetComponent<SettingsBroker>();
    auto* toggle = checkboxPA != nullptr ? checkboxPA->GetComponent<platform::Toggle>() : nullptr;
    if (age >= 18 && previous <= 17) {
        if (underageMessage != nullptr)
            underageMessage->SetActive(false);
        if (checkboxPA != nullptr)
            checkboxPA->SetActive(true);
        if (settings != nullptr)
            settings->SetAdPersonalization(true);
        if (toggle != nullptr)
            toggle->SetIsOn(true);
    } else if (age < 18 && (previous == -1 || previous > 17)) {
        if (underageMessage != nullptr)
            underageMessage->SetActive(true);
        if (checkboxPA != nullptr)
            checkboxPA->SetActive(false);
        if (settings != nullptr)
            settings->SetAdPersonalization(false);
        if (toggle != nullptr)
            toggle->SetIsOn(false);
    }
    if (AgeText != nullptr) {
        AgeText->SetText(std::to_string(age));
    }
    PlayerAge = age;
}

// Checks nothing itself: a call made while a question is still open stores its -1 or 0, and the
// next start then shows the form again.
void AgeMechanismController::EvaluateAnswer() {
    platform::Preferences& prefs = runtime().prefs();
    prefs.SetInt("PlayerAge", PlayerAge);
    prefs.SetInt("AgreedTOS", agreedTOS);
    prefs.SetInt("AgreedPP", agreedPP);
    platform::SceneLoaderOf(runtime()).SwitchTo(nextScene);
}

void AgeMechanismController::QuitGame() {
    platform::QuitApplication(runtime());
}
