/*
 * Supplies the memory for sequence frames, logs exceptions that leave a sequence, and records what
 * a suspended one waits for. Frames of up to 2 KB pass through a pool of the current thread,
 * larger ones go straight to the heap. The waits write into the promise and read the clock from
 * its runtime, so that pointer must be set before a sequence first runs.
 */
#include "platform/core/sequence.h"

#include <exception>
#include <new>
#include <utility>

#include "platform/core/log.h"
#include "platform/core/runtime.h"

namespace platform {

namespace {

// Frames by size, in steps of 64 bytes up to 2 KB; larger ones come from the heap each time.
// Each thread keeps its own lists, and at most kMostKept frames of each size.
constexpr std::size_t kStep = 64;
constexpr std::size_t kSizes = 32;
constexpr int kMostKept = 64;

// Set once the thread's pool is gone: a frame freed later still goes back to the heap.
thread_local bool poolGone = false;

class FramePool {
  public:
    FramePool() = default;
    FramePool(const FramePool&) = delete;
    FramePool& operator=(const FramePool&) = delete;
    ~FramePool() {
        poolGone = true;
        for (Free*& head : free_) {
            while (head != nullptr) {
                ::operator delete(std::exchange(head, head->next));
            }
        }
    }
    // Rounds up to whole steps: 64 bytes give 1, 65 give 2, and 100 give 2, a block of 128.
    static std::size_t SizeOf(std::size_t size) { return (size + kStep - 1) / kStep; }
    void* Take(std::size_t steps) {
        Free*& head = free_[steps - 1];
        if (head == nullptr) {
            // Allocates the full step, not the size asked for, so the block fits any later frame
            // of the same step.
            return ::operator new(steps* kStep);
        }
        --kept_[steps - 1];
        return std::exchange(head, head->next);
    }
    void Give(void* frame, std::size_t steps) {
        if (kept_[steps - 1] >= kMostKept) {
            ::operator delete(frame);
            return;
        }
        ++kept_[steps - 1];
        // The link is stored in the freed frame itself, so the list needs no memory of its own.
        free_[steps - 1] = new (frame) Free{free_[steps - 1]};
    }

  private:
    struct Free {
        Free* next;
    };
    Free* free_[kSizes] = {};
    int kept_[kSizes] = {};
};

// Null once this thread's pool is destroyed; callers then use the heap.
FramePool* Pool() {
    if (poolGone) {
        return nullptr;
    }
    thread_local FramePool pool;
    return &pool;
}

}  // namespace

void* Sequence::promise_type::operator new(std::size_t size) {
    const std::size_t steps = FramePool::SizeOf(size);
    FramePool* pool = steps == 0 || steps > kSizes ? nullptr : Pool();
    return pool != nullptr ? pool->Take(steps) : ::operator new(size);
}

void Sequence::promise_type::operator delete(void* frame, std::size_t size) noexcept {
    const std::size_t steps = FramePool::SizeOf(size);
    // The block may come from another thread's pool or the heap; both use the global operator new,
    // so either list can take it.
    FramePool* pool = steps == 0 || steps > kSizes ? nullptr : Pool();
    if (pool != nullptr) {
        pool->Give(frame, steps);
    } else {
        ::operator delete(frame);
    }
}

// Logs and returns, so the exception does not reach whoever resumed the sequence, which then ends
// at its final suspension.
void Sequence::promise_type::unhandled_exception() {
    try {
        throw;
    } catch (const std::exception& e) {
        log::Error(std::string("a timed sequence stopped on an exception: ") + e.what());
    } catch (...) {
        log::Error("a timed sequence stopped on an exception");
    }
}

namespace {

void Suspend(Sequence::Handle handle, WaitKind kind, double wakeAt) {
    auto& promise = handle.promise();
    promise.wait = kind;
    promise.wakeAt = wakeAt;
    promise.suspendedFrame = promise.runtime->time().frameCount;
}

}  // namespace

void WaitSeconds::await_suspend(Sequence::Handle handle) const noexcept {
    // Stores a point in time, not a duration: 0.5 seconds asked for at time 10 gives 10.5.
    Suspend(handle, WaitKind::GameSeconds, handle.promise().runtime->time().time + seconds);
}

void WaitSecondsRealtime::await_suspend(Sequence::Handle handle) const noexcept {
    Suspend(handle, WaitKind::RealSeconds, handle.promise().runtime->time().unscaledTime + seconds);
}

void NextFrame::await_suspend(Sequence::Handle handle) const noexcept {
    Suspend(handle, WaitKind::NextFrame, 0);
}

void EndOfFrame::await_suspend(Sequence::Handle handle) const noexcept {
    Suspend(handle, WaitKind::EndOfFrame, 0);
}

}  // namespace platform
