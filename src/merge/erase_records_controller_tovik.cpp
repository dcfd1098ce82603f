/*
 * Puts a yes or no question between the erase button and MainControllerTovik::ResetStats: Ask
 * shows the dialog, Answer hides it for either reply and passes on only a yes.
 */
#include "merge/erase_records_controller_tovik.h"

#include "merge/main_controller_tovik.h"
#include "platform/core/object.h"

void EraseRecordsControllerTovik::Describe(platform::ClassBuilder<EraseRecordsControllerTovik>& c) {
    c.Field("MainController", &EraseRecordsControllerTovik::MainController);
    c.Field("Dialog", &EraseRecordsControllerTovik::Dialog);
    c.Operation("Ask", &EraseRecordsControllerTovik::Ask);
    c.Operation("Answer", &EraseRecordsControllerTovik::Answer);
}

void EraseRecordsControllerTovik::Ask() {
    if (Dialog != nullptr) {
        Dialog->SetActive(true);
    }
}

void EraseRecordsControllerTovik::Answer(bool erase) {
    if (Dialog != nullptr) {
        Dialog->SetActive(false);
    }
    // A no, or a controller left unset, just closes the question and leaves the records as they
    // were.
    if (erase && MainController != nullptr) {
        MainController->ResetStats();
    }
}

void EraseRecordsControllerTovik::OnDisable() {
    if (Dialog != nullptr) {
        Dialog->SetActive(false);
    }
}
