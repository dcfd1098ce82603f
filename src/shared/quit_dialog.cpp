#include "shared/quit_dialog.h"

#include "platform/core/object.h"
#include "platform/services/app_services.h"

void QuitDialog::Describe(platform::ClassBuilder<QuitDialog>& c) {
    c.Operation("Open", &QuitDialog::Open);
    c.Operation("Stay", &QuitDialog::Stay);
    c.Operation("Quit", &QuitDialog::Quit);
}

void QuitDialog::Open() {
    object().SetActive(true);
}

void QuitDialog::Stay() {
    object().SetActive(false);
}

void QuitDialog::Quit() {
    platform::QuitApplication(runtime());
}
