/*
 * Finds the animation system of a runtime through a static map and, in LateUpdate, advances first
 * the registered animators and then the motion runs. Both are held as raw pointers that the system
 * does not own, so each has to be removed before it is destroyed. Either list may change while the
 * pass is under way: animators are walked from a snapshot, runs by index, with a null in the place
 * of a removed one.
 */
#include "platform/anim/animation_system.h"

#include <algorithm>
#include <unordered_map>

#include "platform/anim/animator.h"
#include "platform/anim/motion_run.h"

namespace platform {

namespace {

std::unordered_map<const Runtime*, AnimationSystem*>& Systems() {
    static std::unordered_map<const Runtime*, AnimationSystem*> systems;
    return systems;
}

}  // namespace

AnimationSystem::AnimationSystem(Runtime& runtime) : runtime_(runtime) {
    Systems()[&runtime] = this;
}

AnimationSystem::~AnimationSystem() {
    // A later system for the same runtime takes over the map entry, so the earlier one must not
    // erase it when it goes.
    if (auto it = Systems().find(&runtime_); it != Systems().end() && it->second == this) {
        Systems().erase(it);
    }
}

AnimationSystem* AnimationSystem::Of(Runtime& runtime) {
    auto it = Systems().find(&runtime);
    return it == Systems().end() ? nullptr : it->second;
}

void AnimationSystem::Add(Animator* animator) {
    if (std::find(animators_.begin(), animators_.end(), animator) == animators_.end()) {
        animators_.push_back(animator);
    }
}

void AnimationSystem::Remove(Animator* animator) {
    std::erase(animators_, animator);
}

void AnimationSystem::AddRun(MotionRun* run) {
    if (std::find(runs_.begin(), runs_.end(), run) == runs_.end()) {
        runs_.push_back(run);
    }
}

void AnimationSystem::RemoveRun(MotionRun* run) {
    // Erasing here would shift the indices under LateUpdate's loop, which may be inside this very
    // run's Advance.
    std::replace(runs_.begin(), runs_.end(), run, static_cast<MotionRun*>(nullptr));
}

size_t AnimationSystem::runningMotions() const {
    return static_cast<size_t>(
        std::count_if(runs_.begin(), runs_.end(), [](const MotionRun* r) { return r != nullptr; }));
}

void AnimationSystem::LateUpdate(Runtime& runtime) {
    const Time& time = runtime.time();
    // Copied: applying a clip can show or hide objects, and with them other animators.
    advancing_.assign(animators_.begin(), animators_.end());
    for (Animator* a : advancing_) {
        // An earlier Advance in this pass may have removed this animator, so the snapshot's
        // pointer is looked up before it is used.
        if (std::find(animators_.begin(), animators_.end(), a) != animators_.end()) {
            a->Advance(a->UnscaledTime ? time.unscaledDeltaTime : time.deltaTime);
        }
    }
    // Runs started during the pass wait for the next frame; runs that end leave a null.
    const size_t count = runs_.size();
    // Indexing survives AddRun growing the vector during the pass, where iterators would not.
    for (size_t i = 0; i < count; ++i) {
        if (MotionRun* run = runs_[i]) {
            run->Advance(time.unscaledDeltaTime);
        }
    }
    std::erase(runs_, nullptr);
}

}  // namespace platform
