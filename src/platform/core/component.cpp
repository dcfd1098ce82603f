/*
 * Keeps a component's active state in step with its object and runs its timed sequences, which are
 * coroutines. RefreshActive compares the wanted state with the last one and calls the lifecycle
 * hooks on a change; going inactive also stops the sequences. StartSequence stores a coroutine
 * handle in sequences_ and runs it to its first wait, and ResumeDue carries it on in later phases.
 * Stopping either empties an entry or marks a running coroutine cancelled, and whoever resumed
 * that one destroys it once control returns.
 */
#include "platform/core/component.h"

#include <algorithm>

#include "platform/core/log.h"
#include "platform/core/object.h"
#include "platform/core/reflection.h"
#include "platform/core/runtime.h"

namespace platform {

namespace {
// Begins at 1 because StartSequence returns 0 when nothing is left pending.
uint64_t g_nextSequenceId = 1;
// Slack in seconds for clocks with rounding error: with wakeAt 1.0, a time of 0.9999995 already
// counts as due.
constexpr double kTimeTolerance = 1e-6;
}  // namespace

Component::~Component() {
    // Never resumed again: the frames go with their owner.
    for (Running& r : sequences_) {
        if (r.handle) {
            r.handle.destroy();
        }
    }
    sequences_.clear();
    if (object_ != nullptr) {
        runtime().OnComponentGone(*this);
    }
}

Runtime& Component::runtime() const {
    return object_->runtime();
}

std::string_view Component::typeName() const {
    return class_->name;
}

void Component::SetEnabled(bool enabled) {
    if (enabled_ == enabled) {
        return;
    }
    enabled_ = enabled;
    // A layout group or a fit switched on or off places the object and its children anew.
    object_->MarkLayoutStale();
    if (Object* parent = object_->parent()) {
        parent->MarkLayoutStale();
    }
    RefreshActive();
}

// Does nothing when the state is unchanged, so repeated calls are harmless.
void Component::RefreshActive() {
    // Awake belongs to the object being shown, whether or not the component is enabled.
    if (!awoken_ && !destroyed_ && object_->activeInHierarchy()) {
        // Set before the call, so that a SetEnabled inside Awake cannot run Awake a second time.
        awoken_ = true;
        Awake();
    }
    // Worked out after Awake: a component that disables itself there never gets OnEnable.
    const bool shouldBeActive = enabled_ && !destroyed_ && object_->activeInHierarchy();
    if (shouldBeActive == active_) {
        return;
    }
    // Changed before the hooks run, so OnEnable may start sequences while OnDisable is refused new
    // ones.
    active_ = shouldBeActive;
    if (active_) {
        runtime().OnComponentActive(*this);
        OnEnable();
    } else {
        runtime().OnComponentInactive(*this);
        OnDisable();
        StopAllSequences();
    }
}

uint64_t Component::StartSequence(Sequence sequence, std::string_view name) {
    if (!sequence.Valid()) {
        return 0;
    }
    if (!active_) {
        log::Error("cannot start the sequence " + std::string(name) + " of " +
                   std::string(typeName()) + " on " + object_->Path() +
                   ": the object is hidden or the component disabled");
        return 0;
    }
    Sequence::Handle handle = sequence.Release();
    auto& promise = handle.promise();
    promise.runtime = &runtime();
    const uint64_t id = g_nextSequenceId++;
    // Listed before the first resume, so that the body can already be found by a stop it calls
    // itself.
    sequences_.push_back({handle, name, id});
    runtime().OnComponentHasSequences(*this);

    // Runs at once up to its first wait, as a call would.
    promise.running = true;
    handle.resume();
    promise.running = false;
    // Looked up by id, since the body may have started other sequences and moved the vector's
    // entries. The promise reference stays good because it lives in the coroutine frame.
    auto it = std::find_if(sequences_.begin(), sequences_.end(),
                           [id](const Running& r) { return r.id == id; });
    if (it == sequences_.end()) {
        return 0;  // already destroyed by a stop inside
    }
    if (handle.done() || promise.cancelled) {
        handle.destroy();
        sequences_.erase(it);
        return 0;
    }
    return id;
}

bool Component::StartSequence(std::string_view name, const Value& argument) {
    const OperationInfo* op = class_->FindOperation(name);
    if (op == nullptr || !op->isSequence) {
        log::Error(std::string(typeName()) + " has no sequence named " + std::string(name));
        return false;
    }
    if (!active_) {
        log::Error("cannot start the sequence " + std::string(name) + " of " +
                   std::string(typeName()) + " on " + object_->Path() +
                   ": the object is hidden or the component disabled");
        return false;
    }
    const Value args[] = {argument};
    // An empty value means no argument: the operation is then invoked with an empty span.
    const bool hasArgument = !std::holds_alternative<std::monostate>(argument);
    CallResult result = op->invoke(*this, std::span<const Value>(args, hasArgument ? 1 : 0));
    if (!result.ok()) {
        log::Error(std::string(typeName()) + "." + std::string(name) + ": " + result.error);
    }
    return result.ok();
}

void Component::StopSequence(uint64_t id) {
    for (Running& r : sequences_) {
        if (r.id == id && r.handle) {
            // A coroutine cannot be destroyed while it is executing, so it is only marked and runs
            // on to its next suspension.
            if (r.handle.promise().running) {
                r.handle.promise().cancelled = true;
            } else {
                r.handle.destroy();
                // The entry stays in place, emptied, so that a loop over the indices in ResumeDue
                // is not shifted; Compact removes it later.
                r.handle = {};
            }
        }
    }
}

void Component::StopAllSequences() {
    for (Running& r : sequences_) {
        if (r.handle) {
            StopSequence(r.id);
        }
    }
}

size_t Component::PendingSequenceCount() const {
    return static_cast<size_t>(
        std::count_if(sequences_.begin(), sequences_.end(),
                      [](const Running& r) { return r.handle && !r.handle.promise().cancelled; }));
}

bool Component::ResumeDue(WaitKind phase, uint64_t frame, double gameTime, double realTime) {
    // Sequences started while this runs are appended and wait for their own turn.
    const size_t count = sequences_.size();
    for (size_t i = 0; i < count; ++i) {
        Sequence::Handle handle = sequences_[i].handle;
        if (!handle) {
            continue;
        }
        auto& promise = handle.promise();
        if (promise.running) {
            continue;  // this very sequence is further up the call chain
        }
        bool due = false;
        switch (promise.wait) {
            case WaitKind::NextFrame:
                // A wait begun in frame 10 is not met before frame 11, however often this phase
                // runs.
                due = phase == WaitKind::NextFrame && promise.suspendedFrame < frame;
                break;
            case WaitKind::GameSeconds:
                due = phase == WaitKind::NextFrame && promise.suspendedFrame < frame &&
                      gameTime + kTimeTolerance >= promise.wakeAt;
                break;
            case WaitKind::RealSeconds:
                due = phase == WaitKind::NextFrame && promise.suspendedFrame < frame &&
                      realTime + kTimeTolerance >= promise.wakeAt;
                break;
            case WaitKind::EndOfFrame:
                // Has no frame check, so a wait begun during this frame ends with the same frame.
                due = phase == WaitKind::EndOfFrame;
                break;
            case WaitKind::None:
                break;
        }
        if (!due) {
            continue;
        }
        // Cleared before the resume, not after, so as not to wipe the next wait.
        promise.wait = WaitKind::None;
        promise.running = true;
        handle.resume();
        promise.running = false;
        // The vector may have grown meanwhile; find the entry by index again.
        if (handle.done() || promise.cancelled) {
            handle.destroy();
            sequences_[i].handle = {};
        }
    }
    Compact();
    return !sequences_.empty();
}

void Component::Compact() {
    std::erase_if(sequences_, [](const Running& r) { return !r.handle; });
}

}  // namespace platform
