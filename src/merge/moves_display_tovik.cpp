/*
 * Polls the game's move count on every update and touches the text only when the count differs
 * from the last one written.
 */
#include "merge/moves_display_tovik.h"

#include <string>

#include "merge/game_controller_tovik.h"
#include "platform/ui/text.h"

void MovesDisplayTovik::Describe(platform::ClassBuilder<MovesDisplayTovik>& c) {
    c.Field("Game", &MovesDisplayTovik::Game);
    c.Field("Display", &MovesDisplayTovik::Display);
}

void MovesDisplayTovik::OnEnable() {
    // Forgets the last count, so even a game at 0 moves is written at once.
    shown_ = -1;
    Update();
}

void MovesDisplayTovik::Update() {
    if (Game == nullptr || Display == nullptr || Game->moves == shown_) {
        return;
    }
    shown_ = Game->moves;
    Display->SetText(std::to_string(shown_));
}
