#pragma once

#include "platform/ui/button.h"

// A card's pressable body. Its state colours tint every graphic of the body (face, frame, glyph)
// rather than one target, so a card taken out of play darkens as a whole.
class CardButton : public platform::Button {
    PLATFORM_COMPONENT(CardButton);

    // Public so the card's own code and tests can drive a state change directly.
    void DoStateTransition(platform::SelectionState state, bool instant) override;
};
