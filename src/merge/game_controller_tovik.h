#pragma once

#include <string>
#include <vector>

#include "platform/audio/sound_clip.h"
#include "platform/core/assets.h"
#include "platform/core/event.h"
#include "platform/core/reflection.h"

namespace platform {
class Text;
}
class CellTovik;

// Runs one merge game on the 4 x 4 grid: starts it with two tiles, accepts or refuses move
// attempts, raises the slide broadcast that the cells carry out, places the tile after a move,
// keeps score and moves, and hands the result to the end screen when no cell can move.
class GameControllerTovik : public platform::Component {
    PLATFORM_COMPONENT(GameControllerTovik);

    // --- Shared by every cell and tile during a move -----------------------------------------
    static GameControllerTovik* instance;
    // Edge cells that have slid their line in this move; above 0 it locks out the next move.
    static int ticker;
    static bool objectsMoved;
    // Tiles of this move still gliding; may drop below 0 (a new tile counts itself off once).
    static int movingObjects;
    static platform::Event<const std::string&> Slide;

    // --- Configuration ------------------------------------------------------------------------
    platform::Object* EndGameScreen = nullptr;
    platform::Text* ScoreDisplay = nullptr;
    const platform::Template* FillPrefab = nullptr;
    const platform::SoundClip* PhaserAudio = nullptr;
    std::vector<CellTovik*> AllCells;

    // --- State --------------------------------------------------------------------------------
    int score = 0;
    int moves = 0;
    int isGameOver = 0;  // the stuck count of the current move attempt
    bool isGamePaused = false;
    int phasersLeft = 0;

    void AttemptMoveUp() { AttemptMove("w"); }
    void AttemptMoveRight() { AttemptMove("d"); }
    void AttemptMoveDown() { AttemptMove("s"); }
    void AttemptMoveLeft() { AttemptMove("a"); }

    // "empty", "full" or "populated".
    std::string CheckBoard();
    void SpawnFill();
    void StartSpawnFill();
    void ReportScore(int value);
    void ReportMoves(int value);
    // Always back to 0: the argument only satisfies controls that pass a number.
    void SetScore(int value);
    void ClearBoard();
    void StartGame();
    void GameOverCheck();
    void EndGame();
    void SetPause(bool value);

    // --- Phaser side --------------------------------------------------------------------------
    void HandleTappedCell(platform::Object* TappedCell);
    void UsePhaser(platform::Object* TappedCell);
    void StartPhasing(int value);
    void EndPhasing();

    void OnEnable() override;
    void Update() override;
    void OnDestroy() override;
    ~GameControllerTovik() override;

    // Back to a free move lock; a game opened after one that closed mid-move starts with this.
    static void ResetMoveState();

  private:
    // The tile after a move, on a free cell, by the spawn probabilities.
    void PlaceNewTile();
    void AttemptMove(const std::string& key);
    // An empty cell drawn uniformly among all cells; null on a full board.
    CellTovik* PickEmptyCell();
    CellTovik* PlaceTile(CellTovik& cell);
    void ShowScore();

    int phasersSpent_ = 0;     // this game's
    int scoreBeforeMove_ = 0;  // the score when the move under way began
};
