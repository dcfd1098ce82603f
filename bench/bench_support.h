#pragma once

// What the frame benchmarks share: the process's allocation count, the floor of a drawn frame
// measured in the same run, and the counters each steady-frame benchmark reports.

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>

namespace platform {
class Screen;
}

namespace benchsupport {

// Every operator new of the process so far.
uint64_t AllocationCount();
// Every malloc, calloc and realloc of the process so far (operator new's among them); 0 where
// they are not counted (under a sanitizer, or another C library).
uint64_t MallocCount();

// The floor every drawn frame of this screen pays, in seconds: clearing the output and reading it
// back into a kept picture (the median of a few tries).
double FloorSeconds(platform::Screen& screen);

// Started just before a benchmark's loop; after it, reports "x floor" (the time of one iteration
// over the floor, when one is given) and "allocs/frame" (heap allocations per iteration). Work
// set up between Pause and Resume, beside the benchmark's own PauseTiming, counts for neither.
// Where the C library's allocations are counted it also reports "mallocs/frame": every block
// the libraries beneath take as well (SDL's surfaces and textures, the font engine's buffers).
class FrameMeter {
  public:
    explicit FrameMeter(double floorSeconds = 0)
        : floor_(floorSeconds),
          allocations_(AllocationCount()),
          mallocs_(MallocCount()),
          start_(std::chrono::steady_clock::now()) {}
    void Pause();
    void Resume();
    void Report(benchmark::State& state) const;

  private:
    double floor_;
    uint64_t allocations_;
    uint64_t mallocs_;
    std::chrono::steady_clock::time_point start_;
    std::chrono::steady_clock::time_point pausedAt_{};
    uint64_t allocationsAtPause_ = 0;
    std::chrono::steady_clock::duration paused_{};
    uint64_t allocationsPaused_ = 0;
    uint64_t mallocsAtPause_ = 0;
    uint64_t mallocsPaused_ = 0;
};

}  // namespace benchsupport
