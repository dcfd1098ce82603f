/*
 * Builds a small merge game from scene text made in code and gives tests direct control over its
 * board. The constructor registers the components, writes the tile template and the scene, adds
 * input, loads, and looks up the parts the accessors hand out. SetBoard then puts tiles at rest, a
 * test makes its moves, Settle runs frames until the move lock is free, and Pending or Shown reads
 * the board back. That lock is static and shared by all worlds in the process, so it is reset both
 * on construction and after a new board is laid.
 */
#include "merge/merge_fixture.h"

#include <gtest/gtest.h>

#include "platform/core/log.h"
#include "registry/register_all.h"

namespace mergetest {

void ShellProbe::Describe(platform::ClassBuilder<ShellProbe>& c) {
    c.Operation("PlaySFX", &ShellProbe::PlaySFX);
    c.Operation("ToggleScreen", &ShellProbe::ToggleScreen);
    c.Operation("MusicChanger", &ShellProbe::MusicChanger);
}
// A null clip is still counted and is listed as "", so sounds and clips.size() stay equal.
void ShellProbe::PlaySFX(const platform::SoundClip* clip) {
    ++sounds;
    clips.push_back(clip != nullptr ? clip->name() : "");
}
void ShellProbe::ToggleScreen(platform::Object* screen) {
    screens.push_back(screen != nullptr ? screen->name() : "");
}
void ShellProbe::MusicChanger(std::string type) {
    music.push_back(std::move(type));
}

namespace {

// The quotes are part of the result, because it is pasted into the scene text as a JSON string.
std::string CellPath(int index) {
    return "\"Shell/Game/Grid/C" + std::to_string(index) + "\"";
}

// Gives an unquoted JSON null where the grid ends. The caller decides by row or column, not by
// index: C3 has no right neighbour although C4 exists.
std::string Link(int index, bool exists) {
    return exists ? CellPath(index) : "null";
}

// The scene text: the grid's links are what every test relies on, so they are made, not typed.
std::string SceneJson(int initialPhasers) {
    std::string cells;
    std::string all;
    std::string marks;
    for (int i = 0; i < 16; ++i) {
        // Example: C6 is row 1, column 2, so it sits at (200, -100) and links right to C7, down to
        // C10, left to C5 and up to C2.
        const int row = i / 4;
        const int col = i % 4;
        cells += std::string(i ? "," : "") + R"({"name": "C)" + std::to_string(i) +
                 R"(", "position": [)" + std::to_string(col * 100) + ", " +
                 std::to_string(-row * 100) +
                 R"(], "components": [{"type": "CellTovik", "right": )" + Link(i + 1, col < 3) +
                 R"(, "down": )" + Link(i + 4, row < 3) + R"(, "left": )" + Link(i - 1, col > 0) +
                 R"(, "up": )" + Link(i - 4, row > 0) + "}]}";
        // Listed in the same order as the cells, which is what lets cell(i) and board[i] mean C0
        // to C15.
        all += std::string(i ? "," : "") + CellPath(i);
        marks += std::string(i ? "," : "") + R"({"name": "B)" + std::to_string(i) +
                 R"(", "children": [{"name": "Mark", "active": false}]})";
    }
    return R"({"objects": [{"name": "Shell", "components": [{"type": "ShellProbe"}], "children": [
        {"name": "End", "components": [{"type": "EndGameControllerTovik"}]},
        {"name": "Swipe", "components": [{"type": "SwipeDetector"}]},
        {"name": "Game", "components": [{"type": "GameControllerTovik",
            "EndGameScreen": "Shell/End", "FillPrefab": "merge-test-tile", "AllCells": [)" +
           all + R"(]}],
         "children": [
            {"name": "Marks", "children": [)" +
           marks + R"(]},
            {"name": "Grid", "children": [)" +
           cells + R"(]},
            {"name": "Phaser", "components": [{"type": "PhaserControllerTovik",
                "BackgroundGrid": "Shell/Game/Marks", "PlayGrid": "Shell/Game/Grid",
                "InitialPhasers": )" +
           std::to_string(initialPhasers) + R"(}]}
         ]}
    ]}]})";
}

// Fast enough that a one-cell glide takes a few frames, so tests see tiles in flight.
constexpr const char* kTileTemplate =
    R"({"object": {"name": "Tile", "components": [{"type": "FillTovik", "speed": 1500}]}})";

}  // namespace

MergeWorld::MergeWorld(uint64_t seed, int initialPhasers)
    : SceneWorld(
          [](platform::ClassRegistry& registry) {
              RegisterAllComponents(registry);
              registry.Add<ShellProbe>();
          },
          {.label = "merge", .seed = seed}) {
    Write("templates/merge-test-tile.json", kTileTemplate);
    Write("scenes/grid.json", SceneJson(initialPhasers));
    // The class-wide move state outlives any one runtime; every test starts from a free lock.
    GameControllerTovik::ResetMoveState();
    // Input joins the runtime before the scene is loaded, so it is already there when the scene's
    // components start.
    input_ = std::make_unique<platform::InputSystem>(runtime());
    runtime().AddSystem(input_.get());
    std::string error;
    // A constructor has no return value to report through, so a failed load is recorded as a test
    // failure. The component pointers then stay null and the accessors must not be used.
    if (!runtime().LoadSceneNow("grid", &error)) {
        ADD_FAILURE() << error;
        return;
    }
    platform::Object* shell = runtime().FindObject("Shell");
    shell_ = shell->GetComponent<ShellProbe>();
    game_ = shell->Find("Game")->GetComponent<GameControllerTovik>();
    phaser_ = shell->Find("Game/Phaser")->GetComponent<PhaserControllerTovik>();
    swipe_ = shell->Find("Swipe")->GetComponent<SwipeDetector>();
    cells_ = game_->AllCells;
    // Runs the first frame, then empties the log, so that a test finds only messages from its own
    // actions.
    runtime().Step(1.0 / 60.0);
    platform::log::TakeRecent();
}

// The runtime belongs to the base class and outlives input_. Unless the system is removed first,
// the runtime would keep a pointer to a destroyed object.
MergeWorld::~MergeWorld() {
    runtime().RemoveSystem(input_.get());
    input_.reset();
}

void MergeWorld::SetBoard(const Board& board) {
    // A settle check still pending from the last move would place a tile into the new board.
    for (CellTovik* c : cells_) {
        c->StopAllSequences();
    }
    game_->ClearBoard();
    runtime().Step(1.0 / 60.0);  // the cleared tiles go at the end of the frame
    // A board shorter than the grid leaves the remaining cells empty.
    for (size_t i = 0; i < cells_.size() && i < board.size(); ++i) {
        if (board[i] == kEmpty) {
            continue;
        }
        const platform::Template* tile =
            runtime().assets().Find<platform::Template>("merge-test-tile");
        platform::Object* copy = runtime().Instantiate(tile->root(), &cells_[i]->object());
        // Instantiating only attaches the object below the cell. The game finds a tile through
        // fill, so the link is set by hand.
        cells_[i]->fill = copy->GetComponent<FillTovik>();
        cells_[i]->fill->FillValueUpdate(board[i]);
    }
    runtime().Step(1.0 / 60.0);  // each new tile takes its first frame
    GameControllerTovik::ResetMoveState();
}

// A tile of value 3 flagged to upgrade reads as 4 here while Shown still gives 3. Tests can thus
// check a merge before the glide ends.
Board MergeWorld::Pending() {
    Board board;
    for (CellTovik* c : cells_) {
        board.push_back(c->fill == nullptr ? kEmpty
                                           : c->fill->value + (c->fill->shouldUpgrade ? 1 : 0));
    }
    return board;
}

Board MergeWorld::Shown() {
    Board board;
    for (CellTovik* c : cells_) {
        board.push_back(c->fill == nullptr ? kEmpty : c->fill->value);
    }
    return board;
}

int MergeWorld::TileCount() {
    int count = 0;
    for (CellTovik* c : cells_) {
        count += c->fill != nullptr;
    }
    return count;
}

// Counts objects, not fill links, so it also finds a tile that is still attached to the cell after
// losing its link.
int MergeWorld::LiveChildren(int index) {
    platform::Object& o = cells_[static_cast<size_t>(index)]->object();
    int live = 0;
    for (size_t i = 0; i < o.childCount(); ++i) {
        live += !o.child(i)->destroyed();
    }
    return live;
}

// Looks before stepping, so a free lock costs no frame. The last line looks once more because the
// 300th step may be the one that frees it.
bool MergeWorld::Settle() {
    for (int frame = 0; frame < 300; ++frame) {
        if (GameControllerTovik::ticker == 0) {
            return true;
        }
        runtime().Step(1.0 / 60.0);
    }
    return GameControllerTovik::ticker == 0;
}

}  // namespace mergetest
