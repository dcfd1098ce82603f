// The runtime core's costs: a message by name, a frame of a busy scene, and the heap traffic of a
// steady frame (which should be none).

#include <benchmark/benchmark.h>

#include "bench_support.h"
#include "platform/core/object.h"
#include "platform/core/reflection.h"
#include "platform/core/runtime.h"

namespace {

// Offers one of each kind of work timed here: an update per frame, an operation called by name and
// a sequence that waits.
class Ticker : public platform::Component {
    PLATFORM_COMPONENT(Ticker);
    int ticks = 0;
    float phase = 0;
    void Update() override {
        phase += runtime().time().deltaTime;
        object().SetLocalRotation(phase * 30.0f);
    }
    void Add(int amount) { ticks += amount; }
    // Never finishes, so the number of pending sequences stays constant during a run. At 60 steps
    // a second the wait lasts about three frames, and the NextFrame adds one more.
    platform::Sequence Pulse() {
        for (;;) {
            co_await platform::WaitSeconds{0.05f};
            ++ticks;
            co_await platform::NextFrame{};
        }
    }
};

// These strings are what SendMessage and StartSequence are given below, so a name has to change in
// both places.
void Ticker::Describe(platform::ClassBuilder<Ticker>& c) {
    c.Operation("Add", &Ticker::Add);
    c.Sequence("Pulse", &Ticker::Pulse);
}

class Idle : public platform::Component {
    PLATFORM_COMPONENT(Idle);
};
void Idle::Describe(platform::ClassBuilder<Idle>&) {}

// The registry is declared before the runtime and so destroyed after it. Both classes are added
// before the runtime is built from it.
struct Bench {
    Bench() {
        registry.Add<Ticker>();
        registry.Add<Idle>();
        runtime = std::make_unique<platform::Runtime>(registry, platform::RuntimeOptions{});
    }
    platform::ClassRegistry registry;
    std::unique_ptr<platform::Runtime> runtime;
};

// The Ticker sits between two Idle components, which have no "Add", so a send also meets
// components that cannot answer it.
void BM_MessageByName(benchmark::State& state) {
    Bench bench;
    platform::Object* o = bench.runtime->CreateObject("Target");
    o->AddComponent<Idle>();
    o->AddComponent<Ticker>();
    o->AddComponent<Idle>();
    // Built once outside the loop, which keeps making the argument out of the timing.
    const platform::Value one = 1;
    for (auto _ : state) {
        benchmark::DoNotOptimize(o->SendMessage("Add", one));
    }
}
BENCHMARK(BM_MessageByName);

// 500 objects in 25 groups of 20, every tenth updating and five of them in each group pulsing:
// 50 updating components, 100 sequences pending at any time.
void BuildBusyScene(Bench& bench) {
    for (int g = 0; g < 25; ++g) {
        platform::Object* group = bench.runtime->CreateObject("Group" + std::to_string(g));
        for (int i = 0; i < 19; ++i) {
            platform::Object* o = bench.runtime->CreateObject("Item" + std::to_string(i), group);
            // Picks items 0 and 10 of the 19, two in each group.
            if (i % 10 == 0) {
                o->AddComponent<Ticker>();
            } else {
                o->AddComponent<Idle>();
            }
        }
        // Adds a further Ticker to each of the first four children, whatever they already hold,
        // and starts its sequence: 25 groups times 4 make the 100 sequences.
        for (int s = 0; s < 4; ++s) {
            group->child(static_cast<size_t>(s))->AddComponent<Ticker>()->StartSequence("Pulse");
        }
    }
}

void BM_FrameStep500Objects100Sequences(benchmark::State& state) {
    Bench bench;
    BuildBusyScene(bench);
    bench.runtime->Step(1.0f / 60);  // starts
    for (auto _ : state) {
        bench.runtime->Step(1.0f / 60);
    }
}
BENCHMARK(BM_FrameStep500Objects100Sequences);

void BM_HeapAllocationsPerSteadyFrame(benchmark::State& state) {
    Bench bench;
    BuildBusyScene(bench);
    // 120 steps are two seconds of game time, enough for each sequence to go round many times
    // before counting begins.
    for (int i = 0; i < 120; ++i) {
        bench.runtime->Step(1.0f / 60);  // past every first-time growth
    }
    // Built without a floor, so Report gives only the allocations per frame.
    const benchsupport::FrameMeter meter;
    for (auto _ : state) {
        bench.runtime->Step(1.0f / 60);
    }
    meter.Report(state);
}
BENCHMARK(BM_HeapAllocationsPerSteadyFrame);

}  // namespace
