#pragma once

#include "platform/core/object.h"
#include "platform/core/reflection.h"

namespace platform {

class Button;

// A question laid over a screen, answered with one of two buttons. The dialog's object is the
// whole overlay: Open shows it, Close hides it. What an answer does is the buttons' own OnClick
// bindings (an answer that is not a cancel usually ends with the dialog's Close too).
//
// DefaultButton is the answer the question is asked for, drawn as the prominent one; CancelButton
// leaves everything as it was. Keys that answer a dialog press these two through PressDefault and
// PressCancel. A dialog whose screen closes under it closes too, so an unanswered question never
// greets the player when the screen opens again.
class Dialog : public Component {
    PLATFORM_COMPONENT(Dialog);

    Button* DefaultButton = nullptr;
    Button* CancelButton = nullptr;

    void Open();
    void Close();
    // Shown in the hierarchy: waiting for an answer.
    bool IsOpen();
    // Clicks the button as a tap would; nothing when the dialog is not open.
    void PressDefault();
    void PressCancel();

    void OnDisable() override;
};

}  // namespace platform
