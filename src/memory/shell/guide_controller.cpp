/*
 * Shows one guide page at a time and keeps the matching tab button highlighted. ActiveScreen and
 * ActiveButton are replaced or cleared together, since closing a page needs both: one to hide, one
 * to repaint. A toggle ends in either CloseAllScreens or OpenScreen, and OpenScreen itself closes
 * the old page first.
 */
#include "memory/shell/guide_controller.h"

#include <string>

#include "platform/core/log.h"
#include "platform/core/object.h"
#include "platform/core/runtime.h"
#include "platform/ui/image.h"
#include "platform/ui/ui_system.h"
#include "shared/show.h"

namespace {

// The control the player pressed last: the interface's selected control, if any.
platform::Object* PressedControl(platform::Runtime& runtime) {
    // This relies on the press having selected the control before the page is opened. If a page is
    // opened some other way, the result is whatever is still selected, or null.
    platform::UiSystem* ui = platform::UiSystem::Of(runtime);
    if (ui == nullptr || ui->selected() == nullptr) {
        return nullptr;
    }
    return &ui->selected()->object();
}

}  // namespace

void GuideController::SpriteStates::Describe(platform::RecordBuilder<SpriteStates>& r) {
    r.Field("ActiveSprite", &SpriteStates::ActiveSprite);
    r.Field("InactiveSprite", &SpriteStates::InactiveSprite);
}

void GuideController::Describe(platform::ClassBuilder<GuideController>& c) {
    c.Field("EasyMode", &GuideController::EasyMode);
    c.Field("NormalMode", &GuideController::NormalMode);
    c.Field("HardMode", &GuideController::HardMode);
    c.Field("Sprites", &GuideController::Sprites);
    c.Field("ActiveScreen", &GuideController::ActiveScreen);
    c.Field("ActiveButton", &GuideController::ActiveButton);
    c.Operation("ToggleScreen", &GuideController::ToggleScreen);
    c.Operation("OpenScreen", &GuideController::OpenScreen);
    c.Operation("CloseAllScreens", &GuideController::CloseAllScreens);
}

void GuideController::ToggleScreen(platform::Object* Screen) {
    // The null test keeps a null Screen from matching an empty record; it goes on to OpenScreen,
    // which logs it.
    if (ActiveScreen != nullptr && ActiveScreen == Screen) {
        CloseAllScreens();
        return;
    }
    OpenScreen(Screen);
}

void GuideController::OpenScreen(platform::Object* Screen) {
    if (Screen == nullptr) {
        platform::log::Warning("the guide on " + object().Path() + " was asked to open no page");
        return;
    }
    if (ActiveScreen == nullptr || ActiveScreen == Screen) {
        return;
    }
    // Closing comes first because it works on the old records. Done after the assignments below,
    // it would hide the new page and repaint the new button.
    CloseAllScreens();
    Screen->SetActive(true);
    ActiveScreen = Screen;
    ActiveButton = PressedControl(runtime());
    Show::Picture(ActiveButton, Sprites.ActiveSprite);
}

void GuideController::CloseAllScreens() {
    // A recorded page that is already hidden is left alone, and both records keep their values.
    if (ActiveScreen == nullptr || !ActiveScreen->activeSelf()) {
        return;
    }
    ActiveScreen->SetActive(false);
    ActiveScreen = nullptr;
    Show::Picture(ActiveButton, Sprites.InactiveSprite);
    ActiveButton = nullptr;
}
