// The tracker that turns play into unlocked achievements: which moments and stored counters
// unlock what, what it stores, that it does so once, and the notice it shows.

#include "memory/shell/achievement_tracker.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/audio/play_record.h"
#include "platform/core/log.h"
#include "platform/core/preferences.h"
#include "platform/ui/text.h"
#include "shared/game_world.h"
#include "shared/play_events.h"

namespace {

// Ends each entry with a newline, so a search cannot match across two entries and a failed check
// prints the log line by line.
std::string Joined(const std::vector<std::string>& lines) {
    std::string all;
    for (const std::string& line : lines) {
        all += line + "\n";
    }
    return all;
}

// 2027-01-03 12:00 UTC: the same calendar day in every time zone within eleven hours of it.
constexpr uint64_t kNoonMs = 1798977600000;

// One rule per way of unlocking, with a second Moment rule whose threshold is above 1. The scene
// holds no achievements board, which decides what the notice can say. The title has no content of
// its own, so any text in it comes from a notice.
const char* const kScene = R"({"objects": [{
  "name": "World",
  "components": [
    {"type": "MasteryLevelsController", "XPFactor": 0.5},
    {"type": "AchievementTracker",
     "Rules": [
       {"Uid": "pair", "Kind": "Moment", "Sources": ["memory.pair"], "AtLeast": 1},
       {"Uid": "tile", "Kind": "Moment", "Sources": ["merge.tile"], "AtLeast": 512},
       {"Uid": "levels", "Kind": "Counters", "Sources": ["a_levels", "b_levels"], "AtLeast": 3},
       {"Uid": "master", "Kind": "Mastery", "Sources": ["a_xp", "b_xp"], "AtLeast": 5}
     ],
     "NoticeTitle": "World/Title", "SoundSource": "World", "UnlockSound": "click"},
    {"type": "AudioSource"}
  ],
  "children": [{"name": "Title", "components": [{"type": "Text"}]}]
}]})";

class AchievementTrackerTest : public ::testing::Test {
  protected:
    // The sound must be in the world's folder before a scene names it. Taking the played sounds
    // here discards what earlier tests left, so a test counts its own chimes only.
    void SetUp() override {
        world_.CopyShipped("sounds/click.json");
        platform::TakePlayedSounds();
    }
    void Start(const std::string& scene = kScene) { world_.Load(scene); }
    void Report(std::string_view moment, int measure) {
        ReportPlay(world_.runtime(), moment, measure);
    }
    // A missing key reads as 0 and therefore as locked.
    bool Unlocked(const std::string& uid) {
        return world_.prefs().GetInt("Achievement" + uid, 0) == 1;
    }
    gametest::GameWorld world_;
};

// AtLeast is a threshold, not an exact match: for the tile rule 256 falls short of 512, while 1024
// passes without 512 ever being reported. A moment that no rule lists unlocks nothing.
TEST_F(AchievementTrackerTest, MomentsUnlockWhenTheirMeasureIsReached) {
    Start();
    Report("merge.tile", 256);
    Report("memory.other", 1);
    EXPECT_FALSE(Unlocked("tile"));
    EXPECT_FALSE(Unlocked("pair"));
    Report("merge.tile", 1024);
    Report("memory.pair", 1);
    EXPECT_TRUE(Unlocked("tile"));
    EXPECT_TRUE(Unlocked("pair"));
    EXPECT_FALSE(Unlocked("levels"));
}

// The sum across the keys counts: 2 + 0 stays below 3, then 2 + 1 reaches it. No frame runs
// between the write and the check, so the tracker has to react to the write itself.
TEST_F(AchievementTrackerTest, StoredCountersAddUpAcrossTheirKeys) {
    Start();
    auto& prefs = world_.prefs();
    prefs.SetInt("a_levels", 2);
    EXPECT_FALSE(Unlocked("levels"));
    prefs.SetInt("b_levels", 1);
    EXPECT_TRUE(Unlocked("levels"));
}

TEST_F(AchievementTrackerTest, MasteryCountsTheBestOfItsTotals) {
    Start();
    auto& prefs = world_.prefs();
    // Level 5 needs more than (5 / 0.5)^2 = 100 points in one total; two halves do not add up.
    prefs.SetInt("a_xp", 60);
    // Each total of 60 gives a level of about 0.5 * 7.75 = 3.9. Added up, 120 points would give
    // about 5.5 and unlock wrongly.
    prefs.SetInt("b_xp", 60);
    EXPECT_FALSE(Unlocked("master"));
    prefs.SetInt("b_xp", 101);
    EXPECT_TRUE(Unlocked("master"));
}

// The counter is written before the tracker exists and never changes afterwards, so only a check
// at start can find it.
TEST_F(AchievementTrackerTest, ProgressStoredBeforeTheSceneCountsAtStart) {
    world_.prefs().SetInt("a_levels", 5);
    Start();
    EXPECT_TRUE(Unlocked("levels"));
}

TEST_F(AchievementTrackerTest, AnUnlockStoresTheDayOnceInNoLanguagesForm) {
    // Whatever the language, the stored day is a stamp the board can show in any other one.
    for (const char* langCode : {"de_DE", "en_US", "fr_FR", "ro_RO"}) {
        // A separate world for each language, with the clock fixed at noon so the stored day is
        // known. It has its own folder and needs its own copy of the sound.
        gametest::GameWorld world({}, kNoonMs);
        world.prefs().SetString("LangCode", langCode);
        world.CopyShipped("sounds/click.json");
        world.Load(kScene);
        auto* tracker = world.Find("World").GetComponent<AchievementTracker>();
        ASSERT_NE(tracker, nullptr);
        ReportPlay(world.runtime(), "memory.pair", 1);
        EXPECT_EQ(world.prefs().GetInt("Achievementpair"), 1);
        EXPECT_EQ(world.prefs().GetString("AchievementDatepair"), "2027-01-03") << langCode;
        // Later moments and a language change leave the stored unlock as it was.
        world.prefs().SetString("LangCode", "en_US");
        ReportPlay(world.runtime(), "memory.pair", 1);
        EXPECT_EQ(world.prefs().GetString("AchievementDatepair"), "2027-01-03") << langCode;
        // Unlock answers false for an achievement that is already stored.
        EXPECT_FALSE(tracker->Unlock("pair"));
    }
}

// Both unlocks happen before any frame runs, so the notices have to queue: the first still stands
// after one second, and the second has replaced it by the third.
TEST_F(AchievementTrackerTest, EachUnlockShowsItsNoticeInTurnWithTheSound) {
    Start();
    Report("memory.pair", 1);
    Report("merge.tile", 512);
    world_.Frames(1);
    auto& title = world_.Get<platform::Text>("World/Title");
    // No board in this scene: the notice names the achievement by its Uid.
    EXPECT_EQ(title.Content, "PAIR");
    world_.Seconds(1.0);
    EXPECT_EQ(title.Content, "PAIR");
    world_.Seconds(2.0);
    EXPECT_EQ(title.Content, "TILE");
    int chimes = 0;
    for (const platform::PlayedSound& sound : platform::TakePlayedSounds()) {
        // The comparison adds 1 for each matching sound. Only one-shot plays of the click count,
        // one per notice.
        chimes += sound.clip == "click" && sound.action == platform::PlayedSound::Action::OneShot;
    }
    EXPECT_EQ(chimes, 2);
}

TEST_F(AchievementTrackerTest, ErasingTheStoreLocksEverythingAndDropsWaitingNotices) {
    Start();
    Report("memory.pair", 1);
    // No frame has run since the unlock, so its notice is still waiting when the store is erased.
    world_.prefs().DeleteAll();
    EXPECT_FALSE(Unlocked("pair"));
    world_.Frames(2);
    EXPECT_EQ(world_.Get<platform::Text>("World/Title").Content, "");
    // The same moment unlocks again, so the tracker must not remember an unlock that the store no
    // longer holds.
    Report("memory.pair", 1);
    EXPECT_TRUE(Unlocked("pair"));
}

TEST_F(AchievementTrackerTest, ARuleOfAnUnknownKindIsNamedAtStart) {
    std::string scene = kScene;
    const std::string known = R"("Kind": "Counters")";
    // Only the levels rule has this kind, so the first match is the right one. If the text were
    // absent, replace would throw on the npos position.
    scene.replace(scene.find(known), known.size(), R"("Kind": "Count")");
    Start(scene);
    const std::string log = Joined(platform::log::TakeRecent());
    EXPECT_NE(log.find(R"(achievement "levels" on World has the rule kind "Count")"),
              std::string::npos)
        << log;
    // 9 is well above the threshold of 3, so it is the unknown kind alone that keeps the rule from
    // unlocking.
    world_.prefs().SetInt("a_levels", 9);
    EXPECT_FALSE(Unlocked("levels"));
}

}  // namespace
