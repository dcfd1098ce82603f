#pragma once

// A merge game on a bare 4 x 4 grid, without the toolkit: cells C0..C15 in rows from the top
// (C0 top left, C3 top right, C12 bottom left), 100 units apart, under a controller and a probe
// that stands in for the shell. Boards are written as 16 value steps, -1 for an empty cell.

#include <memory>
#include <string>
#include <vector>

#include "merge/cell_tovik.h"
#include "merge/fill_tovik.h"
#include "merge/game_controller_tovik.h"
#include "merge/phaser_controller_tovik.h"
#include "merge/swipe_detector.h"
#include "platform/core/reflection.h"
#include "platform/core/runtime.h"
#include "platform/input/input_system.h"
#include "support/scene_world.h"

namespace mergetest {

// Stands in for the shell: records what reaches it from below.
class ShellProbe : public platform::Component {
    PLATFORM_COMPONENT(ShellProbe);
    int sounds = 0;
    std::vector<std::string> clips;    // names of the clips played, "" for none
    std::vector<std::string> screens;  // names of the objects toggled
    std::vector<std::string> music;
    void PlaySFX(const platform::SoundClip* clip);
    void ToggleScreen(platform::Object* screen);
    void MusicChanger(std::string type);
};

constexpr int kEmpty = -1;
using Board = std::vector<int>;

class MergeWorld : public testsupport::SceneWorld {
  public:
    explicit MergeWorld(uint64_t seed = 7, int initialPhasers = 3);
    ~MergeWorld() override;

    platform::InputSystem& input() { return *input_; }
    GameControllerTovik& game() { return *game_; }
    PhaserControllerTovik& phaser() { return *phaser_; }
    ShellProbe& shell() { return *shell_; }
    SwipeDetector& swipe() { return *swipe_; }
    CellTovik& cell(int index) { return *cells_[static_cast<size_t>(index)]; }

    // Replaces every tile by the board's, at rest, and frees the move lock.
    void SetBoard(const Board& board);
    // The value of each cell's tile, counting a combination in flight as already made.
    Board Pending();
    // The value each cell's tile shows now.
    Board Shown();
    int TileCount();
    // Tiles attached to a cell's object that are not marked for destruction.
    int LiveChildren(int index);
    // Frames of 1/60 s until the move lock is free; false when it stays shut for 5 seconds.
    bool Settle();

  private:
    std::unique_ptr<platform::InputSystem> input_;
    GameControllerTovik* game_ = nullptr;
    PhaserControllerTovik* phaser_ = nullptr;
    ShellProbe* shell_ = nullptr;
    SwipeDetector* swipe_ = nullptr;
    std::vector<CellTovik*> cells_;
};

}  // namespace mergetest
