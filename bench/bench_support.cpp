#include "bench_support.h"

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <new>
#include <vector>

#include "platform/render/screen.h"

namespace {

std::atomic<uint64_t> g_allocations{0};

}  // namespace

// The replacements below pair malloc with free, which GCC cannot see through once inlined.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

// Counts every allocation of the process, so a benchmark can report allocations per frame.
void* operator new(std::size_t size) {
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size ? size : 1)) {
        return p;
    }
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}

namespace benchsupport {

uint64_t AllocationCount() {
    return g_allocations.load(std::memory_order_relaxed);
}

double FloorSeconds(platform::Screen& screen) {
    SDL_Renderer* renderer = screen.renderer();
    std::vector<double> tries;
    for (int i = 0; i < 21; ++i) {
        const auto start = std::chrono::steady_clock::now();
        SDL_SetRenderDrawColor(renderer, 20, 16, 30, 255);
        SDL_RenderClear(renderer);
        benchmark::DoNotOptimize(screen.CaptureKept());
        tries.push_back(
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
    std::nth_element(tries.begin(), tries.begin() + 10, tries.end());
    return tries[10];
}

void FrameMeter::Pause() {
    pausedAt_ = std::chrono::steady_clock::now();
    allocationsAtPause_ = AllocationCount();
}

void FrameMeter::Resume() {
    paused_ += std::chrono::steady_clock::now() - pausedAt_;
    allocationsPaused_ += AllocationCount() - allocationsAtPause_;
}

void FrameMeter::Report(benchmark::State& state) const {
    const double iterations =
        static_cast<double>(std::max<benchmark::IterationCount>(state.iterations(), 1));
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start_ - paused_).count();
    if (floor_ > 0) {
        state.counters["x floor"] = seconds / iterations / floor_;
    }
    state.counters["allocs/frame"] =
        static_cast<double>(AllocationCount() - allocations_ - allocationsPaused_) / iterations;
}

}  // namespace benchsupport
