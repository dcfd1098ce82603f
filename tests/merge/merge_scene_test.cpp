// The shipped merge scene end to end: the shell's screens and music, a game from the title
// screen to the end screen and back, the end screen's records and fade-in, the settings screen
// with its language list and the erasing of the records, the records and how-to-play screens,
// the mastery card, and the phaser through its real toggle and taps on tiles.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "merge/cell_tovik.h"
#include "merge/end_game_controller_tovik.h"
#include "merge/fill_tovik.h"
#include "merge/game_controller_tovik.h"
#include "merge/main_controller_tovik.h"
#include "merge/phaser_controller_tovik.h"
#include "merge/settings_controller_tovik.h"
#include "platform/anim/animator.h"
#include "platform/audio/audio_source.h"
#include "platform/audio/play_record.h"
#include "platform/core/log.h"
#include "platform/core/preferences.h"
#include "platform/core/runtime.h"
#include "platform/input/input_system.h"
#include "platform/loop/driver.h"
#include "platform/ui/dropdown.h"
#include "platform/ui/image.h"
#include "platform/ui/slider.h"
#include "platform/ui/text.h"
#include "platform/ui/toggle.h"
#include "registry/register_all.h"

namespace {

// Runs the whole merge scene under a headless driver. Tests find objects by path, act through
// component methods, keys or taps, step frames of 1/60 s, and read back screens, texts, sounds and
// stored values. Open keeps the preferences of the test but builds the runtime and the driver
// anew, so a test that wants stored values seen at the start writes them first and then calls Open
// again. References fetched from the scene end with that runtime and must be fetched again
// afterwards. The move lock, the play record and the log are shared by the process and are cleared
// between scenes.
constexpr const char* kShell = "Merge";
constexpr const char* kMain = "Merge/Screens/MainScreen";
constexpr const char* kLevel = "Merge/Screens/LevelScreen";
constexpr const char* kEnd = "Merge/Screens/EndGameScreen";
constexpr const char* kSettings = "Merge/Screens/SettingsScreen";

class MergeScene : public ::testing::Test {
  protected:
    void SetUp() override { Open(); }

    // Opens the scene afresh; values stored before stay in the store.
    void Open(uint64_t seed = 11) {
        // The driver was built on a reference to the runtime, so it has to go before the runtime
        // is replaced below.
        driver_.reset();
        // The move state is static and outlives a runtime. A lock left shut by an earlier scene
        // would refuse the first moves of this one.
        GameControllerTovik::ResetMoveState();
        // The test framework creates a new fixture object for each test, so the store starts empty
        // per test and survives just the repeated calls within one.
        if (!prefs_) {
            prefs_ = platform::Preferences::OpenInMemory();
        }
        platform::RuntimeOptions options;
        options.assetRoot = HALVORN_SOURCE_ASSETS;
        options.seed = seed;
        runtime_ = std::make_unique<platform::Runtime>(AllComponents(), options);
        // The runtime gets a plain pointer while the fixture keeps ownership. It is set before the
        // scene loads, so that components reading stored values as they start find this store.
        runtime_->SetPreferences(prefs_.get());
        platform::DriverOptions driverOptions;
        driverOptions.screen.headless = true;
        // Touch positions in the tests, such as 540, 700, are points on this 1080 by 1920 screen.
        driverOptions.screen.width = 1080;
        driverOptions.screen.height = 1920;
        driverOptions.drawing = false;
        driver_ = std::make_unique<platform::Driver>(*runtime_, driverOptions);
        std::string error;
        // A failed assertion here leaves Open only. From SetUp that is enough to skip the test
        // body, as the framework does not run it after a fatal failure.
        ASSERT_TRUE(runtime_->LoadSceneNow("merge", &error)) << error;
        // The first frame lets the scene start up; the sounds and log lines gathered so far are
        // then thrown away, so a test counts its own only.
        Frames(1);
        platform::TakePlayedSounds();
        platform::log::TakeRecent();
    }

    void TearDown() override {
        // Same order as in Open: the driver refers to the runtime and goes first.
        driver_.reset();
        runtime_.reset();
        // The play record and the log are process-wide: leave them empty for the next test.
        platform::TakePlayedSounds();
        platform::log::TakeRecent();
    }

    void Frames(int count) {
        for (int i = 0; i < count; ++i) {
            driver_->RunFrame(1.0f / 60.0f);
        }
    }
    // Adds a half before cutting to a whole number, so a product just under a whole frame count is
    // not cut one short: 0.4 s gives 24 frames and 1.3 s gives 78.
    void Seconds(float seconds) { Frames(static_cast<int>(seconds * 60.0f + 0.5f)); }

    platform::Object* Find(const std::string& path) { return runtime_->FindObject(path); }
    // True only if the object and all its parents are active, so a child of a closed screen counts
    // as hidden. The path must exist.
    bool Shown(const std::string& path) { return Find(path)->activeInHierarchy(); }
    template <class T>
    T& Get(const std::string& path) {
        // The path must name an object that carries a T. Hidden objects can be read too, which
        // lets tests check texts on closed screens.
        T* found = Find(path)->GetComponent<T>();
        EXPECT_NE(found, nullptr) << path;
        return *found;
    }
    MainControllerTovik& shell() { return Get<MainControllerTovik>(kShell); }
    GameControllerTovik& game() { return Get<GameControllerTovik>(kLevel); }
    platform::AudioSource& source(const char* name) {
        return Get<platform::AudioSource>(std::string("Merge/Audio/") + name);
    }
    std::string text(const std::string& path) { return Get<platform::Text>(path).Content; }

    // Every tile replaced by these values (-1: empty), at rest.
    void SetBoard(const std::vector<int>& board) {
        // Expects 16 values in the order of AllCells. The old tiles are cleared and a frame is run
        // before the new ones are attached.
        game().ClearBoard();
        Frames(1);
        for (int i = 0; i < 16; ++i) {
            if (board[i] < 0) {
                continue;
            }
            CellTovik* cell = game().AllCells[i];
            const auto* tile = runtime_->assets().Find<platform::Template>("merge-tile");
            platform::Object* copy = runtime_->Instantiate(tile->root(), &cell->object());
            // Creating the copy under the cell only places it in the scene; the cell's fill has to
            // be set by hand for the game to find the tile.
            cell->fill = copy->GetComponent<FillTovik>();
            cell->fill->FillValueUpdate(board[i]);
        }
        Frames(1);
        // Done last, so that the next attempt is accepted whatever move was under way before the
        // board was laid.
        GameControllerTovik::ResetMoveState();
    }

    // A touch that begins and ends on an object's centre, through the real input path.
    void Tap(platform::Object* target) {
        // The world position serves directly as the touch point, so in this scene the two use the
        // same coordinates.
        const platform::Vec3 at = target->worldPosition();
        driver_->input().InjectTouchBegan(1, {at.x, at.y});
        // Press and release fall into separate frames, and a frame follows the release, so its
        // effect can be checked as soon as Tap returns.
        Frames(1);
        driver_->input().InjectTouchEnded(1, {at.x, at.y});
        Frames(1);
    }

    // Members are destroyed in reverse order: the driver, then the runtime it refers to, then the
    // store the runtime points to. Reordering these lines would break that.
    std::unique_ptr<platform::Preferences> prefs_;
    std::unique_ptr<platform::Runtime> runtime_;
    std::unique_ptr<platform::Driver> driver_;
};

std::vector<int> Stuck() {
    std::vector<int> board;
    // Cell i holds step i, so no neighbours are equal and no move is possible.
    for (int i = 0; i < 16; ++i) {
        board.push_back(i);
    }
    return board;
}

TEST_F(MergeScene, StartsOnTheTitleScreenWithTitleMusicAndStoredVolumes) {
    EXPECT_TRUE(Shown(kMain));
    EXPECT_FALSE(Shown(kLevel));
    EXPECT_FALSE(Shown(kEnd));
    EXPECT_TRUE(source("Music").isPlaying());
    EXPECT_EQ(source("Music").Clip->name(), "title");
    EXPECT_EQ(source("Ambience").Clip->name(), "ambience");
    EXPECT_FLOAT_EQ(source("Music").Volume, 0.5f);
    EXPECT_FALSE(platform::InputSystem::Of(*runtime_)->multiTouchEnabled());

    // Three different values, so a source that read another one's key would show it. They take
    // effect with the Open below, because the volumes are read when the scene starts.
    prefs_->SetFloat("MusicVolume", 0.2f);
    prefs_->SetFloat("SFXVolume", 0.3f);
    prefs_->SetFloat("AmbienceVolume", 0.4f);
    Open();
    EXPECT_FLOAT_EQ(source("Music").Volume, 0.2f);
    EXPECT_FLOAT_EQ(source("Effects").Volume, 0.3f);
    EXPECT_FLOAT_EQ(source("Ambience").Volume, 0.4f);
}

TEST_F(MergeScene, StartGameOpensAFreshGameWithPlayMusicAndTheEasyBackground) {
    shell().StartGame();
    Frames(1);
    EXPECT_FALSE(Shown(kMain));
    EXPECT_TRUE(Shown(kLevel));
    EXPECT_EQ(shell().ActiveScreen, Find(kLevel));
    EXPECT_EQ(source("Music").Clip->name(), "play");
    EXPECT_TRUE(source("Music").Loop);
    // The ambience is paused and not stopped, and keeps its clip while the play music runs.
    EXPECT_TRUE(source("Ambience").isPaused());
    EXPECT_TRUE(Shown("Merge/GameBackground/Decor"));
    EXPECT_EQ(Get<platform::Image>("Merge/GameBackground/Picture").PictureName(), "merge-bg-easy");
    EXPECT_EQ(game().CheckBoard(), "populated");
    EXPECT_EQ(text(std::string(kLevel) + "/Hud/Score/Value"), "0");

    shell().SetBackground("default");
    EXPECT_FALSE(Shown("Merge/GameBackground/Decor"));
    EXPECT_EQ(Get<platform::Image>("Merge/GameBackground/Picture").PictureName(),
              "merge-bg-default");
}

TEST_F(MergeScene, ToggleScreenOpensOneAtATime) {
    platform::Object* end = Find(kEnd);
    platform::Object* settings = Find(kSettings);
    shell().ToggleScreen(end);
    EXPECT_FALSE(Shown(kMain));
    EXPECT_TRUE(Shown(kEnd));
    // Toggling the screen that is already open closes it and leaves no active screen; the title
    // screen does not come back by itself.
    shell().ToggleScreen(end);
    EXPECT_FALSE(Shown(kEnd));
    EXPECT_EQ(shell().ActiveScreen, nullptr);

    shell().ToggleScreen(end);
    // Toggling a different screen closes the open one first, so a caller need not close it.
    shell().ToggleScreen(settings);
    EXPECT_FALSE(Shown(kEnd));
    EXPECT_TRUE(Shown(kSettings));
}

TEST_F(MergeScene, MusicChangerPieces) {
    shell().StartGame();
    shell().MusicChanger("victory");
    EXPECT_EQ(source("Music").Clip->name(), "victory");
    EXPECT_FALSE(source("Music").Loop);
    EXPECT_TRUE(source("Ambience").isPaused()) << "the ambience stays as play left it";
    // Unlike the other pieces, this one takes the clip from both sources, which makes the return
    // to the title below set both again.
    shell().MusicChanger("loss");
    EXPECT_EQ(source("Music").Clip, nullptr);
    EXPECT_EQ(source("Ambience").Clip, nullptr);
    EXPECT_FALSE(source("Music").isPlaying());
    shell().MusicChanger("title");
    EXPECT_EQ(source("Music").Clip->name(), "title");
    EXPECT_TRUE(source("Ambience").isPlaying());
}

TEST_F(MergeScene, KeysAndSwipesPlayAndTheTilesShowTheirScore) {
    shell().StartGame();
    Frames(1);
    const platform::Key keys[] = {platform::Key::W, platform::Key::D, platform::Key::S,
                                  platform::Key::A};
    // Six rounds of the four directions. The 0.4 s after each key are 24 frames, enough for the
    // lock to open, so all 24 keys count, even where nothing slides.
    for (int i = 0; i < 24; ++i) {
        driver_->input().InjectKey(keys[i % 4]);
        Seconds(0.4f);
    }
    // A diagonal drag on the screen is a move too.
    driver_->input().InjectTouchBegan(1, {540, 700});
    Frames(1);
    // The finger goes from 540, 700 to 610, 770, that is 70 units on both axes, so neither axis is
    // clearly ahead. It still has to count as one move, the 25th.
    driver_->input().InjectTouchMoved(1, {600, 760});
    Frames(1);
    driver_->input().InjectTouchEnded(1, {610, 770});
    Seconds(0.4f);
    EXPECT_EQ(game().moves, 25);
    EXPECT_EQ(text(std::string(kLevel) + "/Hud/Moves/Value"), "25");
    EXPECT_EQ(text(std::string(kLevel) + "/Hud/Score/Value"), std::to_string(game().score));
    EXPECT_GT(game().score, 0);
    for (CellTovik* cell : game().AllCells) {
        if (cell->fill != nullptr) {
            EXPECT_EQ(cell->fill->ValueDisplay->PictureName(),
                      "merge-tile-" + std::to_string(cell->fill->value));
            // Tiles are children of their cell, so a local position of zero means that the tile
            // lies exactly on its cell.
            EXPECT_EQ(cell->fill->object().localPosition(), platform::Vec3{}) << "all at rest";
        }
    }
}

// The last cell of the broadcast is also the last edge cell of a move down: its stuck test ends
// the game and closes the play screen before it slides. The next game must take moves all the same.
TEST_F(MergeScene, GameEndsOnTheEndScreenAndTheNextGameTakesMoves) {
    // A best above the coming 480 must stay at 500, while the earned total grows to 1000 + 480 =
    // 1480.
    prefs_->SetInt("easy_highscore", 500);
    prefs_->SetInt("easy_totalEarnedXP", 1000);
    shell().StartGame();
    Frames(1);
    SetBoard(Stuck());
    game().ReportScore(480);
    // The attempt that finds the grid stuck counts too, so the end screen shows 119 + 1 = 120.
    game().moves = 119;
    driver_->input().InjectKey(platform::Key::S);
    Frames(1);
    EXPECT_FALSE(Shown(kLevel));
    EXPECT_TRUE(Shown(kEnd));
    EXPECT_EQ(prefs_->GetInt("easy_gamesPlayed"), 1);
    EXPECT_EQ(prefs_->GetInt("easy_highscore"), 500);
    EXPECT_EQ(prefs_->GetInt("easy_totalEarnedXP"), 1480);
    EXPECT_EQ(text(std::string(kEnd) + "/Rows/Moves/Value"), "120");
    EXPECT_EQ(text(std::string(kEnd) + "/Rows/Level/Value"), "???");
    EXPECT_EQ(text(std::string(kEnd) + "/Rows/Time/Value"), "???");
    EXPECT_EQ(source("Music").Clip->name(), "victory");

    // Started straight from the end screen in the same scene, so nothing but the game itself can
    // have reset the move state; the fixture's reset is not called here.
    shell().StartGame();
    Frames(1);
    EXPECT_TRUE(Shown(kLevel));
    EXPECT_EQ(game().score, 0);
    int attempts = 0;
    while (game().moves == 0 && attempts < 4) {
        game().AttemptMoveUp();
        game().AttemptMoveDown();
        ++attempts;
    }
    EXPECT_EQ(game().moves, 1) << "the move lock of the ended game is not carried over";
}

TEST_F(MergeScene, EndScreenRecordsOnceAndFadesItsRowsIn) {
    struct Case {
        int best;
        int score;
        int moves;
        int storedBest;
        int played;
    };
    const Case cases[] = {
        {500, 500, 10, 500, 1},  // a tie keeps the best
        {500, 501, 10, 501, 1},
        {0, 0, 0, 0, 0},  // nothing played: not counted, still opens
    };
    for (const Case& c : cases) {
        // Each case starts from an empty store and a new scene, so the counts and the total below
        // come from one call of EndGameStats.
        prefs_->DeleteAll();
        prefs_->SetInt("easy_highscore", c.best);
        Open();
        auto& end = Get<EndGameControllerTovik>(kEnd);
        end.EndGameStats("???", c.moves, "???", c.score);
        EXPECT_EQ(prefs_->GetInt("easy_highscore"), c.storedBest);
        EXPECT_EQ(prefs_->GetInt("easy_gamesPlayed"), c.played);
        // With nothing stored before, the total equals the score of this one game, also where the
        // score does not beat the best.
        EXPECT_EQ(prefs_->GetInt("easy_totalEarnedXP"), c.score);
        EXPECT_TRUE(Shown(kEnd));
    }

    // The animator rests in Idle until its fade starts, so any other state name means that the row
    // has begun to appear.
    auto row = [&](const char* name) {
        return Get<platform::Animator>(std::string(kEnd) + "/Rows/" + name).CurrentStateName();
    };
    auto buttons = [&] {
        return Get<platform::Animator>(std::string(kEnd) + "/Buttons").CurrentStateName();
    };
    // The timing below goes on in the scene left by the last case, whose screen has just opened,
    // with no frame run since. Earlier sounds are dropped to count from there.
    platform::TakePlayedSounds();
    auto rowSounds = [] {
        int n = 0;
        // Taking the sounds empties the record, so each call counts the rows heard since the call
        // before.
        for (const platform::PlayedSound& s : platform::TakePlayedSounds()) {
            n += s.clip == "row";
        }
        return n;
    };
    // Narrows the start of the first row down to between 1.3 and 1.4 s after opening, by checking
    // just before and just after.
    Seconds(1.3f);
    EXPECT_EQ(row("Level"), "Idle");
    Seconds(0.1f);  // 1.4 s
    EXPECT_NE(row("Level"), "Idle");
    EXPECT_EQ(row("Moves"), "Idle");
    // One sound so far, from the Level row.
    EXPECT_EQ(rowSounds(), 1);
    Seconds(0.5f);  // 1.9 s
    EXPECT_NE(row("Moves"), "Idle");
    EXPECT_EQ(row("Time"), "Idle");
    Seconds(0.5f);  // 2.4 s
    EXPECT_NE(row("Time"), "Idle");
    EXPECT_EQ(buttons(), "Idle");
    // Two more sounds since the last count, for the Moves and Time rows, and none yet for the
    // buttons.
    EXPECT_EQ(rowSounds(), 2);
    Seconds(0.5f);  // 2.9 s
    EXPECT_NE(buttons(), "Idle");
}

TEST_F(MergeScene, GameOverOpensTheScreenSilentlyWithoutRecording) {
    prefs_->SetInt("easy_highscore", 70);
    Open();
    Get<EndGameControllerTovik>(kEnd).GameOver();
    EXPECT_TRUE(Shown(kEnd));
    EXPECT_EQ(source("Music").Clip, nullptr);
    EXPECT_EQ(source("Ambience").Clip, nullptr);
    // Asks for the key and not for its value, since a missing counter and a stored zero would both
    // read as 0.
    EXPECT_FALSE(prefs_->HasKey("easy_gamesPlayed"));
    EXPECT_EQ(prefs_->GetInt("easy_highscore"), 70);
    auto buttons = [&] {
        return Get<platform::Animator>(std::string(kEnd) + "/Buttons").CurrentStateName();
    };
    // Here the buttons begin between 1.3 and 1.4 s, the time at which the first row appears after
    // EndGameStats, as there are no rows to wait for.
    Seconds(1.3f);
    EXPECT_EQ(buttons(), "Idle");
    Seconds(0.1f);
    EXPECT_NE(buttons(), "Idle");
}

TEST_F(MergeScene, ResetStatsErasesTheStore) {
    prefs_->SetInt("easy_highscore", 900);
    prefs_->SetFloat("MusicVolume", 0.1f);
    Open();
    // Erases the whole store, so the volumes go with the records, not just the counters.
    shell().ResetStats();
    EXPECT_FALSE(prefs_->HasKey("easy_highscore"));
    EXPECT_FALSE(prefs_->HasKey("MusicVolume"));
    EXPECT_FLOAT_EQ(source("Music").Volume, 0.1f) << "the running sources keep their volume";
    // The default of 0.5 comes back only when a new scene reads the empty store.
    Open();
    EXPECT_FLOAT_EQ(source("Music").Volume, 0.5f);
}

TEST_F(MergeScene, SettingsRestoreStoreAndApplyVolumes) {
    prefs_->SetFloat("MusicVolume", 0.25f);
    // A stored age of 30 makes the player an adult, which brings up the Ads part of the panel; the
    // second half of the test covers the missing age.
    prefs_->SetInt("PlayerAge", 30);
    Open();
    shell().ToggleSettings(true);
    Frames(1);
    auto& settings = Get<SettingsControllerTovik>(kSettings);
    EXPECT_FLOAT_EQ(settings.MusicSlider->Value, 0.25f);
    // No effects volume is stored, so its slider shows the default and not the music's 0.25.
    EXPECT_FLOAT_EQ(settings.SFXSlider->Value, 0.5f);
    EXPECT_FALSE(settings.isUnderage);
    EXPECT_TRUE(Shown(std::string(kSettings) + "/Panel/Ads"));

    // Moving the slider must reach both the store and the running source at once, with no frame
    // and without closing the settings.
    settings.MusicSlider->SetValue(0.7f);
    EXPECT_FLOAT_EQ(prefs_->GetFloat("MusicVolume"), 0.7f);
    EXPECT_FLOAT_EQ(source("Music").Volume, 0.7f);
    // Calls the handler directly, past its slider, and expects the same double effect.
    settings.OnAmbienceValueChanged(0.15f);
    EXPECT_FLOAT_EQ(prefs_->GetFloat("AmbienceVolume"), 0.15f);
    EXPECT_FLOAT_EQ(source("Ambience").Volume, 0.15f);

    prefs_->DeleteAll();  // no age: a minor
    Open();
    shell().ToggleSettings(true);
    Frames(1);
    EXPECT_TRUE(Get<SettingsControllerTovik>(kSettings).isUnderage);
    EXPECT_FALSE(Shown(std::string(kSettings) + "/Panel/Ads"));
    EXPECT_TRUE(Shown(std::string(kSettings) + "/Panel/Underage"));
}

TEST_F(MergeScene, MasteryCardShowsTheSharedTotalAndTheMergeCounters) {
    prefs_->SetInt("easy_totalEarnedXP", 120);  // level 5: 100 < 120 <= 144
    // All the numbers differ, so a label bound to the wrong counter would show.
    prefs_->SetInt("easy_gamesPlayed", 7);
    prefs_->SetInt("easy_mothersBuilt", 2);
    prefs_->SetInt("easy_highscore", 3000);
    Open();
    const std::string card = std::string(kMain) + "/Card";
    EXPECT_EQ(text(card + "/Level/Value"), "5");
    EXPECT_EQ(text(card + "/Total"), "120 XP");
    EXPECT_EQ(text(card + "/Games/Value"), "7");
    EXPECT_EQ(text(card + "/Mothers/Value"), "2");
    EXPECT_EQ(text(card + "/Best/Value"), "3000");
    EXPECT_EQ(Get<platform::Image>(card + "/Portrait").PictureName(), "merge-portrait-1");
}

TEST_F(MergeScene, LabelsSpeakTheStoredLanguage) {
    struct Case {
        const char* code;
        const char* play;
        const char* moves;
    };
    // The last code is an unknown language and has to fall back to the English labels.
    for (const Case c : {Case{"de_DE", "Spielen", "Züge"}, Case{"fr_FR", "Jouer", "Coups"},
                         Case{"ro_RO", "Joacă", "Mutări"}, Case{"xx_XX", "Play", "Moves"}}) {
        prefs_->SetString("LangCode", c.code);
        // The labels take their language as the scene starts, so each code needs a new Open.
        Open();
        EXPECT_EQ(text(std::string(kMain) + "/Play/Label"), c.play) << c.code;
        // The play screen is closed at this point; its labels are translated all the same, before
        // it is first shown.
        EXPECT_EQ(text(std::string(kLevel) + "/Hud/Moves/Label"), c.moves) << c.code;
    }
}

TEST_F(MergeScene, PhaserThroughItsToggleAndTapsOnTiles) {
    shell().StartGame();
    Frames(1);
    // Four tiles on the diagonal cells 0, 5, 10 and 15. Three are shot below and the one in the
    // corner stays for the final move.
    SetBoard({0, -1, -1, -1, -1, 1, -1, -1, -1, -1, 2, -1, -1, -1, -1, 3});
    auto& phaser = Get<PhaserControllerTovik>(std::string(kLevel) + "/Phaser");
    auto& toggle = *phaser.PhaserToggle;
    // Goes through a real tap, so that the toggle and the phaser have to agree on the new state.
    Tap(&toggle.object());
    EXPECT_TRUE(phaser.isPhaserOn);
    EXPECT_TRUE(toggle.IsOn);
    EXPECT_EQ(Get<platform::Image>(std::string(kLevel) + "/Phaser").PictureName(),
              "merge-phaser-on");

    platform::TakePlayedSounds();
    for (int cell : {5, 10, 15}) {
        // A tap on a tile with the phaser on removes it, and the cell is empty as soon as Tap
        // returns. The tile must still be there, as its object is what gets tapped.
        Tap(&game().AllCells[cell]->fill->object());
        EXPECT_EQ(game().AllCells[cell]->fill, nullptr) << cell;
    }
    Frames(1);
    std::vector<std::string> clips;
    for (const platform::PlayedSound& s : platform::TakePlayedSounds()) {
        clips.push_back(s.clip);
    }
    // Each of the three shots plays both clips once, the removal and the phaser.
    EXPECT_EQ(std::count(clips.begin(), clips.end(), "remove"), 3);
    EXPECT_EQ(std::count(clips.begin(), clips.end(), "phaser"), 3);
    EXPECT_FALSE(phaser.isPhaserOn);
    EXPECT_FALSE(toggle.IsOn) << "switched off by code, without a second toggle";
    EXPECT_FALSE(toggle.Interactable);
    // The third shot used up the last charge. That is what switched the phaser off and locked the
    // toggle.
    EXPECT_EQ(text(std::string(kLevel) + "/Phaser/Count/Value"), "0");
    EXPECT_EQ(Get<platform::Image>(std::string(kLevel) + "/Phaser").PictureName(),
              "merge-phaser-off");
    EXPECT_NE(game().AllCells[0]->fill, nullptr);
    game().AttemptMoveDown();
    // A count of exactly 1 shows two things: the shots were not counted as moves, and they left
    // the move lock open.
    EXPECT_EQ(game().moves, 1);
}

TEST_F(MergeScene, TitleButtonsOpenTheirScreensAndMenuComesBack) {
    struct Case {
        const char* button;
        const char* screen;
    };
    for (const Case c :
         {Case{"Records", "StatisticsScreen"}, Case{"HowToPlay", "TutorialScreen"}}) {
        const std::string screen = std::string("Merge/Screens/") + c.screen;
        // Each round begins and ends on the title screen, so the next button can be tapped without
        // opening the scene again.
        Tap(Find(std::string(kMain) + "/" + c.button));
        EXPECT_TRUE(Shown(screen)) << c.button;
        EXPECT_FALSE(Shown(kMain)) << c.button;
        Tap(Find(screen + "/Back"));
        EXPECT_FALSE(Shown(screen)) << c.button;
        EXPECT_TRUE(Shown(kMain)) << c.button;
    }
}

// The records screen carries no memory-game panel: erasing resets the counters it shows, there
// and on the title screen, without waiting for either to be opened again.
TEST_F(MergeScene, RecordsScreenShowsTheCountersAndErasingResetsThem) {
    prefs_->SetInt("easy_totalEarnedXP", 120);
    prefs_->SetInt("easy_gamesPlayed", 7);
    prefs_->SetInt("easy_mothersBuilt", 2);
    prefs_->SetInt("easy_highscore", 3000);
    Open();
    Tap(Find(std::string(kMain) + "/Records"));
    const std::string card = "Merge/Screens/StatisticsScreen/Card";
    struct Line {
        std::string path;
        const char* before;
        const char* after;
    };
    // Each line gives a text before and after the erasing. The last one is on the title screen's
    // card, which is closed at that time and must follow as well.
    const std::vector<Line> lines = {
        {card + "/Level/Value", "5", "0"},   {card + "/Total/Value", "120 XP", "0 XP"},
        {card + "/Best/Value", "3000", "0"}, {card + "/Games/Value", "7", "0"},
        {card + "/Mothers/Value", "2", "0"}, {std::string(kMain) + "/Card/Best/Value", "3000", "0"},
    };
    for (const Line& line : lines) {
        EXPECT_EQ(text(line.path), line.before) << line.path;
    }
    // No frame is run before the texts are read again, so the refresh has to happen within the
    // call.
    shell().ResetStats();
    for (const Line& line : lines) {
        EXPECT_EQ(text(line.path), line.after) << line.path;
    }
    EXPECT_FALSE(prefs_->HasKey("easy_highscore"));
    EXPECT_TRUE(Shown("Merge/Screens/StatisticsScreen"));
}

TEST_F(MergeScene, EraseButtonAsksFirstAndOnlyYesErases) {
    prefs_->SetInt("easy_highscore", 900);
    Open();
    const std::string confirm = std::string(kSettings) + "/Confirm";
    const auto openSettings = [&] {
        shell().ToggleSettings(true);
        Frames(1);
    };
    openSettings();
    EXPECT_FALSE(Shown(confirm));
    Tap(Find(std::string(kSettings) + "/Panel/Erase"));
    EXPECT_TRUE(Shown(confirm));
    // Answering no closes the question and leaves the store as it was.
    Tap(Find(confirm + "/Box/No"));
    EXPECT_FALSE(Shown(confirm));
    EXPECT_EQ(prefs_->GetInt("easy_highscore"), 900);

    Tap(Find(std::string(kSettings) + "/Panel/Erase"));
    // Closes the settings with the question still open. When they are opened again, it must not be
    // waiting there, where a stray tap could erase the records.
    shell().ToggleSettings(false);
    openSettings();
    EXPECT_FALSE(Shown(confirm)) << "closing the settings drops the question";
    EXPECT_EQ(prefs_->GetInt("easy_highscore"), 900);

    Tap(Find(std::string(kSettings) + "/Panel/Erase"));
    Tap(Find(confirm + "/Box/Yes"));
    EXPECT_FALSE(Shown(confirm));
    EXPECT_FALSE(prefs_->HasKey("easy_highscore"));
    // The title card shows the erased best without the scene being opened again.
    EXPECT_EQ(text(std::string(kMain) + "/Card/Best/Value"), "0");
}

TEST_F(MergeScene, LanguageListShowsTheStoredLanguageAndSwitchesIt) {
    const std::string list = std::string(kSettings) + "/Panel/Language/Dropdown";
    struct Case {
        const char* stored;  // nullptr: never chosen
        const char* shown;
    };
    for (const Case c :
         {Case{nullptr, "English"}, Case{"de_DE", "Deutsch"}, Case{"ro_RO", "Română"}}) {
        // An empty store for each case, so that the case without a language has no key left over
        // from the one before.
        prefs_->DeleteAll();
        if (c.stored != nullptr) {
            prefs_->SetString("LangCode", c.stored);
        }
        Open();
        shell().ToggleSettings(true);
        Frames(1);
        EXPECT_EQ(text(list + "/Caption"), c.shown) << c.shown;
        // Filling in the list's selection must not pass for a choice by the player, or opening the
        // settings would store English for someone who never chose.
        EXPECT_EQ(prefs_->HasKey("LangCode"), c.stored != nullptr) << "showing it stores nothing";
    }

    auto& dropdown = Get<platform::Dropdown>(list);
    dropdown.SetValue(2);  // Français
    EXPECT_EQ(prefs_->GetString("LangCode"), "fr_FR");
    // The new language reaches the open settings screen and the title screen alike at once,
    // without a frame or a new Open.
    EXPECT_EQ(text(std::string(kSettings) + "/Panel/Erase/Label"), "Effacer les records");
    EXPECT_EQ(text(std::string(kMain) + "/Memory/Label"), "Mémoire");
}

}  // namespace
