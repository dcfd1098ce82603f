/*
 * Runs a small demo in which a launcher places template copies over time and reports each one up
 * the hierarchy, where a counter can add it up. The Describe methods publish fields, operations
 * and sequences under text names, and the launcher reaches Launch and Add by those names.
 * RegisterDemoComponents adds the classes to the registry.
 */
#include "platform/demo/demo_components.h"

#include "platform/core/log.h"
#include "platform/core/runtime.h"

namespace platform {

void DemoSpinner::Describe(ClassBuilder<DemoSpinner>& c) {
    c.Field("DegreesPerSecond", &DemoSpinner::DegreesPerSecond);
}

void DemoSpinner::Update() {
    // Scaling by deltaTime keeps the speed independent of frame rate: 90 degrees per second over
    // 0.02 s adds 1.8.
    object().SetLocalRotation(object().localRotation() +
                              DegreesPerSecond * runtime().time().deltaTime);
}

void DemoCounter::Describe(ClassBuilder<DemoCounter>& c) {
    c.Field("Count", &DemoCounter::Count);
    c.Operation("Add", &DemoCounter::Add);
    c.Operation("Total", &DemoCounter::Total);
}

void DemoCounter::Add(int amount) {
    Count += amount;
    log::Info("demo: count " + std::to_string(Count));
}

void DemoLauncher::Describe(ClassBuilder<DemoLauncher>& c) {
    c.Field("Piece", &DemoLauncher::Piece);
    c.Field("Container", &DemoLauncher::Container);
    c.Field("Pieces", &DemoLauncher::Pieces);
    c.Field("Interval", &DemoLauncher::Interval);
    c.Sequence("Launch", &DemoLauncher::Launch);
    c.Operation("Clear", &DemoLauncher::Clear);
}

void DemoLauncher::Start() {
    // The text must match the name given to c.Sequence in Describe.
    StartSequence("Launch");
}

Sequence DemoLauncher::Launch() {
    // With 3 pieces and an interval of 0.5, copies land at x 0, 120 and 240 at about 0, 0.5 and 1
    // s; the log line follows at 1.5 and Clear at 2. Without a Piece the waits still pass.
    for (int i = 0; i < Pieces; ++i) {
        if (Piece != nullptr) {
            Object* piece = runtime().Instantiate(Piece->root(), Container);
            piece->SetLocalPosition({static_cast<float>(i) * 120.0f, 0, 0});
            piece->SendMessageUpwards("Add", 1);
        }
        co_await WaitSeconds{Interval};
    }
    log::Info("demo: launched " + std::to_string(Pieces));
    co_await WaitSeconds{Interval};
    Clear();
}

void DemoLauncher::Clear() {
    if (Container == nullptr) {
        return;
    }
    // Walking up by index relies on Destroy leaving the child list unchanged during the loop.
    for (size_t i = 0; i < Container->childCount(); ++i) {
        runtime().Destroy(Container->child(i));
    }
    log::Info("demo: cleared");
}

void RegisterDemoComponents(ClassRegistry& registry) {
    registry.Add<DemoSpinner>();
    registry.Add<DemoCounter>();
    registry.Add<DemoLauncher>();
}

}  // namespace platform
