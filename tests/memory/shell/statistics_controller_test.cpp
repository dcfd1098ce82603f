// The records panel: placeholders and boxes, trophies and their thresholds, and the boxes' lines.

#include "memory/shell/statistics_controller.h"

#include <gtest/gtest.h>

#include "memory/memory_world.h"
#include "memory/shell/stats_box_controller.h"
#include "platform/render/picture.h"
#include "platform/render/surface.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"

namespace memorytest {
namespace {

// SetUp() only registers pictures and composes the layout text. Nothing is loaded until Open(),
// which leaves a test room to put records into the store first.
class RecordsPanel : public ::testing::Test {
  protected:
    void SetUp() override {
        // The trophies are told apart by picture name alone, so tiny surfaces will do. The picture
        // "own" is the one each trophy holds in the layout, before a metal replaces it.
        for (const char* picture :
             {"own", "e-silver", "e-gold", "n-silver", "n-gold", "h-silver", "h-gold"}) {
            world.runtime().assets().Add(
                std::make_unique<platform::Picture>(picture, platform::NewSurface(2, 2)));
        }
        // Twelve levels in the level flow, as the shipped game has.
        std::string layouts;
        // One layout repeated is enough, since the length of the list is what the tests look at:
        // twelve entries make FinalLevel 12.
        for (int i = 0; i < 12; ++i) {
            layouts += std::string(i ? ", " : "") + "\"layout-a\"";
        }
        world.WriteLayout({"layout-a", {2}});
        std::string holders;
        // Every holder starts with a comma because the list follows the Spacer child in the layout
        // below. The placeholder and the dark trophy start active, the box and the lit trophy
        // inactive.
        for (const char* mode : {"easy", "normal", "hard"}) {
            const std::string m = mode;
            holders += R"(, { "name": ")" + m + R"(StatsHolder", "children": [
                { "name": "None" }, { "name": "Box", "active": false, "children": [
                  { "name": "Level", "components": [ { "type": "Text" } ] },
                  { "name": "Time", "components": [ { "type": "Text" } ] },
                  { "name": "Flips", "components": [ { "type": "Text" } ] } ] },
                { "name": ")" +
                       m + R"(Trophy", "active": false,
                  "components": [ { "type": "Image", "Picture": "own" } ] },
                { "name": ")" +
                       m + R"(DarkTrophy" } ] })";
        }
        // The result carries its own JSON quotes, for example "Shell/Stats/easyStatsHolder/None"
        // with the quotes included, so it can be appended directly after a key.
        auto place = [](const char* mode, const char* part) {
            return std::string("\"Shell/Stats/") + mode + "StatsHolder/" + part + "\"";
        };
        std::string undiscovered, texts, trophies;
        // The lower case name builds object paths and the capitalised one builds field keys:
        // EasyStats points to easyStatsHolder/Box. A separator is written only once the text
        // already has an entry.
        for (const auto& [mode, Mode] :
             {std::pair{"easy", "Easy"}, {"normal", "Normal"}, {"hard", "Hard"}}) {
            undiscovered += std::string(undiscovered.empty() ? "" : ", ") + "\"" + Mode +
                            "Undiscovered\": " + place(mode, "None") + ", \"" + Mode +
                            "Stats\": " + place(mode, "Box");
            texts += std::string(texts.empty() ? "" : ", ") + "\"" + Mode +
                     "LevelText\": " + place(mode, "Box/Level") + ", \"" + Mode +
                     "BestTimeText\": " + place(mode, "Box/Time") + ", \"" + Mode +
                     "BestFlipsText\": " + place(mode, "Box/Flips");
            // The temporary strings behind c_str() live until the end of this whole statement, so
            // place() can read them.
            trophies += std::string(trophies.empty() ? "" : ", ") + "\"" + Mode +
                        "Trophy\": " + place(mode, (std::string(mode) + "Trophy").c_str()) +
                        ", \"" + Mode +
                        "DarkTrophy\": " + place(mode, (std::string(mode) + "DarkTrophy").c_str());
        }
        // Both screens start inactive, and the panel reaches the level count through LevelScreen.
        // The easy and normal thresholds are in flips, the hard ones in seconds.
        json = R"({ "objects": [ { "name": "Shell", "children": [
            { "name": "Level", "active": false, "components": [ { "type": "LevelController",
                "LevelLayouts": [)" +
               layouts + R"(] } ] },
            { "name": "Stats", "active": false, "components": [ { "type": "StatisticsController",
                "LevelScreen": "Shell/Level", "Undiscovered": { )" +
               undiscovered + R"( },
                "ModeText": { )" +
               texts + R"( }, "Trophies": { )" + trophies + R"( },
                "TrophiesSprites": { "easySilverSprite": "e-silver", "easyGoldSprite": "e-gold",
                  "normalSilverSprite": "n-silver", "normalGoldSprite": "n-gold",
                  "hardSilverSprite": "h-silver", "hardGoldSprite": "h-gold" },
                "Rewards": { "easySilverFlips": 60, "easyGoldFlips": 40, "normalSilverFlips": 50,
                  "normalGoldFlips": 30, "hardSilverSeconds": 300, "hardGoldSeconds": 200 } } ],
              "children": [ { "name": "Spacer" } )" +
               holders + R"( ] } ] } ] })";
    }
    // Activating the panel after the load is what makes it show and read the store. A second call
    // loads the layout again and so discards what the earlier panel displayed.
    void Open() {
        world.Load(json);
        world.Find("Shell/Stats").SetActive(true);
    }
    // Looked up on each call, because Open() may have replaced the panel since the last one.
    StatisticsController& panel() { return world.Get<StatisticsController>("Shell/Stats"); }
    bool Shown(const std::string& path) { return world.Find("Shell/Stats/" + path).activeSelf(); }
    // Answers "dark" whenever the lit trophy is hidden, without looking at the dark trophy object.
    // A test that cares about that object has to check it separately.
    std::string Trophy(const std::string& mode) {
        if (!Shown(mode + "StatsHolder/" + mode + "Trophy")) {
            return "dark";
        }
        return world.Get<platform::Image>("Shell/Stats/" + mode + "StatsHolder/" + mode + "Trophy")
            .PictureName();
    }
    std::string json;
    MemoryWorld world;
};

TEST_F(RecordsPanel, AModeWithoutRecordsKeepsItsPlaceholder) {
    Open();
    // The 10 is the flip count and lies within the 40 for easy gold. Had the 60 been taken as
    // flips, the trophy would be silver.
    panel().SetStats("easy", "12", "01:00", 10, 60);
    EXPECT_TRUE(Shown("easyStatsHolder/None"));
    EXPECT_FALSE(Shown("easyStatsHolder/Box"));
    EXPECT_EQ(Trophy("easy"), "e-gold") << "its trophy is evaluated all the same";
}

TEST_F(RecordsPanel, TrophiesLightOnlyAtTheFinalLevelAndTakeTheBestMetalTheRunEarned) {
    Open();
    EXPECT_EQ(panel().FinalLevel, 12);
    struct Case {
        const char* mode;
        const char* level;
        int flips;
        float seconds;
        const char* trophy;
    };
    // The thresholds are inclusive: 40 flips earn easy gold and 50 earn normal silver, while 31
    // just miss normal gold at 30. A run at the final level that misses silver still lights the
    // trophy, with its own picture. Level 11 stays dark although 10 flips would be enough for
    // gold. The 999 sits in the number that the mode ignores, such as flips for hard.
    const Case cases[] = {
        {"easy", "11", 10, 10, "dark"},        {"easy", "12", 70, 999, "own"},
        {"easy", "12", 50, 999, "e-silver"},   {"easy", "12", 40, 999, "e-gold"},
        {"normal", "12", 50, 999, "n-silver"}, {"normal", "12", 31, 999, "n-silver"},
        {"hard", "12", 999, 300.5f, "own"},    {"hard", "12", 999, 300, "h-silver"},
        {"hard", "12", 999, 200, "h-gold"},
    };
    for (const Case& c : cases) {
        Open();  // a fresh panel for each case
        // The call takes seconds before flips, the reverse of the order in Case.
        panel().EvaluateTrophies(c.mode, c.level, c.seconds, c.flips);
        EXPECT_EQ(Trophy(c.mode), c.trophy)
            << c.mode << " " << c.level << " " << c.flips << " " << c.seconds;
        // Exactly one of the two trophies is visible: the dark one goes away as soon as the lit
        // one appears.
        EXPECT_EQ(Shown(std::string(c.mode) + "StatsHolder/" + c.mode + "DarkTrophy"),
                  std::string(c.trophy) == "dark");
    }
}

TEST_F(RecordsPanel, EachShowingFillsTheModesWithStoredRecordsFromTheStore) {
    // The keys are the mode's name followed by BestLevel, BestTime or BestFlips. They must be
    // stored before Open(), since the panel fills itself when it is shown.
    world.prefs().SetInt("normalBestLevel", 12);
    world.prefs().SetFloat("normalBestTime", 125.5f);
    world.prefs().SetInt("normalBestFlips", 29);
    Open();
    EXPECT_FALSE(Shown("normalStatsHolder/None"));
    EXPECT_TRUE(Shown("normalStatsHolder/Box"));
    EXPECT_EQ(world.Get<platform::Text>("Shell/Stats/normalStatsHolder/Box/Level").Content, "12");
    // 125.5 seconds are two minutes and 5.5 seconds, and the half is dropped, not rounded up to
    // 02:06.
    EXPECT_EQ(world.Get<platform::Text>("Shell/Stats/normalStatsHolder/Box/Time").Content, "02:05");
    EXPECT_EQ(world.Get<platform::Text>("Shell/Stats/normalStatsHolder/Box/Flips").Content, "29");
    // 29 flips at level 12 are within the 30 for normal gold, so the stored records go through the
    // trophy rules too.
    EXPECT_EQ(Trophy("normal"), "n-gold");
    // Nothing was stored for easy, so filling normal must leave its placeholder and dark trophy
    // alone.
    EXPECT_TRUE(Shown("easyStatsHolder/None"));
    EXPECT_EQ(Trophy("easy"), "dark");
}

TEST_F(RecordsPanel, ResettingBringsBackEveryPlaceholderAndDarkTrophy) {
    for (const char* mode : {"easy", "normal", "hard"}) {
        world.prefs().SetInt(std::string(mode) + "BestLevel", 12);
    }
    Open();
    panel().ResetStats();
    // A std::string here, unlike the loop above, because mode is joined to literals with + and two
    // plain character pointers cannot be added.
    for (const std::string mode : {"easy", "normal", "hard"}) {
        EXPECT_TRUE(Shown(mode + "StatsHolder/None")) << mode;
        EXPECT_FALSE(Shown(mode + "StatsHolder/Box")) << mode;
        EXPECT_EQ(Trophy(mode), "dark") << mode;
    }
}

TEST(StatsBox, ItsLinesAppearHalfASecondThenOneAndAHalfThenThreeSecondsAfterItShows) {
    MemoryWorld world;
    world.Load(R"({ "objects": [ { "name": "Box", "components": [ { "type": "StatsBoxController",
        "Level": "Box/Level", "Flips": "Box/Flips", "Time": "Box/Time" } ],
      "children": [ { "name": "Level", "active": false }, { "name": "Flips", "active": false },
                    { "name": "Time", "active": false } ] } ] })");
    // (seconds after the box's start, lines shown by then)
    const std::pair<double, int> timetable[] = {{0.45, 0}, {0.55, 1}, {1.45, 1},
                                                {1.55, 2}, {2.95, 2}, {3.05, 3}};
    double at = 0;
    for (const auto& [time, shown] : timetable) {
        // Seconds() advances by a span, while the timetable holds absolute times. Going from 0.45
        // to 0.55 therefore means running 0.10 more.
        world.Seconds(time - at);
        at = time;
        // Listed in order of appearance, so the first "shown" entries must be visible and the rest
        // still hidden. With shown at 2, Level and Flips are on and Time is off.
        const char* lines[] = {"Box/Level", "Box/Flips", "Box/Time"};
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(world.Find(lines[i]).activeSelf(), i < shown) << lines[i] << " at " << time;
        }
    }
}

}  // namespace
}  // namespace memorytest
