#pragma once

#include <string>
#include <vector>

#include "platform/anim/motion.h"
#include "platform/anim/motion_run.h"
#include "platform/core/component.h"
#include "platform/core/random.h"
#include "platform/core/reflection.h"
#include "platform/render/picture.h"

class LevelController;

// The root of a level layout: owns the level's play. Children of the root are the boards, played
// one after another; their children are rows, and the rows' children are card slots. It deals the
// pictures, judges pairs, and reports every flip and the level's end up to the level flow.
class CardBoardController : public platform::Component {
    PLATFORM_COMPONENT(CardBoardController);

    struct Level {
        int moves = 0;
        float hardTime = 0;
        // Pairs still hidden on each board; the layout copy owns it, so the template stays whole.
        std::vector<int> pairsPerBoard;
        static void Describe(platform::RecordBuilder<Level>& r);
    };

    std::vector<const platform::Picture*> SpritePool;
    Level LevelData;
    ::LevelController* LevelController = nullptr;
    platform::Object* activeCardA = nullptr;
    platform::Object* activeCardB = nullptr;
    int boardInPlay = 0;
    int currentLevel = 0;
    bool paused = false;
    platform::Random random;
    int matchedPairs = 0;
    std::string CurrentMode;
    // How a cleared board leaves: played while the next board waits to open, or before the
    // level's end is reported; the timing of play stays the same with or without it.
    const platform::Motion* ClearedMotion = nullptr;

    void InitLevel(int requestedLevel, std::string Mode);
    void RequestFlip(platform::Object* card);
    void AdvanceBoard();
    void Advance();
    int GetLevelMoves(int requestedLevel);
    float GetLevelTime(int requestedLevel);
    int GetRandom(int min, int max);

    platform::Sequence EvaluateCard(platform::Object* card);
    platform::Sequence MatchFound();

    void Awake() override;
    void OnDisable() override;

  private:
    std::vector<const platform::Picture*> SelectedCards(int pairs);
    void ShuffleStable(std::vector<const platform::Picture*>& pictures);
    // The cards of a board in dealing order: row by row, slot by slot, only slots tagged GameCard.
    std::vector<class CardController*> CardsOf(int board) const;
    void OpenBoardForTaps(int board);

    int wrongGuesses_ = 0;  // pairs turned that did not match, this level
    platform::MotionRun leaving_;
};
