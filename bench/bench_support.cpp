#include "bench_support.h"

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <new>
#include <vector>

#include "platform/render/screen.h"

namespace {

std::atomic<uint64_t> g_allocations{0};
std::atomic<uint64_t> g_mallocs{0};

}  // namespace

// Counts every block the C library hands out, the libraries' own (SDL's surfaces and textures,
// the font engine's buffers) as well as operator new's, so a benchmark can report them per frame.
// Not under a sanitizer, which replaces these itself.
#if defined(__GLIBC__) && !defined(__SANITIZE_ADDRESS__)
#define HALVORN_COUNT_MALLOC 1
extern "C" {
void* __libc_malloc(std::size_t size);
void* __libc_calloc(std::size_t count, std::size_t size);
void* __libc_realloc(void* p, std::size_t size);
void* malloc(std::size_t size) noexcept {
    g_mallocs.fetch_add(1, std::memory_order_relaxed);
    return __libc_malloc(size);
}
void* calloc(std::size_t count, std::size_t size) noexcept {
    g_mallocs.fetch_add(1, std::memory_order_relaxed);
    return __libc_calloc(count, size);
}
void* realloc(void* p, std::size_t size) noexcept {
    g_mallocs.fetch_add(1, std::memory_order_relaxed);
    return __libc_realloc(p, size);
}
}
#endif

// The replacements below pair malloc with free, which GCC cannot see through once inlined.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

// Counts every allocation of the process, so a benchmark can report allocations per frame.
void* operator new(std::size_t size) {
    // Relaxed order is enough, since only the total matters and no other data depends on it. The
    // default array form of new calls this one, so arrays count as well; direct calls of malloc do
    // not.
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    // malloc may return null for a size of 0, which would look like running out of memory, so one
    // byte is asked for instead.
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

uint64_t MallocCount() {
    return g_mallocs.load(std::memory_order_relaxed);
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
    // Of 21 tries, index 10 has ten on either side, so it is the median, and a few slow tries do
    // not shift it. nth_element puts it in place without a full sort.
    std::nth_element(tries.begin(), tries.begin() + 10, tries.end());
    return tries[10];
}

void FrameMeter::Pause() {
    pausedAt_ = std::chrono::steady_clock::now();
    allocationsAtPause_ = AllocationCount();
    mallocsAtPause_ = MallocCount();
}

void FrameMeter::Resume() {
    paused_ += std::chrono::steady_clock::now() - pausedAt_;
    allocationsPaused_ += AllocationCount() - allocationsAtPause_;
    mallocsPaused_ += MallocCount() - mallocsAtPause_;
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
#ifdef HALVORN_COUNT_MALLOC
    state.counters["mallocs/frame"] =
        static_cast<double>(MallocCount() - mallocs_ - mallocsPaused_) / iterations;
#endif
}

}  // namespace benchsupport
