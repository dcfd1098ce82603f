/*
 * Drives the XP panel: Init sets off the bar and the counter together, while SetLevel and
 * SetPortrait just write what they are given, so the level rule stays outside this class. All
 * three are registered as operations and can be called by name.
 */
#include "progression/xp_loader_controller.h"

#include "platform/core/log.h"
#include "progression/animated_slider_controller.h"
#include "progression/animated_text_controller.h"

void XPLoaderController::Describe(platform::ClassBuilder<XPLoaderController>& c) {
    c.Field("XPCounter", &XPLoaderController::XPCounter);
    c.Field("XPSlider", &XPLoaderController::XPSlider);
    c.Field("LevelText", &XPLoaderController::LevelText);
    c.Field("MasteryPortrait", &XPLoaderController::MasteryPortrait);
    c.Operation("Init", &XPLoaderController::Init);
    c.Operation("SetLevel", &XPLoaderController::SetLevel);
    c.Operation("SetPortrait", &XPLoaderController::SetPortrait);
}

void XPLoaderController::Init(int currentXP, int earnedXP) {
    // Both parts are checked before either is started, so a half-wired panel logs an error and
    // shows no partial animation.
    if (XPCounter == nullptr || XPSlider == nullptr) {
        platform::log::Error("XPLoaderController on \"" + object().Path() +
                             "\" needs its XPCounter and XPSlider");
        return;
    }
    // The bar works in totals, the counter in this game's gain: with 100 stored and 30 earned, the
    // bar goes from 100 to 130 and the counter from 0 to 30.
    XPSlider->Init(currentXP, currentXP + earnedXP);
    XPCounter->SetCurrentValue(0);
    XPCounter->SetTargetValue(earnedXP, "asc");
}

void XPLoaderController::SetLevel(int level) {
    if (LevelText != nullptr) {
        LevelText->SetText(std::to_string(level));
    }
}

void XPLoaderController::SetPortrait(const platform::Picture* portrait) {
    if (MasteryPortrait != nullptr) {
        MasteryPortrait->SetPicture(portrait);
    }
}
