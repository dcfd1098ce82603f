#pragma once

// A runtime with every component class of the application over a temporary asset folder, for
// the tests of the shared services and the progression. Each test writes the few files it needs.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>

#include "platform/core/object.h"
#include "platform/core/reflection.h"
#include "platform/core/runtime.h"
#include "platform/prefs/preferences.h"

namespace gametest {

class GameWorld {
  public:
    // extra adds the test's own stand-in classes to the registry.
    // clockStartMs is the millisecond tick count at the first frame (the calendar day of a date).
    explicit GameWorld(const std::function<void(platform::ClassRegistry&)>& extra = {},
                       uint64_t clockStartMs = 0);
    ~GameWorld();
    GameWorld(const GameWorld&) = delete;
    GameWorld& operator=(const GameWorld&) = delete;

    platform::Runtime& runtime() { return *runtime_; }
    platform::Preferences& prefs() { return runtime_->prefs(); }
    // Writes assets/RELATIVE with the given text.
    void Write(const std::string& relative, const std::string& text);
    // Copies a file or folder of the shipped assets (a template, the language tables).
    void CopyShipped(const std::string& relative);
    // Writes and loads a scene, then runs its first frame (so every Start has run); fails the
    // test when the scene does not load.
    void Load(const std::string& json);
    void Frames(int count, double seconds = 1.0 / 60.0);
    // Runs frames until this much game time has passed.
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

  private:
    std::filesystem::path root_;
    platform::ClassRegistry registry_;
    std::unique_ptr<platform::Runtime> runtime_;
};

}  // namespace gametest
