// The level rule scans level by level with one power and one rounding each and keeps no table,
// so its cost grows with the level reached; a mastery card calls it three times per showing.

#include <benchmark/benchmark.h>

#include "progression/mastery_levels_controller.h"

namespace {

void BM_CalculateLevel(benchmark::State& state) {
    MasteryLevelsController rules;
    const int xp = static_cast<int>(state.range(0));
    for (auto _ : state) {
        benchmark::DoNotOptimize(rules.CalculateLevel(xp));
    }
}
// Level 0, 50, 500 and the cap of 9999 with the default factor.
BENCHMARK(BM_CalculateLevel)->Arg(0)->Arg(10000)->Arg(1000000)->Arg(400000000);

void BM_MasteryCardBand(benchmark::State& state) {
    MasteryLevelsController rules;
    const int xp = static_cast<int>(state.range(0));
    for (auto _ : state) {
        benchmark::DoNotOptimize(rules.CalculateLevel(xp));
        benchmark::DoNotOptimize(rules.XPForCurrentLevel(xp));
        benchmark::DoNotOptimize(rules.XPForNextLevel(xp));
    }
}
BENCHMARK(BM_MasteryCardBand)->Arg(10000)->Arg(400000000);

}  // namespace
