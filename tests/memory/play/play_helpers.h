#pragma once

// Moves of a player for the play tests: start a game, find the cards of a board, press them.

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "memory/memory_world.h"
#include "memory/play/card_button.h"
#include "memory/play/card_controller.h"
#include "memory/shell/end_game_controller.h"

namespace memorytest {

inline platform::Object& LevelScreen(MemoryWorld& world) {
    return world.Find("Shell/Screens/Level");
}

// What the shell does: the mode, then level 1; then the frames in which the cards start.
inline void StartGame(MemoryWorld& world, const std::string& mode) {
    world.Find("Shell/Screens/EndGame").SetActive(false);
    LevelScreen(world).SetActive(true);
    LevelScreen(world).SendMessage("SetMode", mode);
    world.Find("Shell/Screens/EndGame").GetComponent<EndGameController>()->SetCurrentMode(mode);
    LevelScreen(world).SendMessage("InitLevel", 1);
    world.Frames(2);
}

inline std::vector<CardController*> CardsOfBoard(MemoryWorld& world, int board) {
    std::vector<CardController*> cards;
    platform::Object& container = world.Find("Shell/Screens/Level/Container");
    // The layout placed last is the one in play; an old one waits for the end of its frame.
    platform::Object* layout = container.child(container.childCount() - 1);
    platform::Object* row = layout->child(static_cast<size_t>(board))->child(0);
    for (size_t i = 0; i < row->childCount(); ++i) {
        if (auto* card = row->child(i)->GetComponent<CardController>()) {
            cards.push_back(card);
        }
    }
    return cards;
}

inline bool Pressable(CardController& card) {
    auto* button = card.CardBody->GetComponent<CardButton>();
    return card.CardBody->activeInHierarchy() && button->IsInteractable();
}

// A tap on the card's body, as the toolkit delivers it.
inline void Press(CardController& card) {
    card.CardBody->GetComponent<CardButton>()->Press();
}

// The cards of a board grouped into their pairs, by the name of the picture they show.
inline std::vector<std::pair<CardController*, CardController*>> PairsOfBoard(MemoryWorld& world,
                                                                             int board) {
    std::map<std::string, std::vector<CardController*>> byFace;
    for (CardController* card : CardsOfBoard(world, board)) {
        byFace[card->GetCharacter()->name()].push_back(card);
    }
    std::vector<std::pair<CardController*, CardController*>> pairs;
    for (auto& [face, cards] : byFace) {
        pairs.emplace_back(cards.at(0), cards.at(1));
    }
    return pairs;
}

// Turns one pair and waits until the board has accepted it.
inline void PlayPair(MemoryWorld& world, std::pair<CardController*, CardController*> pair) {
    Press(*pair.first);
    world.Frames(1);
    Press(*pair.second);
    world.Seconds(0.55);
}

// Clears every board of the level in play, then waits for the level's end to be reported.
inline void ClearLevel(MemoryWorld& world, int boards) {
    for (int b = 0; b < boards; ++b) {
        for (auto& pair : PairsOfBoard(world, b)) {
            PlayPair(world, pair);
        }
        world.Seconds(0.3);
    }
    world.Seconds(0.5);
    world.Frames(2);
}

}  // namespace memorytest
