// The achievements screen: rebuilding its list (eighteen rows copied from the prototype, their
// texts translated and capitalised) and one drawn frame of the open screen at 1080 x 1920.

#include <benchmark/benchmark.h>

#include <string>

#include "memory/shell/achievement_board_controller.h"
#include "memory/shell/main_controller.h"
#include "platform/core/runtime.h"
#include "platform/prefs/preferences.h"
#include "platform/render/driver.h"
#include "platform/render/renderer.h"
#include "platform/render/screen.h"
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
    for (auto _ : state) {
        driver.RunFrame(1.0 / 60);
        platform::SurfacePtr frame = driver.screen()->Capture();
        benchmark::DoNotOptimize(frame.get());
    }
}
BENCHMARK(BM_AchievementScreenFrame)->Unit(benchmark::kMillisecond);

}  // namespace
