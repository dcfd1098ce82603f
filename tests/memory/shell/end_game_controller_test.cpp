// The end-of-game screen: the XP it records, what it shows for results and for a loss, and the
// timetable on which its rows come in.

#include "memory/shell/end_game_controller.h"

#include <gtest/gtest.h>

#include "memory/memory_world.h"
#include "platform/anim/animator.h"
#include "platform/ui/text.h"

namespace memorytest {
namespace {

// Builds a small shell around the controller. ShellProbe on the root object records the messages
// the controller sends up, and the tests read them from seen in the order they came. The rows and
// the buttons are bare animators, so a test can tell from the state's name whether one has faded
// in.
class EndScreen : public ::testing::Test {
  protected:
    void SetUp() override {
        world.Write("sounds/row.json",
                    R"({ "tracks": [ { "wave": "sine", "notes": "C5:0.05" } ] })");
        // Both transitions start from Any, so a trigger works whatever the state is, and
        // CurrentState names the last one that was pulled.
        world.Write("animations/row.controller.json", R"({ "Triggers": ["Idle", "FadeIn"],
          "Layers": [ { "Name": "Base Layer", "Default": "Idle",
            "States": [ { "Name": "Idle" }, { "Name": "FadeIn" } ],
            "Transitions": [ { "From": "Any", "To": "Idle", "Trigger": "Idle" },
                             { "From": "Any", "To": "FadeIn", "Trigger": "FadeIn" } ] } ] })");
        std::string rows;
        // The three rows and the button container share one controller, so the same check of the
        // state works for all four.
        for (const char* row : {"Row1", "Row2", "Row3", "Buttons"}) {
            rows += std::string(R"(, { "name": ")") + row +
                    R"(", "components": [ { "type": "Animator", "Controller": "row" } ] })";
        }
        // Win starts inactive and Loss active, so a won game has to switch both. The mode colours
        // are pure green, blue and red, which turn into exact values: #ff0000 becomes {1, 0, 0,
        // 1}.
        world.Load(R"({ "objects": [ { "name": "Shell", "components": [ { "type": "ShellProbe" } ],
          "children": [ { "name": "End", "components": [ { "type": "EndGameController",
              "ModeTitle": "Shell/End/Title", "WinResult": "Shell/End/Win",
              "LossResult": "Shell/End/Loss", "ShareButton": "Shell/End/Share",
              "Stat1Animation": "Shell/End/Row1", "Stat2Animation": "Shell/End/Row2",
              "Stat3Animation": "Shell/End/Row3", "ButtonContainerAnimation": "Shell/End/Buttons",
              "HighestLevel": "Shell/End/Level", "FlipsText": "Shell/End/Flips",
              "TimeText": "Shell/End/Time", "StatSFX": "row",
              "Modes": { "easyColor": "#00ff00", "normalColor": "#0000ff", "hardColor": "#ff0000" } } ],
            "children": [ { "name": "Title", "components": [ { "type": "Text" } ] },
              { "name": "Win", "active": false }, { "name": "Loss" }, { "name": "Share" },
              { "name": "Level", "components": [ { "type": "Text" } ] },
              { "name": "Flips", "components": [ { "type": "Text" } ] },
              { "name": "Time", "components": [ { "type": "Text" } ] } )" +
                   rows + R"( ] } ] } ] })");
        // Drops what was recorded while the scene loaded, so that tests can compare the whole list
        // with the messages they expect.
        world.probe().seen.clear();
    }
    EndGameController& screen() { return world.Get<EndGameController>("Shell/End"); }
    std::string State(const char* row) {
        return world.Get<platform::Animator>(std::string("Shell/End/") + row).CurrentState();
    }
    bool Shown(const char* path) { return world.Find(path).activeSelf(); }
    MemoryWorld world;
};

TEST_F(EndScreen, ResultsAddTheEarnedXPToTheModesTotalAndShowTheGame) {
    // A total from earlier games: 30 + 12 gives the 42 expected below, where overwriting would
    // leave 12.
    world.prefs().SetInt("hard_totalEarnedXP", 30);
    screen().SetCurrentMode("hard");
    screen().EndGameStats("3", "41", "02:05", 12);
    EXPECT_EQ(world.prefs().GetInt("hard_totalEarnedXP"), 42);
    EXPECT_EQ(world.Get<platform::Text>("Shell/End/Title").Content, "mode_time_attack");
    EXPECT_EQ(world.Get<platform::Text>("Shell/End/Title").Color, (platform::Color{1, 0, 0, 1}));
    EXPECT_EQ(world.Get<platform::Text>("Shell/End/Level").Content, "3");
    EXPECT_EQ(world.Get<platform::Text>("Shell/End/Flips").Content, "41");
    EXPECT_EQ(world.Get<platform::Text>("Shell/End/Time").Content, "02:05");
    EXPECT_TRUE(Shown("Shell/End/Win"));
    EXPECT_FALSE(Shown("Shell/End/Loss"));
    EXPECT_TRUE(Shown("Shell/End/Share"));
    // The list is compared whole, so the order counts: first the music, then the screen. No time
    // has passed yet, so no row sound may be in it.
    EXPECT_EQ(world.probe().seen,
              (std::vector<std::string>{"MusicChanger:victory", "ToggleScreen:End"}));
}

TEST_F(EndScreen, TheFirstGameOfAModeStartsFromAnEmptyTotal) {
    // Nothing is stored for this mode, and the missing total has to count as 0: 0 + 5 = 5.
    screen().SetCurrentMode("easy");
    screen().EndGameStats("2", "10", "00:30", 5);
    EXPECT_EQ(world.prefs().GetInt("easy_totalEarnedXP"), 5);
}

TEST_F(EndScreen, RowsComeInOneAfterAnotherAndTheButtonsLast) {
    screen().SetCurrentMode("normal");
    screen().EndGameStats("2", "10", "00:30", 5);
    world.Frames(1);
    // After the first frame the rows and the buttons have to rest in Idle, so that what fades in
    // later does so by the timetable.
    for (const char* row : {"Row1", "Row2", "Row3", "Buttons"}) {
        EXPECT_EQ(State(row), "Idle") << row;
    }
    // (time after the results were shown, the rows faded in by then)
    const std::pair<double, int> timetable[] = {
        {1.30, 0}, {1.36, 1}, {1.86, 2}, {2.36, 3}, {2.86, 4}};
    const char* rows[] = {"Row1", "Row2", "Row3", "Buttons"};
    // The time already run since the results were shown, which is the one frame above. Each step
    // waits for the difference alone: about 1.28 seconds to reach 1.30, then 0.06, then three
    // times 0.5.
    double at = 1.0 / 60.0;
    for (const auto& [time, faded] : timetable) {
        world.Seconds(time - at);
        at = time;
        for (int i = 0; i < 4; ++i) {
            // The first faded entries have to be in and the rest still idle. At 1.86 seconds faded
            // is 2, so Row1 and Row2 show FadeIn while Row3 and Buttons show Idle.
            EXPECT_EQ(State(rows[i]), i < faded ? "FadeIn" : "Idle") << rows[i] << " at " << time;
        }
    }
    // The buttons fade in last and without a sound, so four entries make three sounds.
    EXPECT_EQ(world.probe().Count("PlaySFX"), 3) << "one sound per result row";
}

TEST_F(EndScreen, ALossShowsTheLossBlockWithoutSharingAndStoresNothing) {
    screen().SetCurrentMode("normal");
    screen().GameOver();
    EXPECT_FALSE(Shown("Shell/End/Win"));
    EXPECT_TRUE(Shown("Shell/End/Loss"));
    EXPECT_FALSE(Shown("Shell/End/Share"));
    EXPECT_EQ(world.probe().seen,
              (std::vector<std::string>{"MusicChanger:loss", "ToggleScreen:End"}));
    // Asks for the key itself, as GetInt with a default could not tell a stored 0 from nothing
    // stored.
    EXPECT_FALSE(world.prefs().HasKey("normal_totalEarnedXP"));
    // After a loss there are no result rows to wait for, so the buttons come in when Row1 would
    // after a win: not yet at 1.3 seconds, but at 1.35. Row1 itself stays idle.
    world.Seconds(1.3);
    EXPECT_EQ(State("Buttons"), "Idle");
    world.Seconds(0.05);
    EXPECT_EQ(State("Buttons"), "FadeIn");
    EXPECT_EQ(State("Row1"), "Idle");
}

// The title names the mode of the game just ended, won or lost, whatever was shown before.
TEST_F(EndScreen, TheTitleNamesTheModeOfTheGameJustEnded) {
    struct Game {
        const char* mode;
        bool won;
        const char* title;
        platform::Color color;
    };
    // All five games run on one screen without reloading it, so the order matters: each title has
    // to replace what the game before left there. The last two play the same mode, once lost and
    // once won, and must look alike.
    const Game games[] = {
        {"hard", false, "mode_time_attack", {1, 0, 0, 1}},  // a first game lost
        {"easy", true, "mode_relaxed", {0, 1, 0, 1}},
        {"hard", false, "mode_time_attack", {1, 0, 0, 1}},  // a loss after a win of another mode
        {"normal", false, "mode_flip", {0, 0, 1, 1}},
        {"normal", true, "mode_flip", {0, 0, 1, 1}},
    };
    for (const Game& game : games) {
        screen().SetCurrentMode(game.mode);
        if (game.won) {
            screen().EndGameStats("2", "10", "00:30", 5);
        } else {
            screen().GameOver();
        }
        const auto& title = world.Get<platform::Text>("Shell/End/Title");
        EXPECT_EQ(title.Content, game.title) << game.mode << (game.won ? " won" : " lost");
        EXPECT_EQ(title.Color, game.color) << game.mode << (game.won ? " won" : " lost");
    }
}

TEST_F(EndScreen, ReplayAsksTheShellForTheModeOfTheLastGame) {
    screen().SetCurrentMode("hard");
    screen().GameOver();
    screen().RestartGame();
    // GameOver has sent messages of its own, so the last one is checked. RestartGame takes no
    // argument; the mode is the one SetCurrentMode was given.
    EXPECT_EQ(world.probe().seen.back(), "StartGame:hard");
}

}  // namespace
}  // namespace memorytest
