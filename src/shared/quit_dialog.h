#pragma once

#include "platform/core/reflection.h"

// The question a game's title screen asks when the player presses the back key there: leave the
// app, or stay. It sits on the dialog's own object, which it shows and hides.
class QuitDialog : public platform::Component {
    PLATFORM_COMPONENT(QuitDialog);

    void Open();
    void Stay();
    void Quit();
};
