#pragma once

#include "platform/core/reflection.h"

// The answer of the quit dialog that a game's title screen opens on the back key: leave the app.
// The dialog itself (showing, hiding, which button the keys press) is the toolkit's Dialog and
// BackKey on the same object.
class QuitDialog : public platform::Component {
    PLATFORM_COMPONENT(QuitDialog);

    void Quit();
};
