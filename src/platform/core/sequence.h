#pragma once

#include <coroutine>
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <utility>

namespace platform {

class Component;
class Runtime;

// What a suspended sequence waits for.
enum class WaitKind : uint8_t {
    None,         // not started, or running
    NextFrame,    // the next frame's resumption phase
    GameSeconds,  // game time (scaled) reaching a point
    RealSeconds,  // unscaled time reaching a point
    EndOfFrame,   // after the current frame is drawn
};

// A timed sequence: a C++20 coroutine that a component owns and the frame loop resumes.
//
//     platform::Sequence Card::EvaluateCard() {
//         co_await platform::WaitSeconds(0.5f);
//         ...
//     }
//
// A Sequence value is only a handle that moves into its owner with Component::StartSequence; the
// coroutine frame lives exactly as long as the owner keeps it. Hiding or destroying the owner's
// object destroys the frame, so a sequence can never resume after its owner is gone.
// Parameters are taken by value: a sequence must not refer to its caller's locals.
class Sequence {
  public:
    struct promise_type {
        WaitKind wait = WaitKind::None;
        double wakeAt = 0;  // for the two kinds of seconds
        uint64_t suspendedFrame = 0;
        Runtime* runtime = nullptr;  // set when the sequence starts
        bool running = false;        // inside resume(), possibly deep in a call chain
        bool cancelled = false;      // stopped while running; destroyed as soon as it suspends

        Sequence get_return_object() {
            return Sequence(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();
        // A finished sequence's frame is kept for the next one of about its size instead of
        // going back to the heap, so sequences started again and again (a poll that starts
        // itself anew, a fade at each press) allocate nothing once the first has run.
        static void* operator new(std::size_t size);
        static void operator delete(void* frame, std::size_t size) noexcept;
    };
    using Handle = std::coroutine_handle<promise_type>;

    Sequence() = default;
    explicit Sequence(Handle handle) : handle_(handle) {}
    Sequence(Sequence&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
    Sequence& operator=(Sequence&& other) noexcept {
        if (this != &other) {
            Reset();
            handle_ = std::exchange(other.handle_, {});
        }
        return *this;
    }
    Sequence(const Sequence&) = delete;
    Sequence& operator=(const Sequence&) = delete;
    ~Sequence() { Reset(); }

    bool Valid() const { return static_cast<bool>(handle_); }
    Handle Release() { return std::exchange(handle_, {}); }

  private:
    void Reset() {
        if (handle_) {
            handle_.destroy();
            handle_ = {};
        }
    }
    Handle handle_;
};

// --- What a sequence can wait for --------------------------------------------------------------

// Waits until this much game time (scaled by the time scale) has passed.
struct WaitSeconds {
    float seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Sequence::Handle handle) const noexcept;
    void await_resume() const noexcept {}
};

// Waits until this much unscaled time has passed.
struct WaitSecondsRealtime {
    float seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Sequence::Handle handle) const noexcept;
    void await_resume() const noexcept {}
};

// Waits for the next frame's resumption phase.
struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Sequence::Handle handle) const noexcept;
    void await_resume() const noexcept {}
};

// Waits until the current frame has been drawn (screen capture reads the pixels then).
struct EndOfFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Sequence::Handle handle) const noexcept;
    void await_resume() const noexcept {}
};

}  // namespace platform
