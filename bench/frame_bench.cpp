// The app frame as a player meets it: from nothing to the first drawn frame of the gate, the
// switch from the gate to a game (building the game's scene and drawing its first frame), and a
// share screenshot written.

#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include <unistd.h>

#include "platform/core/runtime.h"
#include "platform/loop/driver.h"
#include "platform/ui/renderer.h"
#include "platform/ui/screen_capture.h"
#include "registry/register_all.h"

namespace {

platform::RuntimeOptions ShippedAssets() {
    platform::RuntimeOptions options;
    options.assetRoot = HALVORN_SOURCE_ASSETS;
    return options;
}

// A folder of the benchmark's own for the pictures kept between starts, removed at the end.
class PictureFolder {
  public:
    PictureFolder()
        : path_(std::filesystem::temp_directory_path() /
                ("halvorn-bench-pictures-" + std::to_string(::getpid()))) {
        Empty();
    }
    ~PictureFolder() { Empty(); }
    void Empty() const {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    const std::filesystem::path& path() const { return path_; }

  private:
    std::filesystem::path path_;
};

// A new runtime and screen, the gate read, built and drawn once.
bool StartToFirstGateFrame(benchmark::State& state, const std::filesystem::path& pictures) {
    platform::Runtime runtime(AllComponents(), ShippedAssets());
    platform::DriverOptions options;
    options.pictureCache = pictures;
    platform::Driver driver(runtime, options);
    driver.renderer()->SetAlwaysDraw(true);
    std::string error;
    if (!runtime.LoadSceneNow("gate", &error)) {
        state.SkipWithError(error.c_str());
        return false;
    }
    driver.RunFrame(1.0 / 60);
    benchmark::DoNotOptimize(driver.renderer()->framesDrawn());
    return true;
}

// The first start: every asset of the scene is read and made anew, and the pictures drawn by code
// are made and kept in an empty cache folder.
void BM_ColdStartToFirstGateFrame(benchmark::State& state) {
    const PictureFolder pictures;
    for (auto _ : state) {
        state.PauseTiming();
        pictures.Empty();
        state.ResumeTiming();
        if (!StartToFirstGateFrame(state, pictures.path())) {
            return;
        }
    }
}
BENCHMARK(BM_ColdStartToFirstGateFrame)->Unit(benchmark::kMillisecond);

// Every later start: the pictures drawn by code come from the cache folder an earlier start filled.
void BM_WarmStartToFirstGateFrame(benchmark::State& state) {
    const PictureFolder pictures;
    if (!StartToFirstGateFrame(state, pictures.path())) {
        return;
    }
    for (auto _ : state) {
        if (!StartToFirstGateFrame(state, pictures.path())) {
            return;
        }
    }
}
BENCHMARK(BM_WarmStartToFirstGateFrame)->Unit(benchmark::kMillisecond);

void SwitchFromGate(benchmark::State& state, const char* game) {
    for (auto _ : state) {
        state.PauseTiming();
        platform::Runtime runtime(AllComponents(), ShippedAssets());
        platform::Driver driver(runtime, {});
        driver.renderer()->SetAlwaysDraw(true);
        std::string error;
        runtime.LoadSceneNow("gate", &error);
        driver.RunFrame(1.0 / 60);
        state.ResumeTiming();
        if (!runtime.LoadSceneNow(game, &error)) {
            state.SkipWithError(error.c_str());
            return;
        }
        driver.RunFrame(1.0 / 60);
    }
}

void BM_GateToMemoryGame(benchmark::State& state) {
    SwitchFromGate(state, "memory");
}
void BM_GateToMergeGame(benchmark::State& state) {
    SwitchFromGate(state, "merge");
}
BENCHMARK(BM_GateToMemoryGame)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GateToMergeGame)->Unit(benchmark::kMillisecond);

}  // namespace

namespace {

// A share screenshot of the memory title screen at 540 x 960 written as PNG: the frame read back
// into the kept picture and saved.
void BM_ShareScreenshotWritten(benchmark::State& state) {
    platform::RuntimeOptions options;
    options.assetRoot = HALVORN_SOURCE_ASSETS;
    platform::Runtime runtime(AllComponents(), options);
    platform::DriverOptions driverOptions;
    driverOptions.screen.width = 540;
    driverOptions.screen.height = 960;
    platform::Driver driver(runtime, driverOptions);
    std::string error;
    if (!runtime.LoadSceneNow("memory", &error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    driver.RunFrame(1.0 / 60);
    const std::filesystem::path file = std::filesystem::temp_directory_path() /
                                       ("halvorn-share-bench-" + std::to_string(getpid()) + ".png");
    for (auto _ : state) {
        if (!platform::CaptureScreenToPng(runtime, file, &error)) {
            state.SkipWithError(error.c_str());
            break;
        }
    }
    state.counters["bytes"] = static_cast<double>(std::filesystem::file_size(file));
    std::filesystem::remove(file);
}
BENCHMARK(BM_ShareScreenshotWritten)->Unit(benchmark::kMillisecond);

}  // namespace
