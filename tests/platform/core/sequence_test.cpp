/*
 * Checks when timed sequences start, wait, resume and stop, and how the runtime works out when the
 * next frame is due. The fixture puts a Stepper under a parent object. Its sequences add entries
 * such as "begin@1", a label and the frame number, to one list, so a comparison covers both order
 * and timing. A sequence runs at once up to its first wait and goes on from there only while
 * World::Frames advances the runtime.
 */
#include <gtest/gtest.h>

#include "platform/core/core_fixture.h"
#include "platform/core/log.h"
#include "platform/core/reflection.h"

#include <functional>
#include <limits>

using coretest::Stepper;
using coretest::World;
using Steps = std::vector<std::string>;

namespace {

// Marks where drawing happens, to place end-of-frame resumption after it.
struct DrawProbe : platform::FrameSystem {
    // Has to be set before the first frame is drawn, since Draw uses it without a check.
    Stepper* stepper = nullptr;
    void Draw(platform::Runtime&) override { stepper->steps.push_back("draw"); }
};

class Sequences : public ::testing::Test {
  protected:
    // The extra parent lets tests hide or destroy the Stepper through an ancestor.
    Sequences() {
        parent = world.runtime().CreateObject("Parent");
        stepper = world.runtime().CreateObject("Stepper", parent)->AddComponent<Stepper>();
    }
    World world;
    platform::Object* parent = nullptr;
    Stepper* stepper = nullptr;
};

// What the registration of a timed sequence accepts as its parameters.
static_assert(platform::CopiedIntoTheFrame<>);
// Values and plain pointers may be parameters, because the sequence keeps its own copy of them
// across its waits.
static_assert(platform::CopiedIntoTheFrame<int, std::string, platform::Object*, platform::Value>);
// A reference is refused: the caller's argument may be gone by the time the sequence resumes after
// a wait.
static_assert(!platform::CopiedIntoTheFrame<const std::string&>);
static_assert(!platform::CopiedIntoTheFrame<int, std::string&&>);

}  // namespace

TEST_F(Sequences, WaitSecondsResumesOnTheFirstFrameAtOrPastTheTime) {
    world.Frames(1);  // frame 1
    stepper->StartSequence("Seconds", 0.5f);
    world.Frames(40);
    // Started at 1/60 s; 0.5 s later is frame 31, exactly, despite float steps.
    EXPECT_EQ(stepper->steps, (Steps{"begin@1", "end@31"}));
}

TEST_F(Sequences, GameSecondsFollowTheTimeScaleAndRealSecondsDoNot) {
    // At half speed 0.5 game seconds last one real second, which is 60 frames of 1/60 s, while 0.5
    // real seconds last 30.
    world.runtime().SetTimeScale(0.5f);
    stepper->StartSequence("Seconds", 0.5f);
    stepper->StartSequence("Realtime", 0.5f);
    world.Frames(70);
    EXPECT_EQ(stepper->steps, (Steps{"begin@0", "real@30", "end@60"}));
}

TEST_F(Sequences, NextFrameResumesOncePerFrameNeverInTheFrameItWaited) {
    world.Frames(2);
    stepper->StartSequence("Frames");
    world.Frames(3);
    EXPECT_EQ(stepper->steps, (Steps{"f0@2", "f1@3", "f2@4"}));
}

TEST_F(Sequences, EndOfFrameResumesAfterDrawingInTheSameFrame) {
    DrawProbe probe;
    probe.stepper = stepper;
    world.runtime().AddSystem(&probe);
    stepper->StartSequence("UntilEndOfFrame");
    // The sequence first waits for a frame, so it has not reached its end-of-frame wait yet.
    EXPECT_FALSE(world.runtime().HasEndOfFrameWaiters());
    world.Frames(1);
    EXPECT_EQ(stepper->steps, (Steps{"before-end@1", "draw", "end-of-frame@1"}));
    // The probe is a local variable and the world outlives it, so it has to be taken out before
    // the test ends.
    world.runtime().RemoveSystem(&probe);
}

TEST_F(Sequences, HidingAnAncestorStopsPendingSequencesForGood) {
    stepper->StartSequence("Frames");
    stepper->StartSequence("Seconds", 0.1f);
    EXPECT_EQ(stepper->PendingSequenceCount(), 2u);
    parent->SetActive(false);
    EXPECT_EQ(stepper->PendingSequenceCount(), 0u);
    parent->SetActive(true);
    // 30 frames are half a second, well past the 0.1 s wait, so a sequence that had survived the
    // hide would show up.
    world.Frames(30);
    EXPECT_EQ(stepper->steps, (Steps{"f0@0", "begin@0"})) << "nothing resumes after a hide";
}

TEST_F(Sequences, ASequenceThatHidesItsOwnObjectRunsToItsNextWaitAndStops) {
    stepper->StartSequence("HideSelf");
    world.Frames(5);
    EXPECT_EQ(stepper->steps, (Steps{"after-hide@1"}));
    EXPECT_EQ(stepper->PendingSequenceCount(), 0u);
}

TEST_F(Sequences, DestroyingTheOwnerMidWaitFreesTheSequence) {
    // Under AddressSanitizer a resumption after this would be a use-after-free.
    stepper->StartSequence("Seconds", 1.0f);
    // This destroys the Stepper too, so the pointer must not be used from here on. The test looks
    // for the parent by name instead.
    world.runtime().Destroy(parent);
    // 90 frames pass the one-second wait, so a sequence left behind would have been resumed.
    world.Frames(90);
    EXPECT_EQ(world.runtime().FindObject("Parent"), nullptr);
}

TEST_F(Sequences, ASequenceStartsAnotherByNameAndAHiddenObjectStartsNone) {
    stepper->StartSequence("Chain");
    world.Frames(3);
    // "f0@1" comes before "chained@1" because the started sequence runs to its first wait before
    // the one that started it goes on.
    EXPECT_EQ(stepper->steps, (Steps{"f0@1", "chained@1", "f1@2", "f2@3"}));

    platform::log::TakeRecent();
    parent->SetActive(false);
    EXPECT_FALSE(stepper->StartSequence("Frames"));
    // The object is still hidden, yet the message is about the unknown name, so the name is
    // checked before the hidden state.
    EXPECT_FALSE(stepper->StartSequence("NoSuchSequence"));
    const auto lines = platform::log::TakeRecent();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_NE(lines[0].find("the object is hidden"), std::string::npos) << lines[0];
    EXPECT_NE(lines[1].find("has no sequence named NoSuchSequence"), std::string::npos) << lines[1];
}

TEST(FrameDue, TheNextFrameIsDueAtTheNearestWaitOrAtOnceWhileSomethingRunsEveryFrame) {
    const double never = std::numeric_limits<double>::infinity();
    struct Case {
        const char* what;
        float timeScale;
        std::function<void(World&, Stepper&)> start;
        double due;  // unscaled seconds
    };
    // Game seconds are divided by the time scale: 0.5 at half speed is due in 1.0 real seconds,
    // and at scale 0 the wait never ends. With several waits the nearest counts, so 0.25 real
    // seconds win over 1.0.
    const Case cases[] = {
        {"nothing waits", 1, [](World&, Stepper&) {}, never},
        {"game seconds", 1, [](World&, Stepper& s) { s.StartSequence("Seconds", 0.5f); }, 0.5},
        {"game seconds at half speed", 0.5f,
         [](World&, Stepper& s) { s.StartSequence("Seconds", 0.5f); }, 1.0},
        {"real seconds, nearer than the game seconds", 0.5f,
         [](World&, Stepper& s) {
             s.StartSequence("Realtime", 0.25f);
             s.StartSequence("Seconds", 0.5f);
         },
         0.25},
        {"game time stands still", 0, [](World&, Stepper& s) { s.StartSequence("Seconds", 0.5f); },
         never},
        {"a sequence waits for the next frame", 1,
         [](World&, Stepper& s) { s.StartSequence("Frames"); }, 0},
        {"a component updates every frame", 1,
         [](World& w, Stepper&) {
             w.runtime().CreateObject("Updating")->AddComponent<coretest::Recorder>();
             w.Frames(1);
         },
         0},
    };
    for (const Case& c : cases) {
        World world;
        auto* stepper = world.runtime().CreateObject("Stepper")->AddComponent<Stepper>();
        world.Frames(1);
        world.runtime().SetTimeScale(c.timeScale);
        c.start(world, *stepper);
        const double due = world.runtime().SecondsUntilDue();
        // Infinity is compared directly, because the difference of two infinities is not a number
        // and suits no tolerance.
        if (c.due == never) {
            EXPECT_EQ(due, never) << c.what;
        } else {
            EXPECT_NEAR(due, c.due, 1e-6) << c.what;
        }
    }
}
