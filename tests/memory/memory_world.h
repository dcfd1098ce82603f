#pragma once

// A runtime with every component class of the application plus a probe that stands in for the
// shell, over a temporary asset folder with a small card template, drawn-free face pictures and
// level layouts that each test describes by their pairs per board.

#include <string>
#include <string_view>
#include <vector>

#include "platform/core/reflection.h"
#include "support/scene_world.h"

namespace memorytest {

// Sits on the scene's root and writes down every message that reaches it, as "Name:argument".
class ShellProbe : public platform::Component {
    PLATFORM_COMPONENT(ShellProbe);
    std::vector<std::string> seen;

    void FlippedCard(bool finishedLevel) { Note("FlippedCard", finishedLevel ? "true" : "false"); }
    void LevelSuccess() { Note("LevelSuccess", ""); }
    void GameSuccess() { Note("GameSuccess", ""); }
    void PlaySFX(platform::Value clip) { Note("PlaySFX", platform::FormatValue(clip)); }
    void MusicChanger(std::string type) { Note("MusicChanger", type); }
    void SetBackground(std::string type) { Note("SetBackground", type); }
    void ToggleScreen(platform::Object* screen);
    void StartGame(std::string mode) { Note("StartGame", mode); }
    // How many messages of that name arrived.
    int Count(std::string_view name) const;

  private:
    void Note(std::string_view name, const std::string& argument);
};

struct LayoutSpec {
    std::string name;
    std::vector<int> pairsPerBoard;
    int moves = 10;
    float hardTime = 30;
    std::string ownPool = "[]";  // the layout's own pictures; empty deals from the level flow's
};

// Load runs the scene's first frame; frames go through a driver (input, layout and animation as
// in the game, without drawing).
class MemoryWorld : public testsupport::SceneWorld {
  public:
    // pictures: how many face pictures ("face-0" ...) the shared pool holds.
    explicit MemoryWorld(int pictures = 10);

    // A layout template of full boards: one row per board, 2 × pairs cards each.
    void WriteLayout(const LayoutSpec& layout);
    // Loads a scene with the play screen (Shell/Screens/Level), whose level flow plays the given
    // layouts in order, and an end-of-game screen (Shell/Screens/EndGame); runs its first frame.
    void LoadPlayScene(const std::vector<LayoutSpec>& levels);
    platform::Object& Find(std::string_view path) { return At(path); }
    ShellProbe& probe() { return Get<ShellProbe>("Shell"); }
};

}  // namespace memorytest
