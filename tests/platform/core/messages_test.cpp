/*
 * Checks how operations are reached by name: through messages to an object, through direct calls
 * on a component, and through subscriptions to a typed event. The message tests load the same
 * small object tree into a fresh World, send to one object and then read what its receivers
 * recorded. Two stores are reached through free functions and not through the World, the event
 * list and the recent log lines, so a test empties them before the step it measures. The broadcast
 * test needs no World and builds its subscribers by hand.
 */
#include <gtest/gtest.h>

#include "platform/core/core_fixture.h"
#include "platform/core/event.h"
#include "platform/core/log.h"

using coretest::Events;
using coretest::LoudReceiver;
using coretest::Receiver;
using coretest::World;

namespace {

// Mid holds two receivers, so counts and order can show that both were reached. Leaf lies two
// levels below Top for the upward walk, and Other is a second root that a message sent inside the
// Top tree must not touch.
const char* kChain = R"({ "objects": [
  { "name": "Top", "components": [ { "type": "Receiver" } ],
    "children": [ { "name": "Mid", "components": [ { "type": "Receiver" }, { "type": "LoudReceiver" } ],
      "children": [ { "name": "Leaf", "components": [ { "type": "Receiver" } ] } ] } ] },
  { "name": "Other", "components": [ { "type": "Receiver" } ] }
] })";

}  // namespace

TEST(Messages, ReachEveryComponentOfTheObjectThatHasTheOperation) {
    World world;
    world.Load(kChain);
    platform::Object* mid = world.Find("Top/Mid");
    // The result is the number of components that ran the operation: the Receiver and the
    // LoudReceiver on Mid give 2.
    EXPECT_EQ(mid->SendMessage("Take", 5), 2);
    for (Receiver* r : mid->GetComponents<Receiver>()) {
        EXPECT_EQ(r->Total, 5) << "an inherited operation is found on the derived class too";
    }
    // The object above and the one below stay at 0, because SendMessage goes neither up nor down
    // the tree.
    EXPECT_EQ(world.Find("Top")->GetComponent<Receiver>()->Total, 0);
    EXPECT_EQ(world.Find("Top/Mid/Leaf")->GetComponent<Receiver>()->Total, 0);
}

TEST(Messages, SentUpwardsReachTheSenderAndEveryAncestorNearestFirst) {
    World world;
    world.Load(kChain);
    // Emptied first, so the exact comparison below covers this one send.
    Events().clear();
    // Mid appears twice in the expected list because both of its components answer before the walk
    // goes on to Top.
    world.Find("Top/Mid/Leaf")->SendMessageUpwards("Ping");
    EXPECT_EQ(Events(),
              (std::vector<std::string>{"Leaf:Ping", "Mid:Ping", "Mid:Ping", "Top:Ping"}));
    EXPECT_EQ(world.Find("Other")->GetComponent<Receiver>()->Total, 0);
}

TEST(Messages, NoReceiverIsNotAnErrorAndHiddenObjectsReceiveNothing) {
    World world;
    world.Load(kChain);
    platform::log::TakeRecent();
    EXPECT_EQ(world.Find("Top")->SendMessage("NobodyHasThis", 1), 0);
    // Only Top is switched off. Mid is hidden through its ancestor, and that alone makes the next
    // send return 0.
    world.Find("Top")->SetActive(false);
    EXPECT_EQ(world.Find("Top/Mid")->SendMessage("Take", 3), 0);
    EXPECT_EQ(world.Find("Top/Mid")->GetComponent<Receiver>()->Total, 0);
    EXPECT_TRUE(platform::log::TakeRecent().empty());
}

TEST(Messages, ArgumentsConvertWhereTheyCanAndMismatchesAreLoggedNotFatal) {
    World world;
    world.Load(kChain);
    platform::Object* other = world.Find("Other");
    Receiver* r = other->GetComponent<Receiver>();
    other->SendMessage("TakeFloat", 2);  // a whole number passes as a float
    EXPECT_FLOAT_EQ(r->LastFloat, 2.0f);
    other->SendMessage("Say", std::string("hej"));
    EXPECT_EQ(r->LastText, "hej");
    other->SendMessage("Ping", 7);  // a parameterless operation ignores the argument
    // Drops what the sends above may have logged, so the count of one line below belongs to the
    // mismatch alone.
    platform::log::TakeRecent();
    other->SendMessage("Take", std::string("seven"));
    EXPECT_EQ(r->Total, 0);
    const auto lines = platform::log::TakeRecent();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("argument 1 must be int, got text"), std::string::npos) << lines[0];
}

TEST(Messages, AMessageNamingASequenceStartsIt) {
    World world;
    world.Load(kChain);
    Receiver* r = world.Find("Other")->GetComponent<Receiver>();
    // Countdown is a sequence, yet it starts through the same call as a plain operation, with 3 as
    // its argument.
    world.Find("Other")->SendMessage("Countdown", 3);
    EXPECT_EQ(r->Total, 3) << "runs at once up to its first wait";
    // Total drops by one a frame: 3 at the start, 1 after two frames, 0 after the third, when no
    // sequence is left pending.
    world.Frames(2);
    EXPECT_EQ(r->Total, 1);
    world.Frames(1);
    EXPECT_EQ(r->Total, 0);
    EXPECT_EQ(r->PendingSequenceCount(), 0u);
}

TEST(Messages, OperationsCalledByNameReturnFormattedResults) {
    World world;
    world.Load(kChain);
    Receiver* r = world.Find("Other")->GetComponent<Receiver>();
    const platform::Value args[] = {2, 3};
    platform::CallResult sum = platform::CallOperation(*r, "Sum", args);
    ASSERT_TRUE(sum.ok()) << sum.error;
    EXPECT_EQ(sum.result, "5");
    EXPECT_EQ(platform::CallOperation(*r, "Sum", std::span(args, 1)).error,
              "takes 2 argument(s), got 1");
    EXPECT_EQ(platform::CallOperation(*r, "Nope", {}).error, "Receiver has no operation Nope");
    EXPECT_EQ(platform::FormatField(*world.Find("Top/Mid")->GetComponent<LoudReceiver>(), "Volume"),
              "11");
}

namespace {

struct Listener {
    // Points at the test's own vector, so several listeners write to one list and their order can
    // be compared.
    std::vector<std::string>* log;
    std::string name;
    void OnSlide(std::string key) { log->push_back(name + ":" + key); }
};

}  // namespace

TEST(Broadcast, SubscribersAddedOrRemovedDuringABroadcastFollowTheRules) {
    platform::Event<std::string> slide;
    std::vector<std::string> log;
    Listener a{&log, "a"}, b{&log, "b"}, late{&log, "late"};
    auto ca = slide.Subscribe<&Listener::OnSlide>(&a);
    // Both connections exist before the adder, which keeps their addresses and fills or cuts them
    // while the broadcast runs.
    platform::Event<std::string>::Connection cb;
    platform::Event<std::string>::Connection cl;

    struct Adder {
        platform::Event<std::string>* event;
        Listener* late;
        platform::Event<std::string>::Connection* lateConnection;
        platform::Event<std::string>::Connection* bConnection;
        void OnSlide(std::string) {
            *lateConnection = event->Subscribe<&Listener::OnSlide>(late);
            bConnection->Disconnect();
        }
    } adder{&slide, &late, &cl, &cb};
    // The order of subscribing matters: a is called before the adder, while b comes after it and
    // is still waiting for its turn when it is disconnected.
    auto cadder = slide.Subscribe<&Adder::OnSlide>(&adder);
    cb = slide.Subscribe<&Listener::OnSlide>(&b);

    slide.Broadcast("w");
    EXPECT_EQ(log, (std::vector<std::string>{"a:w"}))
        << "b removed, late added during the broadcast";
    cadder.Disconnect();
    slide.Broadcast("s");
    EXPECT_EQ(log, (std::vector<std::string>{"a:w", "a:s", "late:s"}));
    {
        auto scoped = slide.Subscribe<&Listener::OnSlide>(&b);
        EXPECT_EQ(slide.subscriberCount(), 3u);
    }
    EXPECT_EQ(slide.subscriberCount(), 2u) << "a connection going away unsubscribes";
}
