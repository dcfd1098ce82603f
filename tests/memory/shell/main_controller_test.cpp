// The shell: screens, music, backgrounds, volumes, starting a game and erasing the records.

#include "memory/shell/main_controller.h"

#include <gtest/gtest.h>

#include "memory/memory_world.h"
#include "memory/play/level_controller.h"
#include "memory/shell/end_game_controller.h"
#include "memory/shell/statistics_controller.h"
#include "platform/audio/audio_source.h"
#include "platform/render/picture.h"
#include "platform/render/surface.h"
#include "platform/ui/image.h"

namespace memorytest {
namespace {

// Runs the shell component on a small scene written inline, with clips, pictures and a layout made
// up for the purpose. SetUp fills the world with those assets before any scene exists. A test then
// stores the preferences it needs, calls Load to build the object tree, and drives MainController
// directly. The accessors look objects up in the loaded tree, so they are of use only after Load.
// Results are read back from the neighbouring objects: active flags, the clip of the music source,
// the picture name and the preference store.
class Shell : public ::testing::Test {
  protected:
    void SetUp() override {
        // The first four names are the ones Load gives to TitleAudio, LevelAudio, VictoryAudio and
        // LossAudio. They have to stay distinct, because the music tests tell the clips apart by
        // name.
        for (const char* clip : {"title", "play", "victory", "loss", "flip"}) {
            world.Write(std::string("sounds/") + clip + ".json",
                        R"({ "tracks": [ { "wave": "sine", "notes": "C5:0.05" } ] })");
        }
        // The tests compare picture names and never pixels, so a 2 by 2 surface is enough for each
        // background.
        for (const char* picture : {"bg-default", "bg-easy", "bg-normal", "bg-hard"}) {
            world.runtime().assets().Add(
                std::make_unique<platform::Picture>(picture, platform::NewSurface(2, 2)));
        }
        // The name must match the single LevelLayouts entry in Load, which is what a game started
        // by the shell has to place.
        world.WriteLayout({"layout-a", {2}});
    }
    void Load() {
        // Components point at each other by path from Root, so renaming an object means changing
        // the paths too. Picture must stay the first child of Back, followed by Easy, Normal and
        // Hard, because the background test addresses them by index. The records panel starts with
        // EasyBox and Cup shown and EasyNone and DarkCup hidden, the exact opposite of what the
        // erasing test expects afterwards.
        world.Load(R"({ "objects": [ { "name": "Root", "components": [ { "type": "MainController",
            "Backgrounds": { "defaultBackground": "bg-default", "easyBackground": "bg-easy",
                             "normalBackground": "bg-normal", "hardBackground": "bg-hard" },
            "GameBackground": "Root/Back", "MainScreen": "Root/Main", "LevelScreen": "Root/Level",
            "EndGameScreen": "Root/End", "StatisticsScreen": "Root/Stats",
            "SettingsScreen": "Root/Settings", "MusicSource": "Root/Music", "SFXSource": "Root/Sfx",
            "TitleAudio": "title", "LevelAudio": "play", "VictoryAudio": "victory",
            "LossAudio": "loss" } ],
          "children": [
            { "name": "Music", "components": [ { "type": "AudioSource" } ] },
            { "name": "Sfx", "components": [ { "type": "AudioSource" } ] },
            { "name": "Back", "children": [ { "name": "Picture", "components": [ { "type": "Image" } ] },
                { "name": "Easy" }, { "name": "Normal" }, { "name": "Hard" } ] },
            { "name": "Main", "components": [ { "type": "MainScreenController" } ] },
            { "name": "Level", "active": false, "components": [ { "type": "LevelController",
                "LevelLayouts": ["layout-a"], "LevelContainer": "Root/Level/Container",
                "EndGameScreen": "Root/End", "SpritePool": ["face-0", "face-1"] } ],
              "children": [ { "name": "Container" } ] },
            { "name": "End", "active": false, "components": [ { "type": "EndGameController" } ] },
            { "name": "Stats", "active": false, "components": [ { "type": "StatisticsController",
                "Undiscovered": { "EasyUndiscovered": "Root/Stats/EasyNone",
                                  "EasyStats": "Root/Stats/EasyBox" },
                "Trophies": { "EasyTrophy": "Root/Stats/Cup", "EasyDarkTrophy": "Root/Stats/DarkCup" }
              } ],
              "children": [ { "name": "EasyNone", "active": false }, { "name": "EasyBox" },
                            { "name": "Cup" }, { "name": "DarkCup", "active": false } ] },
            { "name": "Settings", "active": false }
          ] } ] })");
    }
    MainController& shell() { return world.Get<MainController>("Root"); }
    platform::AudioSource& music() { return world.Get<platform::AudioSource>("Root/Music"); }
    // Reads the object's own flag only; a hidden parent does not make this false.
    bool Shown(const char* path) { return world.Find(path).activeSelf(); }
    MemoryWorld world;
};

TEST_F(Shell, StoredVolumesAreAppliedWhenCreatedAndMissingOnesReadAsHalf) {
    // Has to come before Load, since the volumes are read when the component is created. The
    // effects volume is left out on purpose so that its default of 0.5 shows.
    world.prefs().SetFloat("MusicVolume", 0.2f);
    Load();
    EXPECT_FLOAT_EQ(music().Volume, 0.2f);
    EXPECT_FLOAT_EQ(world.Get<platform::AudioSource>("Root/Sfx").Volume, 0.5f);
}

TEST_F(Shell, TogglingAScreenOpensItClosesTheOneBeforeAndASecondToggleClosesIt) {
    Load();
    platform::Object& stats = world.Find("Root/Stats");
    platform::Object& end = world.Find("Root/End");
    shell().ToggleScreen(&stats);
    EXPECT_TRUE(stats.activeSelf());
    shell().ToggleScreen(&end);
    EXPECT_FALSE(stats.activeSelf());
    EXPECT_TRUE(end.activeSelf());
    // End is the active screen at this point, so the same call that opened it now closes it and
    // leaves no active screen behind.
    shell().ToggleScreen(&end);
    EXPECT_FALSE(end.activeSelf());
    EXPECT_EQ(shell().ActiveScreen, nullptr);
    EXPECT_TRUE(Shown("Root/Main")) << "a screen the shell never opened is left alone";
}

TEST_F(Shell, MusicFollowsTheWordsAndAnUnknownWordSilencesIt) {
    Load();
    // No call to MusicChanger has been made yet; loading the scene alone selects the title clip.
    EXPECT_EQ(music().Clip->name(), "title") << "title music from the start";
    EXPECT_TRUE(music().Loop);
    // Each row holds the word, the expected clip and whether it loops. Title comes last, after two
    // clips that play once, so the loop flag has to be switched back on and not merely left as it
    // was.
    const std::tuple<const char*, const char*, bool> cases[] = {{"level", "play", true},
                                                                {"victory", "victory", false},
                                                                {"loss", "loss", false},
                                                                {"title", "title", true}};
    for (const auto& [word, clip, loops] : cases) {
        shell().MusicChanger(word);
        // Stops the test here when there is no clip, because the next line dereferences it.
        ASSERT_NE(music().Clip, nullptr) << word;
        EXPECT_EQ(music().Clip->name(), clip);
        EXPECT_EQ(music().Loop, loops) << word;
        EXPECT_TRUE(music().isPlaying()) << word;
    }
    shell().MusicChanger("none");
    EXPECT_EQ(music().Clip, nullptr);
    EXPECT_FALSE(music().isPlaying());
}

TEST_F(Shell, EachModeHasItsBackgroundAndDecorAndAnyOtherWordTheDefault) {
    Load();
    // The number is the index of the one decor child of Back that should be shown, with 0 for
    // none. The capitalised "Hard" shows that words are matched by case and fall back to the
    // default.
    const std::tuple<const char*, const char*, int> cases[] = {{"easy", "bg-easy", 1},
                                                               {"normal", "bg-normal", 2},
                                                               {"hard", "bg-hard", 3},
                                                               {"default", "bg-default", 0},
                                                               {"Hard", "bg-default", 0}};
    platform::Object& back = world.Find("Root/Back");
    for (const auto& [word, picture, decor] : cases) {
        shell().SetBackground(word);
        EXPECT_EQ(back.child(0)->GetComponent<platform::Image>()->PictureName(), picture) << word;
        // Starts at 1 because child 0 is the picture. A decor of 0 equals no index in this loop,
        // so all three decors must be hidden.
        for (int i = 1; i <= 3; ++i) {
            EXPECT_EQ(back.child(static_cast<size_t>(i))->activeSelf(), i == decor) << word << i;
        }
    }
}

TEST_F(Shell, StartingAGameOpensThePlayScreenOnLevelOneOfTheMode) {
    Load();
    // The scene shows Main from the start without the shell tracking it, so it is made the active
    // screen by hand. Otherwise StartGame would have no earlier screen to close.
    shell().ActiveScreen = &world.Find("Root/Main");
    shell().StartGame("hard");
    EXPECT_FALSE(Shown("Root/Main"));
    EXPECT_TRUE(Shown("Root/Level"));
    EXPECT_EQ(music().Clip->name(), "play");
    auto& flow = world.Get<LevelController>("Root/Level");
    EXPECT_EQ(flow.Mode, "hard");
    EXPECT_EQ(flow.Level, 1);
    // One child means that the layout of level 1 was really placed, not just that the level number
    // was set.
    EXPECT_EQ(world.Find("Root/Level/Container").childCount(), 1u);
    // The end screen is still hidden, yet it must already know the mode of the running game.
    EXPECT_EQ(world.Get<EndGameController>("Root/End").CurrentMode, "hard");
    EXPECT_EQ(world.Find("Root/Back").child(0)->GetComponent<platform::Image>()->PictureName(),
              "bg-hard");
}

TEST_F(Shell, ResettingErasesTheWholeStoreAndTheRecordsPanelButKeepsTheVolumesInUse) {
    // Three unrelated kinds of key, a setting, a language and a record, so that erasing only the
    // records would fail the loop below.
    world.prefs().SetFloat("MusicVolume", 0.3f);
    world.prefs().SetString("LangCode", "de_DE");
    world.prefs().SetInt("easyBestLevel", 4);
    Load();
    shell().ResetStats();
    for (const char* key : {"MusicVolume", "LangCode", "easyBestLevel"}) {
        EXPECT_FALSE(world.prefs().HasKey(key)) << key;
    }
    // The statistics screen is never opened in this test, so the panel has to be refreshed while
    // its screen is hidden.
    EXPECT_TRUE(Shown("Root/Stats/EasyNone"));
    EXPECT_FALSE(Shown("Root/Stats/EasyBox"));
    EXPECT_FALSE(Shown("Root/Stats/Cup"));
    EXPECT_TRUE(Shown("Root/Stats/DarkCup"));
    // The stored volume is gone by now, but the source keeps 0.3 and does not jump to the default
    // of 0.5.
    EXPECT_FLOAT_EQ(music().Volume, 0.3f);
}

TEST_F(Shell, TheSettingsOverlayIsShownAndHiddenApartFromTheScreens) {
    Load();
    platform::Object& stats = world.Find("Root/Stats");
    shell().ToggleScreen(&stats);
    shell().ToggleSettings(true);
    EXPECT_TRUE(Shown("Root/Settings"));
    EXPECT_TRUE(stats.activeSelf());
    shell().ToggleSettings(false);
    EXPECT_FALSE(Shown("Root/Settings"));
    // Had the overlay been tracked as a screen, opening it would have closed the statistics or
    // replaced them here.
    EXPECT_EQ(shell().ActiveScreen, &stats);
}

}  // namespace
}  // namespace memorytest
