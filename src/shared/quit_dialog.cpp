/*
 * Exposes Quit as a bindable operation that asks the platform to end the application.
 */
#include "shared/quit_dialog.h"

#include "platform/services/app_services.h"

void QuitDialog::Describe(platform::ClassBuilder<QuitDialog>& c) {
    c.Operation("Quit", &QuitDialog::Quit);
}

void QuitDialog::Quit() {
    platform::QuitApplication(runtime());
}
