/*
 * Implements the sample components and the world that the platform's tests share. Each Describe
 * gives the platform a type's fields, operations or sequences under text names, which is how
 * scenes and console commands reach them. Recorder and Receiver::Ping append to one event list
 * shared by the whole process, while each Stepper keeps its own list of steps. World registers the
 * component classes while it is constructed, so a scene loaded afterwards can name them.
 */
#include "platform/core/core_fixture.h"

#include <gtest/gtest.h>

#include "platform/core/sequence.h"

namespace coretest {

std::vector<std::string>& Events() {
    // Built on first use and kept until the process ends, so events outlive the world that
    // produced them.
    static std::vector<std::string> events;
    return events;
}

void Recorder::Describe(platform::ClassBuilder<Recorder>& c) {
    c.Field("Label", &Recorder::Label);
}
void Recorder::Awake() {
    Events().push_back(Label + ":Awake");
}
void Recorder::OnEnable() {
    Events().push_back(Label + ":OnEnable");
}
void Recorder::Start() {
    Events().push_back(Label + ":Start");
}
void Recorder::Update() {
    Events().push_back(Label + ":Update");
}
void Recorder::OnDisable() {
    Events().push_back(Label + ":OnDisable");
}
void Recorder::OnDestroy() {
    Events().push_back(Label + ":OnDestroy");
}

void Receiver::Describe(platform::ClassBuilder<Receiver>& c) {
    c.Field("Total", &Receiver::Total);
    c.Field("LastFloat", &Receiver::LastFloat);
    c.Field("LastText", &Receiver::LastText);
    c.Operation("Ping", &Receiver::Ping);
    c.Operation("Take", &Receiver::Take);
    c.Operation("TakeFloat", &Receiver::TakeFloat);
    c.Operation("Say", &Receiver::Say);
    c.Operation("Sum", &Receiver::Sum);
    c.Sequence("Countdown", &Receiver::Countdown);
}

// Countdown(3) shows 3, 2 and 1 in Total, one frame apart, and 0 a frame later. With a start of
// zero or less the loop is skipped and Total becomes 0 without a wait.
platform::Sequence Receiver::Countdown(int from) {
    for (int i = from; i > 0; --i) {
        Total = i;
        co_await platform::NextFrame{};
    }
    Total = 0;
}

void Nested::Describe(platform::RecordBuilder<Nested>& r) {
    r.Field("Moves", &Nested::Moves);
    r.Field("Words", &Nested::Words);
}

void Linker::Describe(platform::ClassBuilder<Linker>& c) {
    c.Field("Target", &Linker::Target);
    c.Field("Peer", &Linker::Peer);
    c.Field("Items", &Linker::Items);
    c.Field("Levels", &Linker::Levels);
    c.Field("Tint", &Linker::Tint);
    c.Field("Offset", &Linker::Offset);
    c.Field("Argument", &Linker::Argument);
    c.Field("OnEvent", &Linker::OnEvent);
    c.Field("Piece", &Linker::Piece);
    c.Operation("Fire", &Linker::Fire);
}

void LoudReceiver::Describe(platform::ClassBuilder<LoudReceiver>& c) {
    // Naming the base is what lets a scene set Total on a LoudReceiver and lets a lookup for
    // Receiver find one.
    c.Base<Receiver>();
    c.Field("Volume", &LoudReceiver::Volume);
}

void Stepper::Describe(platform::ClassBuilder<Stepper>& c) {
    c.Sequence("Seconds", &Stepper::Seconds);
    c.Sequence("Realtime", &Stepper::Realtime);
    c.Sequence("Frames", &Stepper::Frames);
    c.Sequence("UntilEndOfFrame", &Stepper::UntilEndOfFrame);
    c.Sequence("HideSelf", &Stepper::HideSelf);
    c.Sequence("Chain", &Stepper::Chain);
}

void Stepper::Note(const std::string& what) {
    // The frame count is read when the note is made, so a note after a co_await carries the frame
    // in which the sequence resumed: "f1@4" means frame 4.
    steps.push_back(what + "@" + std::to_string(runtime().time().frameCount));
}

platform::Sequence Stepper::Seconds(float seconds) {
    Note("begin");
    co_await platform::WaitSeconds{seconds};
    Note("end");
}

platform::Sequence Stepper::Realtime(float seconds) {
    co_await platform::WaitSecondsRealtime{seconds};
    Note("real");
}

platform::Sequence Stepper::Frames() {
    Note("f0");
    co_await platform::NextFrame{};
    Note("f1");
    co_await platform::NextFrame{};
    Note("f2");
}

platform::Sequence Stepper::UntilEndOfFrame() {
    co_await platform::NextFrame{};
    Note("before-end");
    co_await platform::EndOfFrame{};
    Note("end-of-frame");
}

platform::Sequence Stepper::HideSelf() {
    co_await platform::NextFrame{};
    object().SetActive(false);
    Note("after-hide");  // runs on to its next wait, which never returns
    co_await platform::NextFrame{};
    Note("never");
}

platform::Sequence Stepper::Chain() {
    co_await platform::NextFrame{};
    // Started by the name given in Describe and not awaited, so "chained" is noted before f1 and
    // f2, which need further frames.
    StartSequence("Frames");
    Note("chained");
}

World::World()
    : SceneWorld(
          [](platform::ClassRegistry& registry) {
              // Nested is not in this list because it is a record stored inside Linker's Levels,
              // not a component.
              registry.Add<Recorder>();
              registry.Add<Receiver>();
              registry.Add<Linker>();
              registry.Add<LoudReceiver>();
              registry.Add<Stepper>();
          },
          {.label = "core"}) {
    // Drops what an earlier test left behind. Creating a second World within one test would also
    // wipe the events of the first, so take them before that.
    Events().clear();
}

platform::Object* World::Find(std::string_view path) {
    platform::Object* found = runtime().FindObject(path);
    // A failed expectation does not end the test, so the nullptr still reaches the caller.
    EXPECT_NE(found, nullptr) << "no object at " << path;
    return found;
}

}  // namespace coretest
