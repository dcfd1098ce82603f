// Every action a player tells apart answers with a sound of its own: each game is played through
// the console, and `played` after each action must list that action's clip.

#include <algorithm>
#include <iterator>
#include <map>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/console_session.h"
#include "support/temp_folder.h"

namespace {

std::string Quoted(const std::string& text) {
    return "\"" + text + "\"";
}

class Game {
  public:
    Game(const std::string& scene, const std::filesystem::path& data)
        : session_({HALVORN_EXECUTABLE, "--headless", "--scene", scene, "--data-dir", data.string(),
                    "--console"}) {}

    std::string Ok(const std::string& command) {
        const std::string reply = session_.Ask(command);
        EXPECT_EQ(reply.rfind("ok", 0), 0u) << command << " -> " << reply;
        return reply.size() > 3 ? reply.substr(3) : "";
    }

    // The clips started since the last look, without the sources that played them.
    std::vector<std::string> Played() {
        std::vector<std::string> clips;
        for (const std::string& entry : consoletest::ListOf(session_.Ask("played"))) {
            clips.push_back(entry.substr(entry.rfind(':') + 1));
        }
        return clips;
    }

    // Runs the commands of one action and records what it played under the action's name.
    void Act(const std::string& action, const std::vector<std::string>& commands) {
        Played();
        for (const std::string& command : commands) {
            Ok(command);
        }
        heard[action] = Played();
    }

    std::map<std::string, std::vector<std::string>> heard;

  private:
    consoletest::ConsoleSession session_;
};

bool Lists(const std::vector<std::string>& clips, const std::string& clip) {
    return std::find(clips.begin(), clips.end(), clip) != clips.end();
}

// Checks each action's clip and that actions a player tells apart never share their clip.
void ExpectSounds(const Game& game, const std::map<std::string, std::string>& expected) {
    std::set<std::string> distinct;
    for (const auto& [action, clip] : expected) {
        const auto found = game.heard.find(action);
        ASSERT_NE(found, game.heard.end()) << action << " was not played";
        EXPECT_TRUE(Lists(found->second, clip))
            << action << " should sound " << clip
            << ", played: " << testing::PrintToString(found->second);
        distinct.insert(clip);
    }
    EXPECT_EQ(distinct.size(), expected.size()) << "two actions share a sound";
}

const std::string kLayout = "Memory/Screens/LevelScreen/Container/Layout";

// The cards of the first board by the picture they hide.
std::map<std::string, std::vector<std::string>> CardsByPicture(Game& game) {
    std::map<std::string, std::vector<std::string>> cards;
    const std::string board = kLayout + "/Board0";
    for (const std::string& row : consoletest::ListOf("ok " + game.Ok("children " + board))) {
        if (row != "Cards") {
            continue;
        }
        for (const std::string& card :
             consoletest::ListOf("ok " + game.Ok("children " + board + "/" + row))) {
            const std::string path = board + "/" + row + "/" + card;
            cards[game.Ok("get " + path + "/Body/Front/Character Image Picture")].push_back(path);
        }
    }
    return cards;
}

class ActionSounds : public testing::Test {
  protected:
    testsupport::TempFolder data_{"action-sounds"};
};

TEST_F(ActionSounds, TheGateAnswersItsSliderBoxesLinksAndContinue) {
    Game game("gate", data_.path());
    game.Ok("frames 3");
    const std::string panel = "Gate/Form/Panel/";
    // From the middle of the track to the right: an adult's age.
    const std::string centre = game.Ok("where " + panel + "AgeSlider");  // "X Y"
    const int x = std::stoi(centre);
    const std::string y = centre.substr(centre.find(' ') + 1);
    game.Act("slider", {"drag " + centre + " " + std::to_string(x + 260) + " " + y + " 20"});
    game.Act("box", {"tap " + panel + "Terms/Box"});
    game.Act("link", {"tap " + panel + "Terms/Read"});
    game.Ok("tap " + panel + "Privacy/Box");
    game.Act("continue", {"tap " + panel + "Confirm"});
    ExpectSounds(
        game, {{"slider", "slide"}, {"box", "check"}, {"link", "link"}, {"continue", "confirm"}});
}

TEST_F(ActionSounds, MemoryAnswersAClearedLevelAFullRunANewBestAndALossByFlips) {
    Game game("memory", data_.path());
    game.Ok("set-pref PlayerAge int 30");
    game.Ok("frames 3");

    // Relaxed: level 1 cleared pair by pair, then a full run reported at level 2.
    game.Ok("tap Memory/Screens/MainScreen/Easy");
    game.Ok("frames 3");
    std::vector<std::string> clearing;
    for (const auto& [picture, cards] : CardsByPicture(game)) {
        ASSERT_EQ(cards.size(), 2u) << picture;
        clearing.push_back("tap " + Quoted(cards[0] + "/Body"));
        clearing.push_back("tap " + Quoted(cards[1] + "/Body"));
        clearing.push_back("wait 0.6");
    }
    clearing.push_back("wait 0.8");
    game.Act("level cleared", clearing);
    game.Act("full run", {"call Memory/Screens/LevelScreen LevelController GameSuccess", "wait 1"});
    EXPECT_TRUE(Lists(game.heard["full run"], "new-best"))
        << "the run's level 2 beats the empty records";

    // Limited Flips: level 1's 14 flips spent on mismatching cards, lost after the last.
    game.Ok("wait 2");
    game.Ok("tap Memory/Screens/EndGameScreen/Buttons/Menu");
    game.Ok("wait 1");
    game.Ok("tap Memory/Screens/MainScreen/Normal");
    game.Ok("frames 3");
    const auto cards = CardsByPicture(game);
    ASSERT_GE(cards.size(), 2u);
    const std::string first = cards.begin()->second.front();
    const std::string other = std::next(cards.begin())->second.front();
    std::vector<std::string> losing;
    for (int attempt = 0; attempt < 7; ++attempt) {
        losing.push_back("tap " + Quoted(first + "/Body"));
        losing.push_back("tap " + Quoted(other + "/Body"));
        losing.push_back(attempt < 6 ? "wait 0.8" : "wait 0.1");
    }
    losing.push_back("wait 1.2");
    game.Act("out of flips", losing);

    ExpectSounds(game, {{"level cleared", "level-clear"},
                        {"full run", "fanfare"},
                        {"out of flips", "out-of-flips"}});
}

TEST_F(ActionSounds, MergeAnswersThePhaserAndAGameOver) {
    Game game("merge", data_.path());
    game.Ok("set-pref PlayerAge int 30");
    game.Ok("frames 3");
    game.Ok("tap Merge/Screens/MainScreen/Play");
    game.Ok("wait 1");
    // The toggle plays the clip of the state before the press, so the scene gives the press that
    // switches the phaser on its own sound through the "off" clip.
    game.Act("phaser on", {"tap Merge/Screens/LevelScreen/Phaser"});
    game.Act("phaser off", {"tap Merge/Screens/LevelScreen/Phaser"});
    game.Act("game over", {"call Merge/Screens/LevelScreen GameControllerTovik EndGame", "wait 1"});
    ExpectSounds(game,
                 {{"phaser on", "phaser-on"}, {"phaser off", "click"}, {"game over", "game-over"}});
}

}  // namespace
