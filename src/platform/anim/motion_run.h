#pragma once

#include <vector>

#include "platform/anim/motion.h"

namespace platform {

class Object;
class Runtime;

// One motion under way on one object, advanced by the animation system in unscaled time (a menu
// of a paused game still moves). The component that starts a run owns it and ends it at the
// latest in its OnDisable, so a run never outlives the object it moves; ending a run (or
// starting another) first puts the object where the motion ends, so a motion cut short never
// leaves it half-moved. A motion that ends away from the rest (a press that holds a control
// squashed) hands the rest on to the next motion of the same run on the same object, which
// moves from there (the release springs back to the true rest).
class MotionRun {
  public:
    MotionRun() = default;
    MotionRun(const MotionRun&) = delete;
    MotionRun& operator=(const MotionRun&) = delete;
    ~MotionRun();

    // Starts the motion on target from its first keys (with reduced motion if the animation
    // system says so). Without an animation system (a runtime that draws nothing) the motion
    // ends at once. A null motion only ends what was running.
    void Start(Runtime& runtime, Object& target, const Motion* motion);
    // Jumps to the end and stops.
    void Finish();
    bool running() const { return target_ != nullptr; }
    const Motion* motion() const { return motion_; }

    // Moves the run on; called by the animation system. Ends the run when time is up.
    void Advance(float seconds);

  private:
    // One property of one object, as the motions of this run have moved it.
    struct Hold {
        Object* object = nullptr;
        Motion::Property property = Motion::Property::Alpha;
        float base = 1;   // what a multiplying value multiplies: the property at rest
        float value = 0;  // the value last applied (what is added, or the factor)
        // A moved property's rest and what was last written over it (both ends of a laid-out
        // object's offsets along the axis): as long as nobody else writes, the motion ends on
        // the rest exactly, with no rounding left over.
        bool placed = false;
        float rest[2] = {0, 0};
        float written[2] = {0, 0};
    };
    void Apply(float seconds);

    Runtime* runtime_ = nullptr;
    Object* target_ = nullptr;
    Object* lastTarget_ = nullptr;
    const Motion* motion_ = nullptr;
    bool reduced_ = false;
    float time_ = 0;
    std::vector<Hold> holds_;
    std::vector<int> trackHolds_;  // per track, its hold (-1: its object is missing)
};

}  // namespace platform
