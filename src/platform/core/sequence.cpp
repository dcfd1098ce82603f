/*
 * Suspends timed sequences by writing the kind of wait, its wake time and the current frame number
 * into the promise, which must already hold its runtime; nothing here resumes them.
 */
#include "platform/core/sequence.h"

#include <exception>

#include "platform/core/log.h"
#include "platform/core/runtime.h"

namespace platform {

void Sequence::promise_type::unhandled_exception() {
    try {
        // Rethrowing is how the handlers reach the exception's type; as neither lets it out, the
        // coroutine goes on to its final suspend point.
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
    // Counts from the start of the frame: at time 10.0, waiting 0.5 gives wakeAt 10.5.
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
