/*
 * Plays a motion on top of whatever its target shows, without taking over the values set by
 * others. Start links the tracks to holds, which remember for an object and property what the
 * motion last added or multiplied; Apply samples the tracks and writes through those holds. The
 * animation system holds a plain pointer to the run from Start until Finish or the destructor
 * removes it. Holds outlive Finish, so the next motion on the same target can tell the object's
 * own value from what the last motion left behind.
 */
#include "platform/anim/motion_run.h"

#include <algorithm>

#include "platform/anim/animated_look.h"
#include "platform/anim/animation_system.h"
#include "platform/core/object.h"
#include "platform/core/runtime.h"

namespace platform {

namespace {

using Property = Motion::Property;

// The value that a multiplying property is scaled from. Position and rotation return 0 because
// Apply works out their resting place from the object's present value.
float BaseOf(Object& o, Property p) {
    switch (p) {
        case Property::ScaleX:
            return o.localScale().x;
        case Property::ScaleY:
            return o.localScale().y;
        case Property::Alpha:
            return AnimatedLook::Current().Alpha(o);
        default:
            return 0;
    }
}

}  // namespace

// Leaves the system's list without writing the motion's end to the objects, unlike Finish.
MotionRun::~MotionRun() {
    if (running()) {
        if (AnimationSystem* system = AnimationSystem::Of(*runtime_)) {
            system->RemoveRun(this);
        }
    }
}

void MotionRun::Start(Runtime& runtime, Object& target, const Motion* motion) {
    // Comes before the null check, so starting with no motion still ends the current one, and the
    // holds carry its final values into the code below.
    Finish();
    if (motion == nullptr) {
        return;
    }
    AnimationSystem* system = AnimationSystem::Of(runtime);
    // Holds point at objects under the old target, so they are dropped for a new one. Finish
    // clears target_, which is why lastTarget_ remembers it.
    if (target_ != &target && lastTarget_ != &target) {
        holds_.clear();
    }
    runtime_ = &runtime;
    target_ = &target;
    lastTarget_ = &target;
    motion_ = motion;
    // Fixed for the whole run: trackHolds_ is matched by index to this set of tracks, so a change
    // of the setting must not swap them midway.
    reduced_ = system != nullptr && system->reducedMotion();
    time_ = 0;
    // Properties back at rest start afresh: someone else may have moved them since.
    std::erase_if(holds_, [](const Hold& h) { return h.value == Motion::Rest(h.property); });
    const auto& tracks = motion->tracks(reduced_);
    // One hold index per track, -1 where the path finds no object. Indices stay valid while holds_
    // grows, which pointers would not.
    trackHolds_.assign(tracks.size(), -1);
    for (size_t i = 0; i < tracks.size(); ++i) {
        Object* o = tracks[i].path.empty() ? &target : target.Find(tracks[i].path);
        if (o == nullptr) {
            continue;
        }
        const Motion::Property p = tracks[i].property;
        // Reusing a hold keeps the true base. If a fade-out ended with alpha 0 on a base of 1,
        // reading the object again would give a base of 0, and a following fade-in would stay
        // invisible.
        auto held = std::find_if(holds_.begin(), holds_.end(),
                                 [&](const Hold& h) { return h.object == o && h.property == p; });
        if (held == holds_.end()) {
            holds_.push_back({o, p, BaseOf(*o, p), Motion::Rest(p)});
            held = holds_.end() - 1;
        }
        trackHolds_[i] = static_cast<int>(held - holds_.begin());
    }
    Apply(0);
    // With no system to advance it, or nothing to wait for, the motion goes straight to its end.
    if (system == nullptr || motion->length(reduced_) <= 0) {
        Finish();
        return;
    }
    system->AddRun(this);
}

void MotionRun::Finish() {
    if (!running()) {
        return;
    }
    // The end must be written while the motion and its holds are still linked to the target.
    Apply(motion_->length(reduced_));
    if (AnimationSystem* system = AnimationSystem::Of(*runtime_)) {
        system->RemoveRun(this);
    }
    target_ = nullptr;
}

void MotionRun::Advance(float seconds) {
    if (!running()) {
        return;
    }
    time_ += seconds;
    // Finish samples at the exact length, so a 0.2 s motion that reaches 0.21 s still lands on its
    // last keys.
    if (time_ >= motion_->length(reduced_)) {
        Finish();
    } else {
        Apply(time_);
    }
}

void MotionRun::Apply(float seconds) {
    const AnimatedLook& look = AnimatedLook::Current();
    const auto& tracks = motion_->tracks(reduced_);
    for (size_t i = 0; i < tracks.size(); ++i) {
        if (trackHolds_[i] < 0) {
            continue;
        }
        const Motion::Track& track = tracks[i];
        Hold& hold = holds_[static_cast<size_t>(trackHolds_[i])];
        Object& o = *hold.object;
        const float value = Motion::Sample(track, seconds);
        switch (track.property) {
            case Property::PositionX:
            case Property::PositionY: {
                const int axis = track.property == Property::PositionX ? 0 : 1;
                // A laid-out object moves its offsets, so the move holds even before the first
                // layout places it (which writes its position from the offsets).
                Vec2 lo;
                Vec2 hi;
                const bool laidOut = look.Offsets(o, lo, hi);
                const Vec2 wasLo = lo;
                const Vec2 wasHi = hi;
                Vec3 p = o.localPosition();
                // Points at the numbers to move: the same axis of both offsets, which shifts a
                // laid-out object without resizing it, or the position twice.
                float* now[2] = {axis == 0 ? &lo.x : &lo.y, axis == 0 ? &hi.x : &hi.y};
                if (!laidOut) {
                    now[0] = now[1] = axis == 0 ? &p.x : &p.y;
                }
                // A number that differs from the one last written was changed by someone else.
                // Suppose the motion added -60 to a rest of 100 and wrote 40, and the object now
                // stands at 55: the rest becomes 55 + 60 = 115.
                if (!hold.placed || *now[0] != hold.written[0] || *now[1] != hold.written[1]) {
                    // First placed, or moved by someone else since: the rest moves along.
                    for (int e = 0; e < 2; ++e) {
                        hold.rest[e] = *now[e] - hold.value;
                    }
                    hold.placed = true;
                }
                for (int e = 0; e < 2; ++e) {
                    *now[e] = hold.written[e] = hold.rest[e] + value;
                }
                if (laidOut) {
                    if (!(lo == wasLo) || !(hi == wasHi)) {
                        look.SetOffsets(o, lo, hi);
                    }
                } else if (!(p == o.localPosition())) {
                    o.SetLocalPosition(p);
                }
                break;
            }
            case Property::Rotation: {
                // Takes off the last value and adds the new one, so turns made by others remain:
                // at 30 degrees with 10 from the motion, a new value of 4 gives 24.
                const float r = o.localRotation() + value - hold.value;
                if (r != o.localRotation()) {
                    o.SetLocalRotation(r);
                }
                break;
            }
            case Property::ScaleX:
            case Property::ScaleY: {
                // Scaled from the stored base, not from the present scale, which already contains
                // the previous step and would compound.
                Vec3 s = o.localScale();
                (track.property == Property::ScaleX ? s.x : s.y) = hold.base * value;
                if (!(s == o.localScale())) {
                    o.SetLocalScale(s);
                }
                break;
            }
            case Property::Alpha:
                look.SetAlpha(o, hold.base * value);
                break;
        }
        // Must follow the write: the next step subtracts this value for position and rotation, and
        // Start compares it with rest to decide whether the hold can go.
        hold.value = value;
    }
}

}  // namespace platform
