#include "merge/game_controller_tovik.h"

#include <algorithm>

#include "merge/cell_tovik.h"
#include "merge/end_game_controller_tovik.h"
#include "merge/fill_tovik.h"
#include "merge/phaser_controller_tovik.h"
#include "platform/core/log.h"
#include "platform/core/runtime.h"
#include "platform/input/input_system.h"
#include "platform/ui/text.h"
#include "shared/play_events.h"
#include "shared/play_sound.h"

GameControllerTovik* GameControllerTovik::instance = nullptr;
int GameControllerTovik::ticker = 0;
bool GameControllerTovik::objectsMoved = false;
int GameControllerTovik::movingObjects = 0;
platform::Event<const std::string&> GameControllerTovik::Slide;

namespace {

// On this 4 x 4 grid every cell of a move attempt that finds itself stuck ends the game.
constexpr int kCellsOnGrid = 16;
constexpr float kNoTileBelow = 0.2f;
constexpr float kSmallTileBelow = 0.8f;

}  // namespace

void GameControllerTovik::Describe(platform::ClassBuilder<GameControllerTovik>& c) {
    c.Field("EndGameScreen", &GameControllerTovik::EndGameScreen);
    c.Field("ScoreDisplay", &GameControllerTovik::ScoreDisplay);
    c.Field("FillPrefab", &GameControllerTovik::FillPrefab);
    c.Field("PhaserAudio", &GameControllerTovik::PhaserAudio);
    c.Field("AllCells", &GameControllerTovik::AllCells);
    c.Field("score", &GameControllerTovik::score);
    c.Field("moves", &GameControllerTovik::moves);
    c.Field("isGameOver", &GameControllerTovik::isGameOver);
    c.Field("isGamePaused", &GameControllerTovik::isGamePaused);
    c.Field("phasersLeft", &GameControllerTovik::phasersLeft);
    c.Operation("AttemptMoveUp", &GameControllerTovik::AttemptMoveUp);
    c.Operation("AttemptMoveRight", &GameControllerTovik::AttemptMoveRight);
    c.Operation("AttemptMoveDown", &GameControllerTovik::AttemptMoveDown);
    c.Operation("AttemptMoveLeft", &GameControllerTovik::AttemptMoveLeft);
    c.Operation("CheckBoard", &GameControllerTovik::CheckBoard);
    c.Operation("SpawnFill", &GameControllerTovik::SpawnFill);
    c.Operation("StartSpawnFill", &GameControllerTovik::StartSpawnFill);
    c.Operation("ReportScore", &GameControllerTovik::ReportScore);
    c.Operation("ReportMoves", &GameControllerTovik::ReportMoves);
    c.Operation("SetScore", &GameControllerTovik::SetScore);
    c.Operation("ClearBoard", &GameControllerTovik::ClearBoard);
    c.Operation("StartGame", &GameControllerTovik::StartGame);
    c.Operation("GameOverCheck", &GameControllerTovik::GameOverCheck);
    c.Operation("EndGame", &GameControllerTovik::EndGame);
    c.Operation("SetPause", &GameControllerTovik::SetPause);
    c.Operation("HandleTappedCell", &GameControllerTovik::HandleTappedCell);
    c.Operation("UsePhaser", &GameControllerTovik::UsePhaser);
    c.Operation("StartPhasing", &GameControllerTovik::StartPhasing);
    c.Operation("EndPhasing", &GameControllerTovik::EndPhasing);
}

void GameControllerTovik::ResetMoveState() {
    ticker = 0;
    objectsMoved = false;
    movingObjects = 0;
}

void GameControllerTovik::OnEnable() {
    // One marked for destruction this frame is no longer a live one.
    if (instance == nullptr || instance->object().destroyed()) {
        instance = this;
    }
    // Closing the play screen mid-move stops the settle check for good, and the stuck test can
    // end a game before the last edge cell has slid: either way the lock would stay shut. The
    // tiles of that move are cleared below, so nothing is left that could release it.
    if (instance == this) {
        ResetMoveState();
    }
    StartGame();
}

void GameControllerTovik::OnDestroy() {
    // A destroyed controller is no longer a live one: the next enabled one takes over.
    if (instance == this) {
        instance = nullptr;
    }
}

// A runtime torn down with its scene does not destroy objects one by one; the registration must
// not outlive the controller all the same.
GameControllerTovik::~GameControllerTovik() {
    if (instance == this) {
        instance = nullptr;
    }
}

void GameControllerTovik::Update() {
    const platform::InputSystem* input = platform::InputSystem::Of(runtime());
    if (input == nullptr) {
        return;
    }
    // Several keys in one frame are several attempts; the lock refuses those after a real move.
    if (input->GetKeyDown(platform::Key::W)) {
        AttemptMoveUp();
    }
    if (input->GetKeyDown(platform::Key::D)) {
        AttemptMoveRight();
    }
    if (input->GetKeyDown(platform::Key::S)) {
        AttemptMoveDown();
    }
    if (input->GetKeyDown(platform::Key::A)) {
        AttemptMoveLeft();
    }
}

void GameControllerTovik::AttemptMove(const std::string& key) {
    if (ticker != 0 || isGamePaused) {
        return;
    }
    if (CheckBoard() == "empty") {
        SpawnFill();
        return;
    }
    objectsMoved = false;
    movingObjects = 0;
    moves += 1;
    isGameOver = 0;
    scoreBeforeMove_ = score;
    Slide.Broadcast(key);
}

std::string GameControllerTovik::CheckBoard() {
    int held = 0;
    for (CellTovik* cell : AllCells) {
        held += cell != nullptr && cell->fill != nullptr;
    }
    if (held == 0) {
        return "empty";
    }
    return held == kCellsOnGrid ? "full" : "populated";
}

CellTovik* GameControllerTovik::PickEmptyCell() {
    if (CheckBoard() == "full") {
        return nullptr;
    }
    // The draw below only ends when some cell is free; a grid configured with fewer than 16
    // cells can be full without the board reading "full".
    const bool anyFree = std::any_of(AllCells.begin(), AllCells.end(), [](const CellTovik* cell) {
        return cell != nullptr && cell->fill == nullptr;
    });
    if (!anyFree) {
        return nullptr;
    }
    platform::Random& random = runtime().random();
    const int count = static_cast<int>(AllCells.size());
    for (;;) {
        CellTovik* cell = AllCells[static_cast<size_t>(random.Below(count))];
        if (cell != nullptr && cell->fill == nullptr) {
            return cell;
        }
    }
}

CellTovik* GameControllerTovik::PlaceTile(CellTovik& cell) {
    if (FillPrefab == nullptr) {
        platform::log::Error("GameControllerTovik: no FillPrefab to place a tile from");
        return nullptr;
    }
    platform::Object* copy = runtime().Instantiate(FillPrefab->root(), &cell.object());
    cell.fill = copy->GetComponent<FillTovik>();
    return &cell;
}

void GameControllerTovik::SpawnFill() {
    PlaceNewTile();
    // Every tile of the move has come to rest and the new one is placed: what the score rose by,
    // merges and new tile together, is the move's gain, as the score on the screen shows it.
    if (score > scoreBeforeMove_) {
        ReportPlay(runtime(), PlayEvent::kMoveGain, score - scoreBeforeMove_);
    }
    scoreBeforeMove_ = score;
}

void GameControllerTovik::PlaceNewTile() {
    CellTovik* cell = PickEmptyCell();
    if (cell == nullptr) {
        return;
    }
    const float chance = runtime().random().Value01();
    if (chance < kNoTileBelow) {
        return;
    }
    if (PlaceTile(*cell) == nullptr || cell->fill == nullptr) {
        return;
    }
    if (chance < kSmallTileBelow) {
        cell->fill->FillValueUpdate(0);
        ReportScore(2);
    } else {
        cell->fill->FillValueUpdate(1);
        ReportScore(4);
    }
}

void GameControllerTovik::StartSpawnFill() {
    CellTovik* cell = PickEmptyCell();
    if (cell == nullptr || PlaceTile(*cell) == nullptr || cell->fill == nullptr) {
        return;
    }
    cell->fill->FillValueUpdate(0);
}

void GameControllerTovik::ReportScore(int value) {
    score += value;
    ShowScore();
}

void GameControllerTovik::ReportMoves(int value) {
    moves += value;
}

void GameControllerTovik::SetScore(int /*value*/) {
    score = 0;
    ShowScore();
}

void GameControllerTovik::ShowScore() {
    if (ScoreDisplay != nullptr) {
        ScoreDisplay->SetText(std::to_string(score));
    }
}

void GameControllerTovik::ClearBoard() {
    for (CellTovik* cell : AllCells) {
        if (cell == nullptr) {
            continue;
        }
        // Every tile attached to the cell goes, not only the one it holds: a pair caught in the
        // middle of combining would otherwise leave its partner behind on the new board.
        platform::Object& cellObject = cell->object();
        for (size_t i = 0; i < cellObject.childCount(); ++i) {
            platform::Object* child = cellObject.child(i);
            if (FillTovik* tile = child->GetComponent<FillTovik>(); tile != nullptr) {
                tile->LeaveMove();
                runtime().Destroy(child);
            }
        }
        cell->fill = nullptr;
    }
}

void GameControllerTovik::StartGame() {
    moves = 0;
    phasersSpent_ = 0;
    SetScore(0);
    scoreBeforeMove_ = 0;
    ClearBoard();
    StartSpawnFill();
    StartSpawnFill();
}

void GameControllerTovik::GameOverCheck() {
    isGameOver += 1;
    if (isGameOver == kCellsOnGrid) {
        EndGame();
    }
}

void GameControllerTovik::EndGame() {
    auto* endScreen =
        EndGameScreen != nullptr ? EndGameScreen->GetComponent<EndGameControllerTovik>() : nullptr;
    if (endScreen == nullptr) {
        platform::log::Error(
            "GameControllerTovik: EndGameScreen carries no EndGameControllerTovik");
        return;
    }
    if (phasersSpent_ == 0) {
        ReportPlay(runtime(), PlayEvent::kGameWithoutPhaser, score);
    }
    endScreen->EndGameStats("???", moves, "???", score);
}

void GameControllerTovik::SetPause(bool value) {
    isGamePaused = value;
}

void GameControllerTovik::HandleTappedCell(platform::Object* TappedCell) {
    if (phasersLeft >= 1) {
        UsePhaser(TappedCell);
    }
}

void GameControllerTovik::UsePhaser(platform::Object* TappedCell) {
    CellTovik* cell = TappedCell != nullptr ? TappedCell->GetComponent<CellTovik>() : nullptr;
    // A cell whose tile is already gone (two taps in one frame) must not spend a phaser.
    if (cell == nullptr || cell->fill == nullptr) {
        return;
    }
    phasersLeft -= 1;
    ++phasersSpent_;
    cell->fill->SelfDestruct();
    cell->fill = nullptr;
    const std::string board = CheckBoard();
    platform::log::Info(board);
    if (PhaserControllerTovik* phaser = PhaserControllerTovik::instance; phaser != nullptr) {
        phaser->TurnOffTile(TappedCell->siblingIndex());
        phaser->SetPhasersLeft(phasersLeft);
    }
    PlaySoundUpwards(object(), PhaserAudio);
    if ((phasersLeft == 0 || board == "empty") && PhaserControllerTovik::instance != nullptr) {
        PhaserControllerTovik::instance->TurnOffPhaser();
    }
}

void GameControllerTovik::StartPhasing(int value) {
    isGamePaused = true;
    phasersLeft = value;
}

void GameControllerTovik::EndPhasing() {
    isGamePaused = false;
    phasersLeft = 0;
}
