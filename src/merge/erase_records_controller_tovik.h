#pragma once

#include "platform/core/reflection.h"

class MainControllerTovik;

// Erasing every record cannot be undone, so the settings screen's erase button only asks; the
// shell erases when the player answers yes.
class EraseRecordsControllerTovik : public platform::Component {
    PLATFORM_COMPONENT(EraseRecordsControllerTovik);

    MainControllerTovik* MainController = nullptr;
    platform::Object* Dialog = nullptr;  // the question with its yes and no buttons

    void Ask();
    void Answer(bool erase);

    // A question left open when the settings close would greet the player at the next opening.
    void OnDisable() override;
};
