// The app frame as a player meets it: from nothing to the first drawn frame of the gate, and
// the switch from the gate to a game (building the game's scene and drawing its first frame).

#include <benchmark/benchmark.h>

#include "platform/core/runtime.h"
#include "platform/render/driver.h"
#include "platform/render/renderer.h"
#include "registry/register_all.h"

namespace {

platform::RuntimeOptions ShippedAssets() {
    platform::RuntimeOptions options;
    options.assetRoot = HALVORN_SOURCE_ASSETS;
    return options;
}

// A new runtime and screen each time: every asset of the scene is read, made and drawn anew.
void BM_ColdStartToFirstGateFrame(benchmark::State& state) {
    for (auto _ : state) {
        platform::Runtime runtime(AllComponents(), ShippedAssets());
        platform::Driver driver(runtime, {});
        driver.renderer()->SetAlwaysDraw(true);
        std::string error;
        if (!runtime.LoadSceneNow("gate", &error)) {
            state.SkipWithError(error.c_str());
            return;
        }
        driver.RunFrame(1.0 / 60);
        benchmark::DoNotOptimize(driver.renderer()->framesDrawn());
    }
}
BENCHMARK(BM_ColdStartToFirstGateFrame)->Unit(benchmark::kMillisecond);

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
