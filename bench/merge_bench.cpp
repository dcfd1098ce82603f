// The merge game's play screen at 1080 x 1920: one frame while tiles glide (update and drawing,
// read back as a capture would), against the floor of clearing and reading back the same output;
// and a whole move attempt from the key press until the move lock is released.

#include <benchmark/benchmark.h>

#include "bench_support.h"

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "merge/cell_tovik.h"
#include "merge/fill_tovik.h"
#include "merge/game_controller_tovik.h"
#include "merge/main_controller_tovik.h"
#include "platform/anim/motion_player.h"
#include "platform/audio/play_record.h"
#include "platform/core/assets.h"
#include "platform/core/log.h"
#include "platform/core/object.h"
#include "platform/core/preferences.h"
#include "platform/core/runtime.h"
#include "platform/input/input_system.h"
#include "platform/loop/driver.h"
#include "platform/render/screen.h"
#include "platform/ui/renderer.h"
#include "registry/register_all.h"

namespace {

constexpr float kFrame = 1.0f / 60;

// Ten tiles of different values in the upper half of the board, so none combine: every move
// down slides them all the way across, and the game cannot run out of moves while measured.
const std::vector<int> kBusyBoard = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, -1, -1, -1, -1, -1, -1};

class PlayScreen {
  public:
    explicit PlayScreen(bool drawing) : prefs_(platform::Preferences::OpenInMemory()) {
        // Headless, no mixer drains the effects channels, so every move would warn of a dropped
        // sound on the benchmark's output.
        platform::log::SetEchoToStderr(false);
        GameControllerTovik::ResetMoveState();
        platform::RuntimeOptions options;
        options.assetRoot = HALVORN_SOURCE_ASSETS;
        options.seed = 7;
        runtime_ = std::make_unique<platform::Runtime>(AllComponents(), options);
        runtime_->SetPreferences(prefs_.get());
        platform::DriverOptions driverOptions;
        driverOptions.drawing = drawing;
        driver_ = std::make_unique<platform::Driver>(*runtime_, driverOptions);
        std::string error;
        if (!runtime_->LoadSceneNow("merge", &error)) {
            throw std::runtime_error(error);
        }
        if (drawing) {
            driver_->renderer()->SetAlwaysDraw(true);
        }
        Frame();
        runtime_->FindObject("Merge")->GetComponent<MainControllerTovik>()->StartGame();
        // The play screen comes in (its header and board slide into place, drawn whole each
        // frame): at rest before anything is measured.
        for (int i = 0; i < 60; ++i) {
            Frame();
        }
        game_ =
            runtime_->FindObject("Merge/Screens/LevelScreen")->GetComponent<GameControllerTovik>();
    }
    ~PlayScreen() { GameControllerTovik::ResetMoveState(); }

    void Frame() { driver_->RunFrame(kFrame); }

    // The busy board, at rest, with a free move lock.
    void Reset() {
        // The log and the play record keep what a test would read; nothing here reads them.
        platform::log::TakeRecent();
        platform::TakePlayedSounds();
        game_->ClearBoard();
        Frame();
        const auto* tile = runtime_->assets().Find<platform::Template>("merge-tile");
        for (size_t i = 0; i < kBusyBoard.size(); ++i) {
            if (kBusyBoard[i] < 0) {
                continue;
            }
            CellTovik* cell = game_->AllCells[i];
            platform::Object* copy = runtime_->Instantiate(tile->root(), &cell->object());
            // A placed tile scales in as a new one does; the busy board starts at rest.
            if (auto* motion = copy->GetComponent<platform::MotionPlayer>()) {
                motion->Finish();
            }
            cell->fill = copy->GetComponent<FillTovik>();
            cell->fill->FillValueUpdate(kBusyBoard[i]);
        }
        Frame();
        GameControllerTovik::ResetMoveState();
    }

    void PressDown() { driver_->input().InjectKey(platform::Key::S); }
    static bool Locked() { return GameControllerTovik::ticker > 0; }
    platform::Screen* screen() const { return driver_->screen(); }
    platform::Renderer* renderer() const { return driver_->renderer(); }

  private:
    std::unique_ptr<platform::Preferences> prefs_;
    std::unique_ptr<platform::Runtime> runtime_;
    std::unique_ptr<platform::Driver> driver_;
    GameControllerTovik* game_ = nullptr;
};

void BM_MergeClearAndReadBack(benchmark::State& state) {
    auto screen = platform::Screen::Open(platform::ScreenOptions{});
    SDL_Renderer* r = screen->renderer();
    for (auto _ : state) {
        SDL_SetRenderDrawColor(r, 250, 248, 239, 255);
        SDL_RenderClear(r);
        benchmark::DoNotOptimize(screen->CaptureKept());
    }
}
BENCHMARK(BM_MergeClearAndReadBack)->Unit(benchmark::kMillisecond);

// Every timed frame falls inside a move: when a move's lock is released, the board is set up
// again and the next move started outside the timing.
void BM_MergePlayFrameDuringMove(benchmark::State& state) {
    PlayScreen play(true);
    int moves = 0;
    benchsupport::FrameMeter meter(benchsupport::FloorSeconds(*play.screen()));
    for (auto _ : state) {
        if (!PlayScreen::Locked()) {
            state.PauseTiming();
            meter.Pause();
            play.Reset();
            play.PressDown();
            ++moves;
            meter.Resume();
            state.ResumeTiming();
        }
        play.Frame();
        benchmark::DoNotOptimize(play.screen()->CaptureKept());
    }
    meter.Report(state);
    state.counters["moves"] = moves;
}
BENCHMARK(BM_MergePlayFrameDuringMove)->Unit(benchmark::kMillisecond);

// The same board at rest: what the turned board costs to draw with nothing moving.
void BM_MergePlayFrameAtRest(benchmark::State& state) {
    PlayScreen play(true);
    play.Reset();
    for (int i = 0; i < 30; ++i) {
        play.Frame();
    }
    const benchsupport::FrameMeter meter(benchsupport::FloorSeconds(*play.screen()));
    for (auto _ : state) {
        play.Frame();
        benchmark::DoNotOptimize(play.screen()->CaptureKept());
    }
    meter.Report(state);
}

// The board at rest drawn whole, as after a screen change.
void BM_MergeFullRedraw(benchmark::State& state) {
    PlayScreen play(true);
    play.Reset();
    const benchsupport::FrameMeter meter(benchsupport::FloorSeconds(*play.screen()));
    for (auto _ : state) {
        play.renderer()->Invalidate();
        play.Frame();
        benchmark::DoNotOptimize(play.screen()->CaptureKept());
    }
    meter.Report(state);
}
BENCHMARK(BM_MergeFullRedraw)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MergePlayFrameAtRest)->Unit(benchmark::kMillisecond);

// From the key press to the released lock: the glide, the settle polls every 0.1 s of game time
// and the new tile. Argument 1 draws every frame as the game does, 0 runs the logic alone.
void BM_MergeMoveAttempt(benchmark::State& state) {
    PlayScreen play(state.range(0) != 0);
    int frames = 0;
    for (auto _ : state) {
        state.PauseTiming();
        play.Reset();
        state.ResumeTiming();
        play.PressDown();
        do {
            play.Frame();
            ++frames;
        } while (PlayScreen::Locked());
    }
    state.counters["frames"] = benchmark::Counter(frames, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_MergeMoveAttempt)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

}  // namespace
