/*
 * Builds a runtime over a temporary folder, loads scenes written there by a test, and steps them.
 * Every way of advancing time ends in Frames, which goes through the driver if one was made and
 * through the runtime otherwise.
 */
#include "support/scene_world.h"

#include <gtest/gtest.h>

#include "platform/core/log.h"

namespace testsupport {

SceneWorld::SceneWorld(const Classes& classes, const Options& options)
    : options_(options), folder_(options.label) {
    std::filesystem::create_directories(folder_ / "scenes");
    // Classes are registered before the runtime is built on the registry. An empty function is
    // skipped, since calling it would throw.
    if (classes) {
        classes(registry_);
    }
    platform::RuntimeOptions runtimeOptions;
    runtimeOptions.assetRoot = folder_.path();
    runtimeOptions.seed = options.seed;
    runtimeOptions.clockStartMs = options.clockStartMs;
    runtime_ = std::make_unique<platform::Runtime>(registry_, runtimeOptions);
    if (options.driven) {
        platform::DriverOptions driverOptions;
        driverOptions.drawing = false;
        driver_ = std::make_unique<platform::Driver>(*runtime_, driverOptions);
    }
}

SceneWorld::~SceneWorld() {
    // The driver was built on the runtime, so it goes first. Members would be destroyed only after
    // this body, too late for the log to be emptied last.
    driver_.reset();
    runtime_.reset();
    platform::log::TakeRecent();  // the log is process-wide: leave it empty for the next test
}

void SceneWorld::Write(const std::string& relative, const std::string& text) const {
    folder_.Write(relative, text);
}

void SceneWorld::CopyShipped(const std::string& relative) const {
    const std::filesystem::path from = std::filesystem::path(HALVORN_SOURCE_ASSETS) / relative;
    // The copy does not create missing parent folders by itself.
    std::filesystem::create_directories((folder_ / relative).parent_path());
    std::filesystem::copy(from, folder_ / relative,
                          std::filesystem::copy_options::recursive |
                              std::filesystem::copy_options::overwrite_existing);
}

std::string SceneWorld::LoadSceneError(const std::string& name, const std::string& json) {
    Write("scenes/" + name + ".json", json);
    std::string error;
    runtime_->LoadSceneNow(name, &error);
    return error;
}

void SceneWorld::Load(const std::string& json) {
    const std::string error = LoadSceneError("test", json);
    // A failed ASSERT leaves only this function: the first frame is skipped, but the calling test
    // goes on.
    ASSERT_EQ(error, "") << "the scene should load";
    if (options_.firstFrameOnLoad) {
        Frames(1);
    }
}

void SceneWorld::Frames(int count, double seconds) {
    for (int i = 0; i < count; ++i) {
        if (driver_ != nullptr) {
            driver_->RunFrame(seconds);
        } else {
            runtime_->Step(seconds);
        }
    }
}

void SceneWorld::Seconds(double seconds) {
    const double until = runtime_->time().time + seconds;
    // Frames are whole, so time may overshoot: at 1/60 s a frame, 0.02 s takes two. The small
    // margin keeps rounding in the summed time from adding one more.
    while (runtime_->time().time < until - 1e-9) {
        Frames(1);
    }
}

platform::Object& SceneWorld::At(std::string_view path) {
    platform::Object* found = runtime_->FindObject(path);
    if (found == nullptr) {
        throw std::runtime_error("no object at " + std::string(path));
    }
    return *found;
}

}  // namespace testsupport
