// The mode table of the mode-choice screen and the default background it asks for.

#include "memory/play/main_screen_controller.h"

#include <gtest/gtest.h>

#include "memory/memory_world.h"

namespace memorytest {
namespace {

// The word "normal" is listed twice with different multipliers, which tells a lookup that stops at
// the first match from one that goes on to the last. The probe on the root receives what the
// screen below it sends.
class ModeTable : public ::testing::Test {
  protected:
    void SetUp() override {
        world.Load(R"({ "objects": [ { "name": "Shell", "components": [ { "type": "ShellProbe" } ],
          "children": [ { "name": "Main", "components": [ { "type": "MainScreenController",
            "Modes": [ { "mode": "easy", "Multiplier": 1 }, { "mode": "normal", "Multiplier": 2 },
                       { "mode": "hard", "Multiplier": 3 }, { "mode": "normal", "Multiplier": 5 } ]
          } ] } ] } ] })");
    }
    MainScreenController& table() { return world.Get<MainScreenController>("Shell/Main"); }
    MemoryWorld world;
};

TEST_F(ModeTable, MultipliersComeFromTheLastMatchingEntryAndZeroForAnUnknownWord) {
    // The comparison is exact, so "Easy" with a capital is as unknown as the empty word.
    const std::pair<const char*, int> cases[] = {{"easy", 1}, {"normal", 5}, {"hard", 3},
                                                 {"Easy", 0}, {"", 0},       {"expert", 0}};
    for (const auto& [word, multiplier] : cases) {
        EXPECT_EQ(table().GetMultiplier(word), multiplier) << word;
    }
}

TEST_F(ModeTable, TheListOfModesIsACopyInTableOrder) {
    std::vector<std::string> modes = table().GetModes();
    EXPECT_EQ(modes, (std::vector<std::string>{"easy", "normal", "hard", "normal"}));
    // Changing the returned list and asking again shows that callers cannot alter the table
    // through it.
    modes[0] = "changed";
    EXPECT_EQ(table().GetModes()[0], "easy");
}

TEST_F(ModeTable, EveryShowingAsksForTheDefaultBackground) {
    platform::Object& main = world.Find("Shell/Main");
    main.SetActive(false);
    main.SetActive(true);
    // One message comes from the load and one from the second showing. Hiding the screen sends
    // none.
    EXPECT_EQ(world.probe().seen,
              (std::vector<std::string>{"SetBackground:default", "SetBackground:default"}));
}

}  // namespace
}  // namespace memorytest
