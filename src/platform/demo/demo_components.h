#pragma once

// The parts of the demo scene, which shows the runtime at work: per-frame calls, messages up the
// hierarchy, timed sequences started by name, template copies and destruction.

#include "platform/core/assets.h"
#include "platform/core/object.h"
#include "platform/core/reflection.h"

namespace platform {

// Turns its object at a steady speed.
class DemoSpinner : public Component {
    PLATFORM_COMPONENT(DemoSpinner);
    float DegreesPerSecond = 90;
    void Update() override;
};

// Counts what it is told and says so in the log.
class DemoCounter : public Component {
    PLATFORM_COMPONENT(DemoCounter);
    int Count = 0;
    void Add(int amount);
    int Total() { return Count; }
};

// Places copies of a template one after another, tells the counter upwards, and clears them.
class DemoLauncher : public Component {
    PLATFORM_COMPONENT(DemoLauncher);
    const Template* Piece = nullptr;
    Object* Container = nullptr;
    int Pieces = 3;
    float Interval = 0.5f;
    void Start() override;
    Sequence Launch();
    void Clear();
};

void RegisterDemoComponents(ClassRegistry& registry);

}  // namespace platform
