#pragma once

// Loading scenes: at once, or in the background behind a loading screen.
//
// A background load reads and parses the scene file and every template it names, and prepares
// the assets they name whose kinds can be prepared (platform/loading/preparation.h), on a worker
// thread. Its progress rises from 0 to 0.9 with that work and stops there. Objects can only be
// created on the frame thread, so the scene is built and activated at the end of the first frame
// in which the worker is done and allowActivation is set; progress is then 1 and isDone true.
// The new scene replaces the current one; objects kept across scene changes survive.
// A worker still busy after kPatienceSeconds of the runtime's clock is waited for at the end of
// a frame, so that a headless run, whose frames pass faster than real time, sees a load end on
// the same frame every time.

#include <atomic>
#include <memory>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "platform/core/runtime.h"

namespace platform {

class AsyncSceneLoad {
  public:
    // From 0 to 0.9 while the worker runs, 1 once the scene is active (docs/services.md).
    float progress() const { return progress_.load(); }
    // The scene is active, or the load failed.
    bool isDone() const { return done_; }
    // Whether the scene may activate as soon as it is ready; read on the frame thread only.
    bool allowActivation = true;

    const std::string& sceneName() const { return scene_; }
    bool failed() const { return !error_.empty(); }
    // Why the load failed: the scene's name names no scene, or its files are wrong.
    const std::string& error() const { return error_; }

  private:
    friend class SceneLoader;
    std::string scene_;
    std::atomic<float> progress_{0};
    bool done_ = false;
    std::string error_;
};

class SceneLoader final : public RuntimeService, public FrameSystem {
  public:
    static constexpr double kPatienceSeconds = 0.5;

    explicit SceneLoader(Runtime& runtime);
    ~SceneLoader() override;

    // Replaces the scene where a frame changes scenes (Runtime::RequestScene): at the end of this
    // frame, or of the next one when called between frames. Never at once, since whoever asked
    // (a control's binding, a sequence) is still running on an object of the scene that goes.
    // False, with an error line, when the name names no scene; a scene file that cannot be built
    // is reported when the switch comes, and the current scene stays.
    bool SwitchTo(std::string_view name, std::string* error = nullptr);
    // Starts a background load. A name that names no scene gives a load that is already done
    // and failed, with an error in the platform log.
    std::shared_ptr<AsyncSceneLoad> LoadInBackground(std::string_view name);
    size_t pendingCount() const { return jobs_.size(); }

    void EndFrame(Runtime& runtime) override;

  private:
    struct Job;
    static void Work(Job& job, const std::filesystem::path& root, const ClassRegistry& classes);
    void Activate(Job& job);

    Runtime& runtime_;
    std::vector<std::unique_ptr<Job>> jobs_;
};

// The runtime's loader (made, and put into the frame loop, on first use).
SceneLoader& SceneLoaderOf(Runtime& runtime);

}  // namespace platform
