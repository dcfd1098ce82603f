// One frame of the memory game's level screen in play (the frame's update and its drawing at
// 1080 x 1920, read back), against the floor every drawn frame of that size pays: clearing the
// output and reading it back. The first level is the smallest board, the last the largest.

#include <benchmark/benchmark.h>

#include <string>

#include "memory/play/level_controller.h"
#include "memory/shell/main_controller.h"
#include "platform/core/runtime.h"
#include "platform/render/driver.h"
#include "platform/render/renderer.h"
#include "platform/render/screen.h"
#include "registry/register_all.h"

namespace {

platform::RuntimeOptions ShippedAssets() {
    platform::RuntimeOptions options;
    options.assetRoot = HALVORN_SOURCE_ASSETS;
    return options;
}

void BM_MemoryClearAndReadBack(benchmark::State& state) {
    platform::Runtime runtime(AllComponents(), ShippedAssets());
    platform::Driver driver(runtime, {});
    SDL_Renderer* renderer = driver.screen()->renderer();
    for (auto _ : state) {
        SDL_SetRenderDrawColor(renderer, 20, 16, 30, 255);
        SDL_RenderClear(renderer);
        platform::SurfacePtr frame = driver.screen()->Capture();
        benchmark::DoNotOptimize(frame.get());
    }
}
BENCHMARK(BM_MemoryClearAndReadBack)->Unit(benchmark::kMillisecond);

// The argument is the level in play. The clock runs (mode easy, which nothing ends), the level
// indicator has gone and every card lies dealt, as through most of a level.
void BM_MemoryLevelFrame(benchmark::State& state) {
    platform::Runtime runtime(AllComponents(), ShippedAssets());
    platform::Driver driver(runtime, {});
    driver.renderer()->SetAlwaysDraw(true);
    std::string error;
    if (!runtime.LoadSceneNow("memory", &error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    driver.RunFrame(1.0 / 60);
    auto* shell = runtime.FindObject("Memory")->GetComponent<MainController>();
    auto* flow = runtime.FindObject("Memory/Screens/LevelScreen")->GetComponent<LevelController>();
    if (!shell || !flow) {
        state.SkipWithError("the memory scene lacks its shell or level flow");
        return;
    }
    shell->StartGame("easy");
    const int level = static_cast<int>(state.range(0));
    if (level != 1) {
        flow->Level = level;
        flow->InitLevel(level);
    }
    for (int i = 0; i < 150; ++i)
        driver.RunFrame(1.0 / 60);  // past the indicator's 2 seconds
    for (auto _ : state) {
        driver.RunFrame(1.0 / 60);
        platform::SurfacePtr frame = driver.screen()->Capture();
        benchmark::DoNotOptimize(frame.get());
    }
}
BENCHMARK(BM_MemoryLevelFrame)->Arg(1)->Arg(12)->Unit(benchmark::kMillisecond);

}  // namespace
