// The achievements screen: rebuilding its list (eighteen rows copied from the prototype, their
// texts translated and capitalised) and one drawn frame of the open screen at 1080 x 1920.

#include <benchmark/benchmark.h>

#include "bench_support.h"

#include <string>

#include "memory/shell/achievement_board_controller.h"
#include "memory/shell/main_controller.h"
#include "platform/core/preferences.h"
#include "platform/core/runtime.h"
#include "platform/input/input_system.h"
#include "platform/loop/driver.h"
#include "platform/render/screen.h"
#include "platform/ui/renderer.h"
#include "registry/register_all.h"

namespace {

constexpr const char* kScreen = "Memory/Screens/AchievementsScreen";
constexpr const char* kBoard = "Memory/Screens/AchievementsScreen/List/Board";

platform::RuntimeOptions ShippedAssets() {
    platform::RuntimeOptions options;
    options.assetRoot = HALVORN_SOURCE_ASSETS;
    return options;
}

// The memory scene with its achievements screen open and half the achievements unlocked.
AchievementBoardController* OpenScreen(platform::Runtime& runtime, platform::Driver& driver,
                                       benchmark::State& state) {
    std::string error;
    if (!runtime.LoadSceneNow("memory", &error)) {
        state.SkipWithError(error.c_str());
        return nullptr;
    }
    driver.RunFrame(1.0 / 60);
    auto* board = runtime.FindObject(kBoard)->GetComponent<AchievementBoardController>();
    for (size_t i = 0; i < board->AchievementPool.size(); i += 2) {
        const std::string& uid = board->AchievementPool[i].Uid;
        runtime.prefs().SetInt("Achievement" + uid, 1);
        runtime.prefs().SetString("AchievementDate" + uid, "12/23/2026");
    }
    runtime.FindObject("Memory")->GetComponent<MainController>()->ToggleScreen(
        runtime.FindObject(kScreen));
    board->EvaluateAchievements();
    driver.RunFrame(1.0 / 60);
    return board;
}

void BM_AchievementListRebuild(benchmark::State& state) {
    platform::Runtime runtime(AllComponents(), ShippedAssets());
    platform::Driver driver(runtime, {});
    AchievementBoardController* board = OpenScreen(runtime, driver, state);
    if (board == nullptr) {
        return;
    }
    for (auto _ : state) {
        board->EvaluateAchievements();
        driver.RunFrame(1.0 / 60);  // lays the new rows out and destroys the old ones
    }
}
BENCHMARK(BM_AchievementListRebuild)->Unit(benchmark::kMillisecond);

void BM_AchievementScreenFrame(benchmark::State& state) {
    platform::Runtime runtime(AllComponents(), ShippedAssets());
    platform::Driver driver(runtime, {});
    driver.renderer()->SetAlwaysDraw(true);
    if (OpenScreen(runtime, driver, state) == nullptr) {
        return;
    }
    for (int i = 0; i < 30; ++i) {
        driver.RunFrame(1.0 / 60);
    }
    const benchsupport::FrameMeter meter(benchsupport::FloorSeconds(*driver.screen()));
    for (auto _ : state) {
        driver.RunFrame(1.0 / 60);
        benchmark::DoNotOptimize(driver.screen()->CaptureKept());
    }
    meter.Report(state);
}
BENCHMARK(BM_AchievementScreenFrame)->Unit(benchmark::kMillisecond);

// The list dragged up and down by a finger, a frame at a time: its rows move every frame.
void BM_AchievementListScrolling(benchmark::State& state) {
    platform::Runtime runtime(AllComponents(), ShippedAssets());
    platform::Driver driver(runtime, {});
    driver.renderer()->SetAlwaysDraw(true);
    if (OpenScreen(runtime, driver, state) == nullptr) {
        return;
    }
    platform::InputSystem& input = driver.input();
    float y = 900;
    float step = -12;
    input.InjectTouchBegan(1, {540, y});
    driver.RunFrame(1.0 / 60);
    const benchsupport::FrameMeter meter(benchsupport::FloorSeconds(*driver.screen()));
    for (auto _ : state) {
        y += step;
        if (y < 500 || y > 1300) {
            step = -step;
        }
        input.InjectTouchMoved(1, {540, y});
        driver.RunFrame(1.0 / 60);
        benchmark::DoNotOptimize(driver.screen()->CaptureKept());
    }
    meter.Report(state);
    input.InjectTouchEnded(1, {540, y});
}
BENCHMARK(BM_AchievementListScrolling)->Unit(benchmark::kMillisecond);

}  // namespace
