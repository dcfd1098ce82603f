#pragma once

#include "platform/core/reflection.h"

namespace platform {
class Text;
}
class GameControllerTovik;

// Shows the move count of the game on the play screen. The controller keeps the count but has no
// display of its own for it, so this follows the count and writes it when it changes.
class MovesDisplayTovik : public platform::Component {
    PLATFORM_COMPONENT(MovesDisplayTovik);

    GameControllerTovik* Game = nullptr;
    platform::Text* Display = nullptr;

    void OnEnable() override;
    void Update() override;

  private:
    int shown_ = -1;
};
