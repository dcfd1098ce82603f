/*
 * Pins down when, and in what order, the runtime calls the callbacks of components. The tests load
 * or change a scene of Recorder components, run single frames and compare the shared event list
 * after each step. Taking the list also empties it, so each comparison covers just the time since
 * the one before. The last test turns to the frame loop itself, with a system that adds more
 * systems while a phase is running.
 */
#include <gtest/gtest.h>

#include "platform/core/core_fixture.h"

using coretest::Events;
using coretest::Recorder;
using coretest::World;

namespace {

// A has an active child and a hidden one, and C is a second root. The hidden object records itself
// as H, so any H in a list means that it woke.
const char* kTwoLevels = R"({ "objects": [
  { "name": "A", "components": [ { "type": "Recorder", "Label": "A" } ],
    "children": [ { "name": "B", "components": [ { "type": "Recorder", "Label": "B" } ] },
                  { "name": "Hidden", "active": false,
                    "components": [ { "type": "Recorder", "Label": "H" } ] } ] },
  { "name": "C", "components": [ { "type": "Recorder", "Label": "C" } ] }
] })";

// Swaps in an empty list and hands back the old one. Calls that ignore the result are there to
// discard the events of loading and of the first frame.
std::vector<std::string> Take() {
    return std::exchange(Events(), {});
}

}  // namespace

TEST(Lifecycle, SceneLoadWakesParentsFirstAndStartsEveryoneBeforeTheFirstUpdate) {
    World world;
    world.Load(kTwoLevels);
    // Awake and OnEnable come as a pair for each component, before the next component wakes. H is
    // missing because its object is inactive.
    EXPECT_EQ(Take(), (std::vector<std::string>{"A:Awake", "A:OnEnable", "B:Awake", "B:OnEnable",
                                                "C:Awake", "C:OnEnable"}));
    world.Frames(1);
    // Start runs as a pass of its own: C has started before A gets its first update, so an Update
    // may rely on the Start of the others in the scene.
    EXPECT_EQ(Take(), (std::vector<std::string>{"A:Start", "B:Start", "C:Start", "A:Update",
                                                "B:Update", "C:Update"}));
    world.Frames(1);
    EXPECT_EQ(Take(), (std::vector<std::string>{"A:Update", "B:Update", "C:Update"}));
}

TEST(Lifecycle, AHiddenObjectWakesWhenFirstShownAndStartsOnlyOnce) {
    World world;
    world.Load(kTwoLevels);
    world.Frames(1);
    Take();
    platform::Object* hidden = world.Find("A/Hidden");
    hidden->SetActive(true);
    EXPECT_EQ(Take(), (std::vector<std::string>{"H:Awake", "H:OnEnable"}));
    world.Frames(1);
    // H starts ahead of the updates of this frame, although the others started long ago. It sits
    // under A in the tree but woke last, and it updates last.
    EXPECT_EQ(Take(), (std::vector<std::string>{"H:Start", "A:Update", "B:Update", "C:Update",
                                                "H:Update"}));
    hidden->SetActive(false);
    hidden->SetActive(true);
    world.Frames(1);
    // Switching off and on between two frames still reports both changes, but brings no second
    // Awake or Start.
    EXPECT_EQ(Take(), (std::vector<std::string>{"H:OnDisable", "H:OnEnable", "A:Update", "B:Update",
                                                "C:Update", "H:Update"}));
}

TEST(Lifecycle, HidingAParentDisablesItsChildrenAndStopsTheirUpdates) {
    World world;
    world.Load(kTwoLevels);
    world.Frames(1);
    Take();
    world.Find("A")->SetActive(false);
    EXPECT_EQ(Take(), (std::vector<std::string>{"A:OnDisable", "B:OnDisable"}));
    EXPECT_FALSE(world.Find("A/B")->activeInHierarchy());
    // B's own flag is untouched; it counts as inactive because A above it is hidden.
    EXPECT_TRUE(world.Find("A/B")->activeSelf());
    world.Frames(1);
    EXPECT_EQ(Take(), (std::vector<std::string>{"C:Update"}));
}

TEST(Lifecycle, DestroyTakesEffectAtTheEndOfTheFrame) {
    World world;
    world.Load(kTwoLevels);
    world.Frames(1);
    Take();
    platform::Object* a = world.Find("A");
    world.runtime().Destroy(a->Find("B"));
    // Still there, and still counted, until the frame ends.
    EXPECT_EQ(a->childCount(), 2u);
    EXPECT_NE(a->Find("B"), nullptr);
    world.Frames(1);
    EXPECT_EQ(Take(), (std::vector<std::string>{"A:Update", "B:Update", "C:Update", "B:OnDisable",
                                                "B:OnDestroy"}))
        << "destroyed outside a frame: it lives through the next frame and goes at its end";
    // Destroyed during the previous frame's end: gone now.
    EXPECT_EQ(a->childCount(), 1u);
    EXPECT_EQ(a->Find("B"), nullptr);
}

TEST(Lifecycle, DestroyedObjectsAreDisabledThenDestroyedChildrenToo) {
    World world;
    world.Load(kTwoLevels);
    world.Frames(1);
    Take();
    world.runtime().Destroy(world.Find("A"));
    world.Frames(1);
    // The whole subtree is disabled before the first OnDestroy, and in both passes the parent
    // comes before its child.
    const std::vector<std::string> events = Take();
    // The hidden child never woke, so it gets no OnDestroy.
    const std::vector<std::string> expected{"A:Update",    "B:Update",    "C:Update",
                                            "A:OnDisable", "B:OnDisable", "A:OnDestroy",
                                            "B:OnDestroy"};
    EXPECT_EQ(events, expected);
    EXPECT_EQ(world.runtime().FindObject("A"), nullptr);
}

TEST(Lifecycle, AnInstantiatedCopyWakesAtOnceAndStartsInTheNextFrame) {
    World world;
    world.Write(
        "templates/piece.json",
        R"({ "object": { "name": "Piece", "components": [ { "type": "Recorder", "Label": "P" } ] } })");
    world.Load(R"({ "objects": [ { "name": "Root" } ] })");
    // Templates are looked up by the bare name, without the folder or the extension of the file
    // written above.
    const platform::Template* piece = world.runtime().assets().Find<platform::Template>("piece");
    // An ASSERT rather than an EXPECT, because the next step dereferences the pointer.
    ASSERT_NE(piece, nullptr);
    platform::Object* copy = world.runtime().Instantiate(piece->root(), world.Find("Root"));
    EXPECT_EQ(copy->name(), "Piece");
    EXPECT_EQ(copy->Path(), "Root/Piece");
    EXPECT_EQ(Take(), (std::vector<std::string>{"P:Awake", "P:OnEnable"}));
    world.Frames(1);
    EXPECT_EQ(Take(), (std::vector<std::string>{"P:Start", "P:Update"}));
}

TEST(Lifecycle, ReplacingTheSceneDestroysItButKeepsObjectsMarkedToSurvive) {
    World world;
    world.Load(kTwoLevels);
    world.Frames(1);
    world.runtime().DontDestroyOnLoad(world.Find("C"));
    Take();
    world.Load(
        R"({ "objects": [ { "name": "D", "components": [ { "type": "Recorder", "Label": "D" } ] } ] })");
    const std::vector<std::string> events = Take();
    // Only the last event and the presence of others are checked, which leaves the order in which
    // the old scene is torn down open.
    EXPECT_EQ(events.back(), "D:OnEnable");
    EXPECT_NE(std::find(events.begin(), events.end(), "A:OnDestroy"), events.end());
    EXPECT_EQ(std::find(events.begin(), events.end(), "C:OnDestroy"), events.end());
    EXPECT_NE(world.runtime().FindObject("C"), nullptr);
    EXPECT_EQ(world.runtime().FindObject("A"), nullptr);
    EXPECT_EQ(world.runtime().sceneName(), "test");
}

TEST(Lifecycle, ADisabledComponentWakesButIsNotEnabled) {
    World world;
    world.Load(R"({ "objects": [ { "name": "A",
        "components": [ { "type": "Recorder", "Label": "A", "enabled": false } ] } ] })");
    world.Frames(1);
    // The object is active, so the component wakes, but Start and Update are held back along with
    // OnEnable. Once enabled, it starts in the next frame just before its first update.
    EXPECT_EQ(Take(), (std::vector<std::string>{"A:Awake"}));
    world.Find("A")->GetComponent<Recorder>()->SetEnabled(true);
    world.Frames(1);
    EXPECT_EQ(Take(), (std::vector<std::string>{"A:OnEnable", "A:Start", "A:Update"}));
}

namespace {

// A system that brings more systems into the frame loop while a phase runs, as a service made on
// first use by a scene that activates at the end of a frame does.
struct Spawner : platform::FrameSystem {
    // Borrowed from the test, which has to set it before the first frame runs and keep the vector
    // alive as long as this system is registered.
    std::vector<std::unique_ptr<platform::FrameSystem>>* owned;
    int ends = 0;
    void EndFrame(platform::Runtime& runtime) override {
        ++ends;
        for (int i = 0; i < 16; ++i) {
            owned->push_back(std::make_unique<platform::FrameSystem>());
            // The runtime is given a plain pointer, so ownership stays with the vector. The vector
            // may move its unique_ptrs as it grows, but the systems they point to stay where they
            // are.
            runtime.AddSystem(owned->back().get());
        }
    }
};

}  // namespace

TEST(FrameLoop, SystemsAddedDuringAPhaseJoinFromTheNextPhaseOn) {
    World world;
    std::vector<std::unique_ptr<platform::FrameSystem>> owned;
    Spawner spawner;
    spawner.owned = &owned;
    world.runtime().AddSystem(&spawner);
    world.Frames(3);  // under AddressSanitizer, walking a list that grew would be caught here
    EXPECT_EQ(spawner.ends, 3);
    // Three frames with 16 additions each make 48. The count of 3 above also shows that the
    // growing list did not cause a second call within a frame.
    EXPECT_EQ(owned.size(), 48u);
    // Locals are destroyed in reverse order, so the spawner and the vector go before the world.
    // Without these removals the runtime would be left holding pointers to destroyed systems.
    for (const auto& s : owned) {
        world.runtime().RemoveSystem(s.get());
    }
    world.runtime().RemoveSystem(&spawner);
}
