/*
 * Shows and hides a dialog through its object's active flag, and passes key answers on to its
 * buttons while it is shown.
 */
#include "platform/ui/dialog.h"

#include "platform/ui/button.h"

namespace platform {

void Dialog::Describe(ClassBuilder<Dialog>& c) {
    c.Field("DefaultButton", &Dialog::DefaultButton);
    c.Field("CancelButton", &Dialog::CancelButton);
    c.Operation("Open", &Dialog::Open);
    c.Operation("Close", &Dialog::Close);
    c.Operation("IsOpen", &Dialog::IsOpen);
    c.Operation("PressDefault", &Dialog::PressDefault);
    c.Operation("PressCancel", &Dialog::PressCancel);
}

void Dialog::Open() {
    object().SetActive(true);
}

void Dialog::Close() {
    object().SetActive(false);
}

bool Dialog::IsOpen() {
    return object().activeInHierarchy();
}

void Dialog::PressDefault() {
    if (IsOpen() && DefaultButton != nullptr) {
        DefaultButton->Press();
    }
}

void Dialog::PressCancel() {
    if (IsOpen() && CancelButton != nullptr) {
        CancelButton->Press();
    }
}

void Dialog::OnDisable() {
    // When a parent is switched off, this object's own flag is still on. Clearing it keeps the
    // dialog hidden once the parent returns.
    Close();
}

}  // namespace platform
