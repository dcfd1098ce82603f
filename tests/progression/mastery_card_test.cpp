// The memory game's mastery card, filled from the preference store each time it is shown.

#include <gtest/gtest.h>

#include "platform/render/picture.h"
#include "platform/ui/image.h"
#include "platform/ui/slider.h"
#include "platform/ui/text.h"
#include "progression/mastery_card_controller.h"
#include "shared/game_world.h"

namespace {

class MasteryCardTest : public testing::Test {
  protected:
    // The scene in Load names these three pictures, so they are registered before it is loaded.
    void SetUp() override {
        for (const char* name : {"novice", "adept", "master"}) {
            world.runtime().assets().Add(std::make_unique<platform::Picture>(name, nullptr));
        }
    }

    // The card starts inactive, so the tests decide when it is first filled. Its labels start as
    // "?" and the slider's maximum as 1000, values that no test expects, so a field the card fails
    // to write is noticed. The mode is pasted into the JSON as it stands and must therefore be a
    // plain word without quotes.
    void Load(const std::string& mode) {
        world.Load(R"({"objects": [
          {"name": "Rules", "components": [{"type": "MasteryLevelsController", "MasteryPortraits": [
              {"Portrait": "novice", "MinLevel": 0}, {"Portrait": "adept", "MinLevel": 2},
              {"Portrait": "master", "MinLevel": 10}]}]},
          {"name": "Card", "active": false, "components": [{"type": "MasteryCardController",
              "MasteryLevelsController": "Rules", "MasteryPortrait": "Card/Portrait",
              "MasteryLevel": "Card/Level", "TotalXP": "Card/Total", "FullRuns": "Card/Runs",
              "FinishedLevels": "Card/Levels", "LevelProgress": "Card/Progress",
              "MatchedPairs": "Card/Pairs", "Mode": ")" +
                   mode + R"("}],
           "children": [
            {"name": "Portrait", "components": [{"type": "Image"}]},
            {"name": "Level", "components": [{"type": "Text", "Content": "?"}]},
            {"name": "Total", "components": [{"type": "Text", "Content": "?"}]},
            {"name": "Runs", "components": [{"type": "Text", "Content": "?"}]},
            {"name": "Levels", "components": [{"type": "Text", "Content": "?"}]},
            {"name": "Pairs", "components": [{"type": "Text", "Content": "?"}]},
            {"name": "Progress", "components": [{"type": "Slider", "MaxValue": 1000}]}]}]})");
    }

    // The card fills itself on the change from inactive to active. Switching it off first makes
    // that change happen even when the card is already showing, as in the second call of
    // EachShowingReadsTheStoreAfresh.
    void Show() {
        world.Find("Card").SetActive(false);
        world.Find("Card").SetActive(true);
    }
    std::string Label(const char* name) {
        return world.Get<platform::Text>(std::string("Card/") + name).Content;
    }
    platform::Slider& progress() { return world.Get<platform::Slider>("Card/Progress"); }
    std::string portrait() { return world.Get<platform::Image>("Card/Portrait").PictureName(); }

    gametest::GameWorld world;
};

// A total of 0 lies in level 0, whose band runs from 0 to 4. Had the 500 of the easy mode been
// read instead, the level would be 11, because 4·11² = 484 is below 500 and 4·12² = 576 is not.
TEST_F(MasteryCardTest, UnplayedModeShowsZerosAndAnEmptyFirstBand) {
    world.prefs().SetInt("easy_totalEarnedXP", 500);  // another mode's values stay out
    Load("normal");
    Show();
    EXPECT_EQ(Label("Level"), "0");
    EXPECT_EQ(Label("Total"), "0 XP");
    EXPECT_EQ(Label("Runs"), "0");
    EXPECT_EQ(Label("Levels"), "0");
    EXPECT_EQ(Label("Pairs"), "0");
    EXPECT_EQ(portrait(), "novice");
    EXPECT_EQ(progress().MinValue, 0);
    EXPECT_EQ(progress().MaxValue, 4);
    EXPECT_EQ(progress().Value, 0);
}

// The store is filled after Load, so these values have to be read at the showing. Level 5 is past
// the adept minimum of 2 and short of the master minimum of 10, hence the middle portrait.
TEST_F(MasteryCardTest, EachShowingReadsTheStoreAfresh) {
    Load("hard");
    world.prefs().SetInt("hard_totalEarnedXP", 120);
    world.prefs().SetInt("hard_fullRuns", 2);
    world.prefs().SetInt("hard_finishedLevels", 9);
    world.prefs().SetInt("hard_matchedPairs", 41);
    Show();
    EXPECT_EQ(Label("Level"), "5");  // 100 < 120 <= 144
    EXPECT_EQ(Label("Total"), "120 XP");
    EXPECT_EQ(Label("Runs"), "2");
    EXPECT_EQ(Label("Levels"), "9");
    EXPECT_EQ(Label("Pairs"), "41");
    EXPECT_EQ(portrait(), "adept");
    EXPECT_EQ(progress().MinValue, 100);
    EXPECT_EQ(progress().MaxValue, 144);
    EXPECT_EQ(progress().Value, 120);

    // One more than 4·10² = 400 is enough for level 10, where the master portrait begins. The new
    // band, 400 to 484, lies wholly above the old one, so a limit or value kept from the first
    // showing would fail the checks.
    world.prefs().SetInt("hard_totalEarnedXP", 401);
    Show();
    EXPECT_EQ(Label("Level"), "10");
    EXPECT_EQ(portrait(), "master");
    EXPECT_EQ(progress().MinValue, 400);
    EXPECT_EQ(progress().MaxValue, 484);
    EXPECT_EQ(progress().Value, 401);
}

}  // namespace
