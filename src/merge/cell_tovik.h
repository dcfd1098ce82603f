#pragma once

#include <string>

#include "platform/audio/sound_clip.h"
#include "platform/core/event.h"
#include "platform/core/reflection.h"
#include "platform/core/sequence.h"

class FillTovik;

// One cell of the merge grid: holds at most one tile, knows its four neighbours, and takes its
// share of every move while its object is enabled.
class CellTovik : public platform::Component {
    PLATFORM_COMPONENT(CellTovik);

    CellTovik* right = nullptr;
    CellTovik* down = nullptr;
    CellTovik* left = nullptr;
    CellTovik* up = nullptr;
    FillTovik* fill = nullptr;
    const platform::SoundClip* MoveAudio = nullptr;

    // The cell's share of one move with the key "w", "d", "s" or "a".
    void OnSlide(const std::string& key);
    // Counts the cell as stuck with the controller when none of its neighbours lets it move.
    void CellCheck();
    void SlideUp(CellTovik* currentCell);
    void SlideRight(CellTovik* currentCell);
    void SlideDown(CellTovik* currentCell);
    void SlideLeft(CellTovik* currentCell);
    // Releases the move lock (and brings the next tile) once every tile of the move has rested.
    platform::Sequence CheckAnimationDone();

    void OnEnable() override;
    void OnDisable() override;

  private:
    using Link = CellTovik* CellTovik::*;
    // One line, walking away from the edge along `next`.
    static void SlideLine(CellTovik* current, Link next);
    // Attaches the tile to `target` where it stands on screen; it glides the rest of the way.
    static void MoveTile(FillTovik* tile, CellTovik& target);

    platform::Event<const std::string&>::Connection slideConnection_;
};
