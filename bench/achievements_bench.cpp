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
#include "platform/ui/scroll_rect.h"
#include "registry/register_all.h"

namespace {

constexpr const char* kScreen = "Memory/Screens/AchievementsScreen";
constexpr const char* kBoard = "Memory/Screens/AchievementsScreen/List/Board";
constexpr const char* kList = "Memory/Screens/AchievementsScreen/List";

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
    // One frame runs before the board is touched, so the work the scene does in its first frame is
    // over.
    driver.RunFrame(1.0 / 60);
    auto* board = runtime.FindObject(kBoard)->GetComponent<AchievementBoardController>();
    // The step of 2 unlocks entries 0, 2, 4 and so on: nine out of a pool of eighteen. Each
    // unlocked entry needs two preferences, a flag and a date, whose keys both end in its Uid.
    for (size_t i = 0; i < board->AchievementPool.size(); i += 2) {
        const std::string& uid = board->AchievementPool[i].Uid;
        runtime.prefs().SetInt("Achievement" + uid, 1);
        runtime.prefs().SetString("AchievementDate" + uid, "12/23/2026");
    }
    runtime.FindObject("Memory")->GetComponent<MainController>()->ToggleScreen(
        runtime.FindObject(kScreen));
    // Comes after the preferences are written, so that the rows are built from the new unlocks;
    // the frame after it lets the new list settle before the caller starts timing.
    board->EvaluateAchievements();
    driver.RunFrame(1.0 / 60);
    return board;
}

void BM_AchievementListRebuild(benchmark::State& state) {
    platform::Runtime runtime(AllComponents(), ShippedAssets());
    platform::Driver driver(runtime, {});
    AchievementBoardController* board = OpenScreen(runtime, driver, state);
    // OpenScreen has already marked the benchmark as skipped with the reason, so returning is
    // enough.
    if (board == nullptr) {
        return;
    }
    for (auto _ : state) {
        // Rebuild and frame are timed together. Without the frame, the replaced rows would pile up
        // from one iteration to the next.
        board->EvaluateAchievements();
        driver.RunFrame(1.0 / 60);  // lays the new rows out and destroys the old ones
    }
}
BENCHMARK(BM_AchievementListRebuild)->Unit(benchmark::kMillisecond);

void BM_AchievementScreenFrame(benchmark::State& state) {
    platform::Runtime runtime(AllComponents(), ShippedAssets());
    platform::Driver driver(runtime, {});
    // Has frames drawn even when nothing on the screen has changed; this screen stands still, and
    // the loop is meant to time drawing.
    driver.renderer()->SetAlwaysDraw(true);
    if (OpenScreen(runtime, driver, state) == nullptr) {
        return;
    }
    // Thirty frames, half a second of game time, pass untimed, which keeps the first-time work of
    // the newly opened screen out of the figures.
    for (int i = 0; i < 30; ++i) {
        driver.RunFrame(1.0 / 60);
    }
    // The floor is measured while the argument is evaluated, before the meter notes its start time
    // and allocation count, so measuring it adds to neither.
    const benchsupport::FrameMeter meter(benchsupport::FloorSeconds(*driver.screen()));
    for (auto _ : state) {
        driver.RunFrame(1.0 / 60);
        // The picture is read back in each iteration because the floor includes the same read;
        // that makes the two times comparable.
        benchmark::DoNotOptimize(driver.screen()->CaptureKept());
    }
    meter.Report(state);
}
BENCHMARK(BM_AchievementScreenFrame)->Unit(benchmark::kMillisecond);

// The list dragged by a finger at a steady 12 pixels a frame (720 a second), turning back before
// either end so that every frame scrolls it, after the screen has come in and settled.
void BM_AchievementListScrolling(benchmark::State& state) {
    platform::Runtime runtime(AllComponents(), ShippedAssets());
    platform::Driver driver(runtime, {});
    driver.renderer()->SetAlwaysDraw(true);
    if (OpenScreen(runtime, driver, state) == nullptr) {
        return;
    }
    for (int i = 0; i < 60; ++i) {
        driver.RunFrame(1.0 / 60);
    }
    const auto* list = runtime.FindObject(kList)->GetComponent<platform::ScrollRect>();
    platform::InputSystem& input = driver.input();
    // Pixels from the bottom: a finger going up takes the list towards its end.
    float y = 260;
    float step = 12;
    constexpr float kTurn = 60;  // units short of an end where the finger turns back
    input.InjectTouchBegan(1, {540, y});
    driver.RunFrame(1.0 / 60);
    const benchsupport::FrameMeter meter(benchsupport::FloorSeconds(*driver.screen()));
    for (auto _ : state) {
        if ((step > 0 && list->offset() > list->range() - kTurn) ||
            (step < 0 && list->offset() < kTurn)) {
            step = -step;
        }
        y += step;
        input.InjectTouchMoved(1, {540, y});
        driver.RunFrame(1.0 / 60);
        benchmark::DoNotOptimize(driver.screen()->CaptureKept());
    }
    meter.Report(state);
    input.InjectTouchEnded(1, {540, y});
}
BENCHMARK(BM_AchievementListScrolling)->Unit(benchmark::kMillisecond);

}  // namespace
