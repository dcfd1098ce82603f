#pragma once

// A runtime with every component class of the application plus a probe that stands in for the
// shell, over a temporary asset folder with a small card template, drawn-free face pictures and
// level layouts that each test describes by their pairs per board.

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/object.h"
#include "platform/core/reflection.h"
#include "platform/core/runtime.h"
#include "platform/prefs/preferences.h"
#include "platform/render/driver.h"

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

class MemoryWorld {
  public:
    // pictures: how many face pictures ("face-0" ...) the shared pool holds.
    explicit MemoryWorld(int pictures = 10);
    ~MemoryWorld();
    MemoryWorld(const MemoryWorld&) = delete;
    MemoryWorld& operator=(const MemoryWorld&) = delete;

    platform::Runtime& runtime() { return *runtime_; }
    platform::Preferences& prefs() { return runtime_->prefs(); }
    void Write(const std::string& relative, const std::string& text);
    // A layout template of full boards: one row per board, 2 × pairs cards each.
    void WriteLayout(const LayoutSpec& layout);
    // Loads a scene with the play screen (Shell/Screens/Level), whose level flow plays the given
    // layouts in order, and an end-of-game screen (Shell/Screens/EndGame); runs its first frame.
    void LoadPlayScene(const std::vector<LayoutSpec>& levels);
    void Load(const std::string& json);
    void Frames(int count);
    void Seconds(double seconds);
    platform::Object& Find(std::string_view path);
    template <class T>
    T& Get(std::string_view path) {
        T* found = Find(path).GetComponent<T>();
        if (found == nullptr) {
            throw std::runtime_error("no such component at " + std::string(path));
        }
        return *found;
    }
    ShellProbe& probe() { return Get<ShellProbe>("Shell"); }

  private:
    std::filesystem::path root_;
    platform::ClassRegistry registry_;
    std::unique_ptr<platform::Runtime> runtime_;
    // Input, layout and animation as in the game, without drawing.
    std::unique_ptr<platform::Driver> driver_;
};

}  // namespace memorytest
