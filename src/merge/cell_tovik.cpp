/*
 * Slides the tiles of the merge grid line by line when the controller broadcasts a move. Each
 * enabled cell first tests whether it is stuck; then only the cell at the edge the tiles move
 * towards walks its line, handing tiles to their new cells at once while they still glide there on
 * screen. Two static counters of the controller tie this together: ticker counts walked lines and
 * doubles as the lock on new moves, and movingObjects counts gliding tiles. The last line starts a
 * polling sequence that opens the lock once everything rests.
 */
#include "merge/cell_tovik.h"

#include "merge/fill_tovik.h"
#include "merge/game_controller_tovik.h"
#include "platform/core/object.h"
#include "shared/play_sound.h"

namespace {

// Edge cells that slide a line in every move on this 4 x 4 grid: the last one starts the check.
constexpr int kLinesPerMove = 4;
// Seconds between two looks at movingObjects, so the lock can open about this long after the last
// tile rests.
constexpr float kSettlePoll = 0.1f;

}  // namespace

void CellTovik::Describe(platform::ClassBuilder<CellTovik>& c) {
    c.Field("right", &CellTovik::right);
    c.Field("down", &CellTovik::down);
    c.Field("left", &CellTovik::left);
    c.Field("up", &CellTovik::up);
    c.Field("fill", &CellTovik::fill);
    c.Field("MoveAudio", &CellTovik::MoveAudio);
    c.Operation("OnSlide", &CellTovik::OnSlide);
    c.Operation("CellCheck", &CellTovik::CellCheck);
    c.Operation("SlideUp", &CellTovik::SlideUp);
    c.Operation("SlideRight", &CellTovik::SlideRight);
    c.Operation("SlideDown", &CellTovik::SlideDown);
    c.Operation("SlideLeft", &CellTovik::SlideLeft);
    c.Sequence("CheckAnimationDone", &CellTovik::CheckAnimationDone);
}

void CellTovik::OnEnable() {
    slideConnection_ = GameControllerTovik::Slide.Subscribe<&CellTovik::OnSlide>(this);
}

void CellTovik::OnDisable() {
    slideConnection_.Disconnect();
}

void CellTovik::OnSlide(const std::string& key) {
    // Runs ahead of the early returns because all 16 cells must be counted, not only the edge
    // ones. The controller zeroes its count before each broadcast, so one cell that can still move
    // keeps it below 16.
    CellCheck();

    CellTovik* toward = nullptr;
    void (CellTovik::*slide)(CellTovik*) = nullptr;
    if (key == "w") {
        toward = up;
        slide = &CellTovik::SlideUp;
    } else if (key == "d") {
        toward = right;
        slide = &CellTovik::SlideRight;
    } else if (key == "s") {
        toward = down;
        slide = &CellTovik::SlideDown;
    } else if (key == "a") {
        toward = left;
        slide = &CellTovik::SlideLeft;
    } else {
        return;
    }
    // A neighbour on that side means another cell leads this line. For "w" only the top cell of
    // each column goes on, so each column is walked from one starting point.
    if (toward != nullptr) {
        return;
    }
    (this->*slide)(this);

    // Counts lines where nothing moved too: the check that resets ticker starts only at the
    // fourth, and AttemptMove refuses moves until then.
    GameControllerTovik::ticker += 1;
    if (GameControllerTovik::ticker == kLinesPerMove) {
        PlaySoundUpwards(object(), MoveAudio);
        // The stuck test may have ended the game and closed the play screen under this cell;
        // a hidden cell cannot run the check, and the next game opens the lock itself.
        if (object().activeInHierarchy()) {
            StartSequence(CheckAnimationDone(), "CheckAnimationDone");
        }
    }
}

void CellTovik::CellCheck() {
    if (fill == nullptr) {
        return;
    }
    // A missing neighbour is a wall. A corner tile 0 beside a 1 and above a 2 is stuck; one empty
    // or equal neighbour is enough to free it.
    for (CellTovik* neighbour : {up, right, down, left}) {
        if (neighbour == nullptr) {
            continue;
        }
        if (neighbour->fill == nullptr || neighbour->fill->value == fill->value) {
            return;
        }
    }
    if (GameControllerTovik* controller = GameControllerTovik::instance; controller != nullptr) {
        controller->GameOverCheck();
    }
}

// Tiles moving up are fetched from below, so the walk follows the opposite link; the other three
// directions mirror this.
void CellTovik::SlideUp(CellTovik* currentCell) {
    SlideLine(currentCell, &CellTovik::down);
}
void CellTovik::SlideRight(CellTovik* currentCell) {
    SlideLine(currentCell, &CellTovik::left);
}
void CellTovik::SlideDown(CellTovik* currentCell) {
    SlideLine(currentCell, &CellTovik::up);
}
void CellTovik::SlideLeft(CellTovik* currentCell) {
    SlideLine(currentCell, &CellTovik::right);
}

void CellTovik::SlideLine(CellTovik* current, Link next) {
    if (current == nullptr || current->*next == nullptr) {
        return;
    }
    // Stops at the nearest tile or, when there is none, at the last cell with an empty `fill`,
    // which is why the branches below test it again.
    CellTovik* found = current->*next;
    while (found->*next != nullptr && found->fill == nullptr) {
        found = found->*next;
    }

    if (current->fill != nullptr) {
        if (found->fill != nullptr && found->fill->value == current->fill->value) {
            // The tile already here stays attached, unreferenced, until the arriving one
            // rests on it and removes it.
            FillTovik* arriving = found->fill;
            // Only a mark: the value rises when the tile comes to rest, so until then both
            // partners still carry the old step.
            arriving->SetShouldUpgrade(true);
            MoveTile(arriving, *current);
            current->fill = arriving;
            found->fill = nullptr;
        } else if (found->fill != nullptr && found != current->*next) {
            // A different value behind a gap closes up: 0 _ _ 1 becomes 0 1 _ _. Without a gap
            // nothing is moved or counted.
            CellTovik& target = *(current->*next);
            MoveTile(found->fill, target);
            target.fill = found->fill;
            found->fill = nullptr;
        }
    } else if (found->fill != nullptr) {
        MoveTile(found->fill, *current);
        current->fill = found->fill;
        found->fill = nullptr;
        // The cell now holds a tile that may combine with the one after it.
        SlideLine(current, next);
    }

    if (current->*next != nullptr) {
        SlideLine(current->*next, next);
    }
}

void CellTovik::MoveTile(FillTovik* tile, CellTovik& target) {
    tile->object().SetParent(&target.object(), /*keepWorldPosition=*/true);
    tile->MarkGliding();
    GameControllerTovik::objectsMoved = true;
    // Taken off again when the tile rests or leaves the move early; a count without its
    // counterpart would keep the lock shut.
    GameControllerTovik::movingObjects += 1;
}

platform::Sequence CellTovik::CheckAnimationDone() {
    // Looks again by starting a fresh run of itself and ending this one.
    if (GameControllerTovik::movingObjects > 0) {
        co_await platform::WaitSeconds{kSettlePoll};
        StartSequence(CheckAnimationDone(), "CheckAnimationDone");
        co_return;
    }
    // A move that shifted nothing brings no new tile, but still has to open the lock below.
    if (GameControllerTovik::objectsMoved && GameControllerTovik::instance != nullptr) {
        GameControllerTovik::instance->SpawnFill();
    }
    // Comes last so that no move can start before the new tile is on the board.
    GameControllerTovik::ticker = 0;
}
