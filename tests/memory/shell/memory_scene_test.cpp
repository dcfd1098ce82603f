// The shipped memory scene, played headless from the mode choice to the records: the wiring of
// the scene (screens, shell, level flow, end screen, records panel) is checked together.

#include <cstdlib>
#include <map>
#include <string>

#include <gtest/gtest.h>

#include "memory/play/card_button.h"
#include "memory/play/card_controller.h"
#include "memory/play/level_controller.h"
#include "memory/shell/end_game_controller.h"
#include "memory/shell/main_controller.h"
#include "platform/anim/motion_player.h"
#include "platform/audio/audio_source.h"
#include "platform/core/log.h"
#include "platform/core/preferences.h"
#include "platform/core/runtime.h"
#include "platform/loop/driver.h"
#include "platform/render/picture.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "registry/register_all.h"

namespace {

// Runs the shipped scene inside the test process, without the console. Tests press buttons through
// their components, move time forward with Frames or Seconds, and then read the components' state,
// so nothing changes between two steps unless a test runs frames or calls into the game itself.
class MemoryScene : public ::testing::Test {
  protected:
    MemoryScene() : runtime(AllComponents(), Options()), driver(runtime, DriverOptions()) {
        platform::log::SetEchoToStderr(false);
        // Preferences are emptied before the scene loads and again in the destructor, so records,
        // XP and trophies of one test cannot change what the next one sees.
        runtime.prefs().DeleteAll();
        std::string error;
        // A constructor cannot use the ASSERT macros, since they return from the function. A
        // failed load is therefore only recorded here, and a later Find stops the test.
        EXPECT_TRUE(runtime.LoadSceneNow("memory", &error)) << error;
        Frames(3);
    }
    ~MemoryScene() override { runtime.prefs().DeleteAll(); }

    static platform::RuntimeOptions Options() {
        platform::RuntimeOptions options;
        options.assetRoot = HALVORN_SOURCE_ASSETS;
        options.clockStartMs = 1234;
        return options;
    }
    static platform::DriverOptions DriverOptions() {
        platform::DriverOptions options;
        // Screenshots for a person to look at only when asked for; the logic needs no pixels.
        options.drawing = std::getenv("HALVORN_MEMORY_SHOTS") != nullptr;
        options.screen.width = 540;
        options.screen.height = 960;
        return options;
    }
    // Each frame advances the game by a fixed sixtieth of a second, whatever the real time taken,
    // so waits are counted in frames and do not depend on the machine's speed.
    void Frames(int count) {
        for (int i = 0; i < count; ++i) {
            driver.RunFrame(1.0f / 60.0f);
        }
    }
    // Adding 0.5 before the cast rounds to the nearest whole frame, so a product just below a
    // whole number does not lose one. For example, 3.2 seconds gives 192 frames.
    void Seconds(double seconds) { Frames(static_cast<int>(seconds * 60 + 0.5)); }
    // Without the environment variable this returns before running a frame. With it, each shot
    // advances the game by one extra frame, so expectations must leave room for that. The same
    // variable switches drawing on in DriverOptions.
    void Shot(const std::string& name) {
        const char* folder = std::getenv("HALVORN_MEMORY_SHOTS");
        if (folder == nullptr) {
            return;
        }
        // The request has to come before the frame that draws the picture, and the result is
        // fetched after it.
        driver.RequestScreenshot();
        Frames(1);
        platform::SurfacePtr shot = driver.TakeScreenshot();
        ASSERT_NE(shot, nullptr);
        platform::SavePng(shot.get(), std::string(folder) + "/" + name + ".png");
    }
    // Throws instead of returning null, so a path that no longer exists in the scene ends the test
    // with its name in the message. Callers can use the reference without a check.
    platform::Object& Find(std::string_view path) {
        platform::Object* found = runtime.FindObject(path);
        if (found == nullptr) {
            throw std::runtime_error("no object at " + std::string(path));
        }
        return *found;
    }
    // Calls the button component directly, so neither a pointer position nor the input path is
    // involved. The object at the path must carry a Button. The frame that follows is part of the
    // time a test has used up.
    void Press(std::string_view path) {
        Find(path).GetComponent<platform::Button>()->Press();
        Frames(1);
    }
    std::string TextAt(std::string_view path) {
        return Find(path).GetComponent<platform::Text>()->Content;
    }
    LevelController& flow() {
        return *Find("Memory/Screens/LevelScreen").GetComponent<LevelController>();
    }
    // Turns every pair of the board in play, reading the faces as a player with a perfect
    // memory would after one look.
    void ClearBoard(int board) {
        platform::Object& container = Find("Memory/Screens/LevelScreen/Container");
        // The board is looked up in the container's last child, so the container must hold at
        // least one when this is called.
        platform::Object* layout = container.child(container.childCount() - 1);
        // All cards are grouped by the name of their face before the first press, so the presses
        // below cannot disturb the walk over the rows.
        std::map<std::string, std::vector<CardController*>> faces;
        platform::Object* boardObject = layout->child(static_cast<size_t>(board));
        for (size_t r = 0; r < boardObject->childCount(); ++r) {
            platform::Object* row = boardObject->child(r);
            for (size_t c = 0; c < row->childCount(); ++c) {
                // A board also holds decor (a stain) among its rows of cards.
                auto* card = row->child(c)->GetComponent<CardController>();
                if (card != nullptr) {
                    faces[card->GetCharacter()->name()].push_back(card);
                }
            }
        }
        for (auto& [face, pair] : faces) {
            for (CardController* card : pair) {
                card->CardBody->GetComponent<CardButton>()->Press();
                Frames(1);
            }
            // The pair needs time to be judged before the next press, because the board refuses
            // further cards meanwhile.
            Seconds(0.6);
        }
    }

    // The driver is built on a reference to the runtime, so the runtime must be declared first. It
    // is then constructed before the driver and destroyed after it.
    platform::Runtime runtime;
    platform::Driver driver;
};

TEST_F(MemoryScene, AModeControlStartsAGameOnTheFirstLevelWithTheModesLook) {
    Shot("01-main");
    EXPECT_EQ(Find("Memory/GameBackground/Picture").GetComponent<platform::Image>()->PictureName(),
              "memory-bg-default");
    Press("Memory/Screens/MainScreen/Normal");
    Frames(2);
    EXPECT_FALSE(Find("Memory/Screens/MainScreen").activeSelf());
    EXPECT_TRUE(Find("Memory/Screens/LevelScreen").activeSelf());
    EXPECT_EQ(Find("Memory/GameBackground/Picture").GetComponent<platform::Image>()->PictureName(),
              "memory-bg-normal");
    EXPECT_TRUE(Find("Memory/GameBackground/NormalDecor").activeSelf());
    EXPECT_EQ(flow().Mode, "normal");
    EXPECT_EQ(TextAt("Memory/Screens/LevelScreen/Hud/Flips"), "14 flips left");
    EXPECT_EQ(Find("Memory/Music").GetComponent<platform::AudioSource>()->Clip->name(), "play");
    Seconds(0.3);
    Shot("02-level-1");
}

// Clears levels 1 to 4 and gives up on level 5, which separates the two numbers checked later: the
// results name the level being played, 5, and the record the last one completed, 4.
TEST_F(MemoryScene, AGameRunsThroughItsLevelsToTheResultsAndTheRecords) {
    Press("Memory/Screens/MainScreen/Easy");
    Frames(3);
    ClearBoard(0);
    Seconds(1.0);
    // Asserted rather than expected, because the steps below clear the boards of this particular
    // level and mean nothing on another one.
    ASSERT_EQ(flow().Level, 2);
    Seconds(0.5);
    ClearBoard(0);
    Seconds(1.0);
    ASSERT_EQ(flow().Level, 3);
    Frames(3);
    Shot("03-level-3");
    // Two cards up, for a look at the faces; whether they match or not, the board stays clearable.
    platform::Object& row = Find("Memory/Screens/LevelScreen/Container/Layout/Board0/Cards");
    for (size_t i = 0; i < 2; ++i) {
        row.child(i)->GetComponent<CardController>()->CardBody->GetComponent<CardButton>()->Press();
        Frames(1);
    }
    Seconds(0.4);
    Shot("03-two-cards-up");
    // Lets the two cards be judged and settle before ClearBoard presses cards again.
    Seconds(1.0);
    // Level 4 has two boards: the second waits, dimmed, until the first is cleared.
    ClearBoard(0);
    Seconds(1.0);
    ASSERT_EQ(flow().Level, 4);
    Frames(3);
    Shot("04-level-4-two-boards");
    ClearBoard(0);
    Seconds(0.4);
    Shot("05-level-4-second-board");
    ClearBoard(1);
    Seconds(1.0);
    ASSERT_EQ(flow().Level, 5);

    Press("Memory/Screens/LevelScreen/GiveUp");
    EXPECT_TRUE(Find("Memory/Screens/EndGameScreen").activeSelf());
    EXPECT_FALSE(Find("Memory/Screens/LevelScreen").activeSelf());
    EXPECT_EQ(TextAt("Memory/Screens/EndGameScreen/WinResult/Stat1/Value"), "5");
    // Each row says what it counts, so this game's level 5 and the record's level 4 (the last one
    // completed) do not read as a contradiction.
    const std::pair<const char*, const char*> captions[] = {
        {"EndGameScreen/WinResult/Stat1", "Last level played"},
        {"EndGameScreen/WinResult/Stat2", "Flips this game"},
        {"EndGameScreen/WinResult/Stat3", "Time this game"},
        {"StatisticsScreen/easyStatsHolder/Stats/Level", "Highest level completed"},
        {"StatisticsScreen/easyStatsHolder/Stats/Flips", "Fewest flips to get there"},
        {"StatisticsScreen/easyStatsHolder/Stats/Time", "Fastest time to get there"}};
    // The record captions are read before the records screen has been opened, which works because
    // TextAt reads the component's content and does not ask whether it is shown.
    for (const auto& [where, caption] : captions) {
        EXPECT_EQ(TextAt("Memory/Screens/" + std::string(where) + "/Caption"), caption) << where;
    }
    EXPECT_EQ(TextAt("Memory/Screens/EndGameScreen/Title"), "Relaxed");
    EXPECT_EQ(Find("Memory/Music").GetComponent<platform::AudioSource>()->Clip->name(), "victory");
    // 3 + 4 + 6 + 6 pairs found, each worth its level, confirmed cumulatively, plus 1 + 2 + 3 + 4.
    const int pairXP[] = {3, 3 + 8, 3 + 8 + 18, 3 + 8 + 18 + 24};
    // The running sums are 3, 11, 29 and 53, together 96, and the level numbers add 10, so 106 is
    // stored. The abandoned level 5 adds nothing.
    EXPECT_EQ(runtime.prefs().GetInt("easy_totalEarnedXP"),
              pairXP[0] + pairXP[1] + pairXP[2] + pairXP[3] + 10);
    Seconds(3);
    Shot("06-results");

    Press("Memory/Screens/EndGameScreen/Buttons/Records");
    EXPECT_TRUE(Find("Memory/Screens/StatisticsScreen").activeSelf());
    EXPECT_TRUE(Find("Memory/Screens/StatisticsScreen/easyStatsHolder/Stats").activeSelf());
    EXPECT_FALSE(Find("Memory/Screens/StatisticsScreen/easyStatsHolder/Undiscovered").activeSelf());
    EXPECT_EQ(TextAt("Memory/Screens/StatisticsScreen/easyStatsHolder/Stats/Level/Value"), "4");
    // Only Relaxed was played since the preferences were emptied, so the normal mode has no record
    // to show.
    EXPECT_TRUE(
        Find("Memory/Screens/StatisticsScreen/normalStatsHolder/Undiscovered").activeSelf());
    Seconds(3.2);
    Shot("07-records");

    Press("Memory/Screens/StatisticsScreen/Reset");
    EXPECT_TRUE(runtime.prefs().HasKey("easyBestLevel")) << "Reset asks first";
    Press("Memory/Screens/StatisticsScreen/Confirm/Box/Yes");
    EXPECT_FALSE(runtime.prefs().HasKey("easyBestLevel"));
    // The open screen itself must change once the records are erased, without being left and
    // entered again.
    EXPECT_TRUE(Find("Memory/Screens/StatisticsScreen/easyStatsHolder/Undiscovered").activeSelf());
    Press("Memory/Screens/StatisticsScreen/Back");
    EXPECT_TRUE(Find("Memory/Screens/MainScreen").activeSelf());
}

TEST_F(MemoryScene, TheSettingsOverlayPausesTheGameAndClosingItGoesBackToTheSameLevel) {
    Press("Memory/Screens/MainScreen/Easy");
    Seconds(1);
    Press("Memory/Screens/LevelScreen/Settings");
    EXPECT_TRUE(Find("Memory/Screens/SettingsScreen").activeSelf());
    // Read after Press has run its frame, so the overlay is already open and the value must stay
    // exactly the same for the following second.
    const float stopped = flow().Timer;
    Seconds(1);
    Shot("09-settings");
    EXPECT_FLOAT_EQ(flow().Timer, stopped);
    Press("Memory/Screens/SettingsScreen/Panel/Close");
    EXPECT_FALSE(Find("Memory/Screens/SettingsScreen").activeSelf());
    EXPECT_TRUE(Find("Memory/Screens/LevelScreen").activeSelf()) << "the game is still there";
    Seconds(1);
    // A second of play follows the closing. The bound of 0.9 leaves some room, yet a timer that
    // stayed paused would fail it.
    EXPECT_GT(flow().Timer, stopped + 0.9f);
}

TEST_F(MemoryScene, ReplayingFromTheEndScreenStartsTheSameModeAtLevelOne) {
    Press("Memory/Screens/MainScreen/Hard");
    Frames(3);
    Press("Memory/Screens/LevelScreen/GiveUp");
    // Giving up on level 1 leaves no completed level, so the loss result appears and there is
    // nothing to share. The easy game above, given up on level 5, shows its statistics instead.
    EXPECT_TRUE(Find("Memory/Screens/EndGameScreen/LossResult").activeSelf());
    EXPECT_FALSE(Find("Memory/Screens/EndGameScreen/Buttons/Share").activeSelf());
    Seconds(1.5);
    Shot("08-loss");
    Press("Memory/Screens/EndGameScreen/Buttons/PlayAgain");
    Frames(2);
    EXPECT_TRUE(Find("Memory/Screens/LevelScreen").activeSelf());
    EXPECT_FALSE(Find("Memory/Screens/EndGameScreen").activeSelf());
    EXPECT_EQ(flow().Mode, "hard");
    EXPECT_EQ(flow().Level, 1);
    EXPECT_EQ(TextAt("Memory/Screens/LevelScreen/Hud/Clock"), "00:25");
}

// The end screen stamps a trophy in with motion only for the game that earns it: the next full
// run of the same mode shows the trophy it holds, still.
TEST_F(MemoryScene, ATrophyIsStampedInOnlyByTheGameThatEarnsIt) {
    auto* shell = Find("Memory").GetComponent<MainController>();
    platform::Object& gold = Find("Memory/Screens/EndGameScreen/GoldTrophy");
    auto* stamp = gold.GetComponent<platform::MotionPlayer>();
    // The order matters: the first pass earns the trophy and the second finds it already held,
    // because the preferences are not emptied in between.
    for (const bool earned : {true, false}) {
        SCOPED_TRACE(earned ? "the run that earns it" : "a run with the trophy held");
        shell->StartGame("easy");
        Frames(3);
        flow().Level = flow().GetNoOfLevels();  // the last level, cleared without a flip: gold
        // Reports the level as won without turning a card, which spares the test a whole game.
        // Level must be set to the last one first, so that this success completes the run.
        flow().GameSuccess();
        Frames(2);
        EXPECT_TRUE(gold.activeInHierarchy());
        EXPECT_EQ(stamp->IsPlaying(), earned);
        if (!earned) {
            // A trophy already held stands in its resting pose, at full size and unturned, rather
            // than at some point of the stamp's motion.
            EXPECT_FLOAT_EQ(gold.localScale().x, 1);
            EXPECT_NEAR(gold.localRotation(), 0, 1e-3);
        }
        Seconds(9);  // the stamps are put away
    }
}

// The XP panel's portrait pops when the game's XP reaches a new mastery level, and only then.
TEST_F(MemoryScene, TheMasteryPortraitPopsOnlyForALevelTheGameReaches) {
    struct Case {
        const char* what;
        int totalBefore;  // levels begin above 4, 16, 36 XP
        bool pops;
    };
    // Going from 0 to 12 XP passes 4 and stays below 16, so level 1 is new. Both 20 and 32 lie
    // between 16 and 36, so the second game earns the same 12 XP without reaching a level.
    const Case cases[] = {{"from 0 to 12 XP: level 1 reached", 0, true},
                          {"from 20 to 32 XP: still level 2", 20, false}};
    auto* shell = Find("Memory").GetComponent<MainController>();
    auto* pop = Find("Memory/Screens/EndGameScreen/WinResult/XP/Portrait")
                    .GetComponent<platform::MotionPlayer>();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The earlier total has to be stored before the game ends, since the XP of this game is
        // added to it.
        runtime.prefs().SetInt("easy_totalEarnedXP", c.totalBefore);
        shell->StartGame("easy");
        Frames(3);
        // Ends the game with made-up results. The last argument is the XP earned, and the stored
        // total must grow by exactly that amount.
        shell->EndGameController->EndGameStats("3", "20", "00:40", 12);
        bool popped = false;
        for (int frame = 0; frame < 6 * 60; ++frame) {
            Frames(1);
            // The pop may be over long before the six seconds are, so it is looked for after each
            // frame and remembered. Looking once at the end could miss it, and the second case
            // needs the whole span to show that none occurs.
            popped = popped || pop->IsPlaying();
        }
        EXPECT_EQ(popped, c.pops);
        EXPECT_EQ(runtime.prefs().GetInt("easy_totalEarnedXP"), c.totalBefore + 12);
    }
}

}  // namespace
