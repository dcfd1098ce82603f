#pragma once

// A runtime over a temporary asset folder that a test fills with the few files it needs: the
// one fixture the runtime's and the games' tests build on. It loads a scene and steps it, through
// the runtime alone or, when asked, through a driver that runs input, layout and animation as the
// game does, without drawing. Each family of tests adds its classes and helpers in a subclass.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>

#include "platform/core/object.h"
#include "platform/core/preferences.h"
#include "platform/core/reflection.h"
#include "platform/core/runtime.h"
#include "platform/loop/driver.h"
#include "support/temp_folder.h"

namespace testsupport {

class SceneWorld {
  public:
    struct Options {
        std::string label = "world";  // names the temporary folder
        uint64_t seed = 0;
        uint64_t clockStartMs = 0;  // the millisecond tick count at the first frame
        double frameSeconds = 1.0 / 60.0;
        bool driven = false;            // frames go through a driver (input, layout, animation)
        bool firstFrameOnLoad = false;  // Load runs the scene's first frame, so every Start has run
    };
    using Classes = std::function<void(platform::ClassRegistry&)>;

    SceneWorld(const Classes& classes, const Options& options);
    virtual ~SceneWorld();
    SceneWorld(const SceneWorld&) = delete;
    SceneWorld& operator=(const SceneWorld&) = delete;

    platform::Runtime& runtime() { return *runtime_; }
    platform::Preferences& prefs() { return runtime_->prefs(); }
    const std::filesystem::path& assets() const { return folder_.path(); }
    // Writes assets/RELATIVE with the given text.
    void Write(const std::string& relative, const std::string& text) const;
    // Copies a file or folder of the shipped assets (a template, the language tables).
    void CopyShipped(const std::string& relative) const;

    // Writes scenes/NAME.json and loads it at once; the error, "" when it loaded.
    std::string LoadSceneError(const std::string& name, const std::string& json);
    // Writes and loads the scene "test"; fails the test when it does not load.
    void Load(const std::string& json);

    void Frames(int count) { Frames(count, options_.frameSeconds); }
    void Frames(int count, double seconds);
    // Runs frames until this much game time has passed.
    void Seconds(double seconds);

    // The object at a path; throws when there is none, so the test stops there.
    platform::Object& At(std::string_view path);
    template <class T>
    T& Get(std::string_view path) {
        T* found = At(path).GetComponent<T>();
        if (found == nullptr) {
            throw std::runtime_error("no such component at " + std::string(path));
        }
        return *found;
    }

  private:
    Options options_;
    TempFolder folder_;
    platform::ClassRegistry registry_;
    std::unique_ptr<platform::Runtime> runtime_;
    std::unique_ptr<platform::Driver> driver_;
};

}  // namespace testsupport
