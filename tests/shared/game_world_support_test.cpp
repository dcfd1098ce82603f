/*
 * Sets up a throwaway game runtime on disk and drives it for a test. The constructor makes a
 * private folder, fills the registry and builds the runtime over both. Write and CopyShipped put
 * files into that folder, Load writes the scene there and runs its first frame, and Frames or
 * Seconds move time on. Files must be in place before the step that reads them. The destructor
 * drops the runtime and then the folder.
 */
#include "shared/game_world.h"

#include <unistd.h>

#include <fstream>
#include <random>

#include <gtest/gtest.h>

#include "platform/anim/animation_clip.h"
#include "platform/anim/animator.h"
#include "platform/anim/animator_controller.h"
#include "platform/audio/sound_clip.h"
#include "platform/core/log.h"
#include "platform/render/picture.h"
#include "platform/text/text_resource.h"
#include "platform/ui/button.h"
#include "platform/ui/dropdown.h"
#include "platform/ui/image.h"
#include "platform/ui/slider.h"
#include "platform/ui/text.h"
#include "platform/ui/text_label.h"
#include "platform/ui/toggle.h"
#include "registry/register_all.h"

namespace gametest {

namespace {

// The toolkit may not register its controls yet; the tests need them either way.
template <class T>
void AddIfMissing(platform::ClassRegistry& registry) {
    if (registry.Find(typeid(T)) == nullptr) {
        registry.Add<T>();
    }
}

void InstallMissingKinds(platform::Assets& assets) {
    if (!assets.HasKind("text")) {
        platform::RegisterTextKind(assets);
    }
    if (!assets.HasKind("sound")) {
        platform::RegisterSoundKind(assets);
    }
    if (!assets.HasKind("animation-clip")) {
        platform::RegisterAnimationClipKind(assets);
    }
    if (!assets.HasKind("animator-controller")) {
        platform::RegisterAnimatorControllerKind(assets);
    }
    if (!assets.HasKind("picture")) {
        platform::RegisterPictureKind(assets);
    }
}

}  // namespace

GameWorld::GameWorld(const std::function<void(platform::ClassRegistry&)>& extra,
                     uint64_t clockStartMs) {
    // The generator is static, so several worlds in one process draw successive numbers from it,
    // while the process id keeps test programs that run side by side apart.
    static std::mt19937_64 unique{std::random_device{}()};
    root_ = std::filesystem::temp_directory_path() /
            ("halvorn-game-" + std::to_string(::getpid()) + "-" + std::to_string(unique()));
    std::filesystem::create_directories(root_ / "scenes");
    std::filesystem::create_directories(root_ / "templates");
    // The application's classes go first; AddIfMissing then fills in just the controls that are
    // still absent, and extra comes last.
    RegisterAllComponents(registry_);
    AddIfMissing<platform::Graphic>(registry_);
    AddIfMissing<platform::Text>(registry_);
    AddIfMissing<platform::TextLabel>(registry_);
    AddIfMissing<platform::Image>(registry_);
    AddIfMissing<platform::Selectable>(registry_);
    AddIfMissing<platform::Button>(registry_);
    AddIfMissing<platform::Toggle>(registry_);
    AddIfMissing<platform::Slider>(registry_);
    AddIfMissing<platform::Dropdown>(registry_);
    AddIfMissing<platform::Animator>(registry_);
    if (extra) {
        extra(registry_);
    }
    platform::RuntimeOptions options;
    options.assetRoot = root_;
    options.clockStartMs = clockStartMs;
    runtime_ = std::make_unique<platform::Runtime>(registry_, options);
    InstallMissingKinds(runtime_->assets());
    platform::log::SetEchoToStderr(false);
    // Empties the recent lines, so what a test later takes from the log was written after setup.
    platform::log::TakeRecent();
}

GameWorld::~GameWorld() {
    // The runtime goes before the folder it was given as its asset root.
    runtime_.reset();
    std::error_code ec;
    // The overload with an error code reports a failed removal through ec instead of throwing,
    // which would end the program inside a destructor.
    std::filesystem::remove_all(root_, ec);
}

void GameWorld::Write(const std::string& relative, const std::string& text) {
    std::filesystem::create_directories((root_ / relative).parent_path());
    // The temporary stream closes at the end of this statement, so the text is on disk when Write
    // returns. An existing file is replaced.
    std::ofstream(root_ / relative) << text;
}

void GameWorld::CopyShipped(const std::string& relative) {
    const std::filesystem::path from = std::filesystem::path(HALVORN_SOURCE_ASSETS) / relative;
    std::filesystem::create_directories((root_ / relative).parent_path());
    // The recursive option lets relative name a whole folder as well as a single file.
    std::filesystem::copy(from, root_ / relative,
                          std::filesystem::copy_options::recursive |
                              std::filesystem::copy_options::overwrite_existing);
}

void GameWorld::Load(const std::string& json) {
    Write("scenes/test.json", json);
    std::string error;
    // On failure ASSERT_TRUE returns from Load alone: the first frame is skipped, but the calling
    // test goes on.
    ASSERT_TRUE(runtime_->LoadSceneNow("test", &error)) << error;
    runtime_->Step(1.0 / 60.0);
}

void GameWorld::Frames(int count, double seconds) {
    for (int i = 0; i < count; ++i) {
        runtime_->Step(seconds);
    }
}

void GameWorld::Seconds(double seconds) {
    const double until = runtime_->time().time + seconds;
    // The small tolerance keeps a sum of sixtieths that lands a rounding error short of the target
    // from costing one more frame. Zero or negative seconds run no frame.
    while (runtime_->time().time < until - 1e-9) {
        runtime_->Step(1.0 / 60.0);
    }
}

platform::Object& GameWorld::Find(std::string_view path) {
    platform::Object* found = runtime_->FindObject(path);
    // A reference cannot express "not found", so a wrong path throws; gtest reports that as a
    // failure with the path in it.
    if (found == nullptr) {
        throw std::runtime_error("no object at " + std::string(path));
    }
    return *found;
}

}  // namespace gametest
