// One frame of the memory game's level screen in play (the frame's update and its drawing at
// 1080 x 1920, read back), against the floor every drawn frame of that size pays: clearing the
// output and reading it back. The first level is the smallest board, the last the largest.

#include <benchmark/benchmark.h>

#include "bench_support.h"

#include <string>

#include <vector>

#include "memory/play/card_button.h"
#include "memory/play/card_controller.h"
#include "memory/play/level_controller.h"
#include "memory/shell/main_controller.h"
#include "platform/core/runtime.h"
#include "platform/loop/driver.h"
#include "platform/render/screen.h"
#include "platform/ui/renderer.h"
#include "platform/ui/ui_system.h"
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
        benchmark::DoNotOptimize(driver.screen()->CaptureKept());
    }
}
BENCHMARK(BM_MemoryClearAndReadBack)->Unit(benchmark::kMillisecond);

// A level in play: the clock runs (mode easy, which nothing ends), the level indicator has gone
// and every card lies dealt, as through most of a level. Null when the scene lacks its parts.
LevelController* OpenLevel(platform::Runtime& runtime, platform::Driver& driver, int level,
                           benchmark::State& state) {
    std::string error;
    if (!runtime.LoadSceneNow("memory", &error)) {
        state.SkipWithError(error.c_str());
        return nullptr;
    }
    driver.RunFrame(1.0 / 60);
    auto* shell = runtime.FindObject("Memory")->GetComponent<MainController>();
    auto* flow = runtime.FindObject("Memory/Screens/LevelScreen")->GetComponent<LevelController>();
    if (!shell || !flow) {
        state.SkipWithError("the memory scene lacks its shell or level flow");
        return nullptr;
    }
    shell->StartGame("easy");
    if (level != 1) {
        flow->Level = level;
        flow->InitLevel(level);
    }
    for (int i = 0; i < 150; ++i) {
        driver.RunFrame(1.0 / 60);  // past the indicator's 2 seconds
    }
    return flow;
}

// Two cards of different faces on the first board, which turn back after each try.
std::vector<CardButton*> TwoDifferentCards(platform::Runtime& runtime) {
    platform::Object* container = runtime.FindObject("Memory/Screens/LevelScreen/Container");
    platform::Object* board = container->child(container->childCount() - 1)->child(0);
    std::vector<CardButton*> found;
    std::string firstFace;
    for (size_t r = 0; r < board->childCount() && found.size() < 2; ++r) {
        for (size_t c = 0; c < board->child(r)->childCount() && found.size() < 2; ++c) {
            auto* card = board->child(r)->child(c)->GetComponent<CardController>();
            if (card == nullptr || card->GetCharacter() == nullptr ||
                card->GetCharacter()->name() == firstFace) {
                continue;
            }
            firstFace = card->GetCharacter()->name();
            found.push_back(card->CardBody->GetComponent<CardButton>());
        }
    }
    return found;
}

// The argument is the level in play: the level screen waiting for a tap, its clock ticking.
void BM_MemoryLevelFrame(benchmark::State& state) {
    platform::Runtime runtime(AllComponents(), ShippedAssets());
    platform::Driver driver(runtime, {});
    driver.renderer()->SetAlwaysDraw(true);
    if (OpenLevel(runtime, driver, static_cast<int>(state.range(0)), state) == nullptr) {
        return;
    }
    const benchsupport::FrameMeter meter(benchsupport::FloorSeconds(*driver.screen()));
    for (auto _ : state) {
        driver.RunFrame(1.0 / 60);
        benchmark::DoNotOptimize(driver.screen()->CaptureKept());
    }
    meter.Report(state);
}
BENCHMARK(BM_MemoryLevelFrame)->Arg(1)->Arg(12)->Unit(benchmark::kMillisecond);

// The same with cards turning: two different cards are turned up every 1.5 seconds and turn back.
void BM_MemoryLevelFrameCardsTurning(benchmark::State& state) {
    platform::Runtime runtime(AllComponents(), ShippedAssets());
    platform::Driver driver(runtime, {});
    driver.renderer()->SetAlwaysDraw(true);
    if (OpenLevel(runtime, driver, static_cast<int>(state.range(0)), state) == nullptr) {
        return;
    }
    const std::vector<CardButton*> cards = TwoDifferentCards(runtime);
    if (cards.size() < 2) {
        state.SkipWithError("no two different cards");
        return;
    }
    int frame = 0;
    const benchsupport::FrameMeter meter(benchsupport::FloorSeconds(*driver.screen()));
    for (auto _ : state) {
        if (frame % 90 == 0 || frame % 90 == 10) {
            cards[frame % 90 == 0 ? 0 : 1]->Press();
        }
        ++frame;
        driver.RunFrame(1.0 / 60);
        benchmark::DoNotOptimize(driver.screen()->CaptureKept());
    }
    meter.Report(state);
}
BENCHMARK(BM_MemoryLevelFrameCardsTurning)->Arg(12)->Unit(benchmark::kMillisecond);

// The level drawn whole each frame, as after a screen change.
void BM_MemoryLevelFullRedraw(benchmark::State& state) {
    platform::Runtime runtime(AllComponents(), ShippedAssets());
    platform::Driver driver(runtime, {});
    driver.renderer()->SetAlwaysDraw(true);
    if (OpenLevel(runtime, driver, static_cast<int>(state.range(0)), state) == nullptr) {
        return;
    }
    const benchsupport::FrameMeter meter(benchsupport::FloorSeconds(*driver.screen()));
    for (auto _ : state) {
        driver.renderer()->Invalidate();
        driver.RunFrame(1.0 / 60);
        benchmark::DoNotOptimize(driver.screen()->CaptureKept());
    }
    meter.Report(state);
}
BENCHMARK(BM_MemoryLevelFullRedraw)->Arg(12)->Unit(benchmark::kMillisecond);

// The logic of a level's frame alone (nothing drawn): updates, sequences, animation, layout.
void BM_MemoryLevelLogicFrame(benchmark::State& state) {
    platform::Runtime runtime(AllComponents(), ShippedAssets());
    platform::DriverOptions options;
    options.drawing = false;
    platform::Driver driver(runtime, options);
    if (OpenLevel(runtime, driver, static_cast<int>(state.range(0)), state) == nullptr) {
        return;
    }
    const benchsupport::FrameMeter meter;
    const uint64_t laidOut = driver.ui().laidOutCount();
    for (auto _ : state) {
        driver.RunFrame(1.0 / 60);
    }
    meter.Report(state);
    // Rectangles laid out per frame: a level waiting for a tap moves none.
    state.counters["laid out/frame"] =
        benchmark::Counter(static_cast<double>(driver.ui().laidOutCount() - laidOut),
                           benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_MemoryLevelLogicFrame)->Arg(1)->Arg(12)->Unit(benchmark::kMicrosecond);

}  // namespace
