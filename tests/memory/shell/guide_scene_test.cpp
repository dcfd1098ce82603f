// The memory game's guide and the stains on its card boards, driven through the automation console
// the way a player taps them: the guide's tabs, its languages, and a whole game with a stain under
// every board.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "app/console_session.h"
#include "support/temp_folder.h"

namespace {

using consoletest::ConsoleSession;
using consoletest::ListOf;

const std::string kGuide = "Memory/Screens/TutorialScreen";
const std::string kMain = "Memory/Screens/MainScreen";
const std::string kLayout = "Memory/Screens/LevelScreen/Container/Layout";
constexpr const char* kModes[] = {"Easy", "Normal", "Hard"};

class GuideScene : public ::testing::Test {
  protected:
    void SetUp() override {
        game_ = std::make_unique<ConsoleSession>(std::vector<std::string>{
            HALVORN_EXECUTABLE, "--headless", "--scene", "memory", "--seed", "1", "--clock-ms", "0",
            "--data-dir", data_.path().string(), "--console"});
        Ok("frames 3");
    }
    void TearDown() override { game_.reset(); }

    std::string Ask(const std::string& command) { return game_->Ask(command); }
    void Ok(const std::string& command) { ASSERT_EQ(Ask(command), "ok") << command; }
    std::string Value(const std::string& command) {
        const std::string reply = Ask(command);
        EXPECT_EQ(reply.rfind("ok ", 0), 0u) << command << " -> " << reply;
        return reply.size() > 3 ? reply.substr(3) : "";
    }
    bool Visible(const std::string& path) { return Value("visible " + path) == "true"; }
    std::string Picture(const std::string& path) { return Value("get " + path + " Image Picture"); }

    // Exactly one page is shown, and only its tab wears the active picture.
    void ExpectOpenPage(const std::string& open) {
        for (const std::string mode : kModes) {
            const bool shown = mode == open;
            EXPECT_EQ(Visible(kGuide + "/Pages/" + mode), shown) << mode << " with " << open;
            EXPECT_EQ(Picture(kGuide + "/Tabs/" + mode),
                      shown ? "guide-tab-active" : "guide-tab-inactive")
                << mode << " with " << open;
        }
    }

    testsupport::TempFolder data_{"guide"};
    std::unique_ptr<ConsoleSession> game_;
};

TEST_F(GuideScene, TabsSwitchThePagesEveryTimeAndBackLeadsToTheTitle) {
    EXPECT_FALSE(Visible(kGuide));
    Ok("tap " + kMain + "/Guide");
    EXPECT_TRUE(Visible(kGuide));
    EXPECT_FALSE(Visible(kMain));
    ExpectOpenPage("Easy");

    // Each tap opens its page, again and again, also the page already open.
    for (const char* tab : {"Normal", "Hard", "Hard", "Easy", "Normal"}) {
        Ok("tap " + kGuide + "/Tabs/" + tab);
        ExpectOpenPage(tab);
    }

    Ok("tap " + kGuide + "/Back");
    EXPECT_TRUE(Visible(kMain));
    EXPECT_FALSE(Visible(kGuide));
    // The guide opens again where the player left it, and its tabs still work.
    Ok("tap " + kMain + "/Guide");
    ExpectOpenPage("Normal");
    Ok("tap " + kGuide + "/Tabs/Hard");
    ExpectOpenPage("Hard");
}

TEST_F(GuideScene, EveryLabelOfTheGuideSpeaksTheChosenLanguage) {
    std::vector<std::string> labels = {kGuide + "/Title", kGuide + "/Back/Label",
                                       kMain + "/Guide/Label", kMain + "/Achievements/Label"};
    for (const std::string mode : kModes) {
        labels.push_back(kGuide + "/Tabs/" + mode + "/Label");
        for (const char* part : {"Heading", "Text1", "Text2", "Text3"}) {
            labels.push_back(kGuide + "/Pages/" + mode + "/" + part);
        }
    }
    std::map<std::string, std::string> english;
    for (const std::string& label : labels) {
        english[label] = Value("text " + label);
        EXPECT_FALSE(english[label].empty()) << label;
    }
    // Every one of these texts reads differently in each other language, so a label the language
    // broker does not know keeps its English text and shows up here.
    for (const char* language : {"Deutsch", "Français", "Română"}) {
        Ok(std::string("call Memory LanguageBroker ChangeLanguage ") + language);
        for (const std::string& label : labels) {
            const std::string shown = Value("text " + label);
            EXPECT_NE(shown, english[label]) << label << " in " << language;
        }
        // A tab is named like the title screen's control that starts its mode.
        for (const std::string mode : kModes) {
            EXPECT_EQ(Value("text " + kGuide + "/Tabs/" + mode + "/Label"),
                      Value("text " + kMain + "/" + mode + "/Label"))
                << mode << " in " << language;
        }
    }
}

TEST_F(GuideScene, AWholeGameDealsEveryBoardWithAStainUnderItThatIsNeverThePoolsLast) {
    Ok("tap " + kMain + "/Easy");
    const std::string flow = "Memory/Screens/LevelScreen LevelController Level";
    const int levels =
        std::stoi(Value("call Memory/Screens/LevelScreen LevelController GetNoOfLevels"));
    std::map<std::string, int> stainsShown;
    for (int level = 1; level <= levels; ++level) {
        ASSERT_EQ(Value("get " + flow), std::to_string(level));
        Ok("frames 2");
        for (const std::string& board : ListOf(Ask("children " + kLayout))) {
            const std::string boardPath = kLayout + "/" + board;
            // The stain lies first, drawn under the rows.
            ASSERT_EQ(ListOf(Ask("children " + boardPath)).at(0), "Stain") << boardPath;
            const std::string picture = boardPath + "/Stain/Holder/Spot/Picture";
            const std::string shown = Picture(picture);
            EXPECT_TRUE(shown == "memory-stain-0" || shown == "memory-stain-1" ||
                        shown == "memory-stain-2")
                << "level " << level << " " << board << " shows " << shown;
            ++stainsShown[shown];

            // The player turns the board's pairs, having seen every face.
            std::map<std::string, std::vector<std::string>> byFace;
            for (const std::string& row : ListOf(Ask("children " + boardPath))) {
                if (row != "Cards") {
                    continue;
                }
                for (const std::string& card : ListOf(Ask("children " + boardPath + "/" + row))) {
                    const std::string cardPath = boardPath + "/" + row + "/" + card;
                    byFace[Picture(cardPath + "/Body/Front/Character")].push_back(cardPath);
                }
            }
            for (const auto& [face, cards] : byFace) {
                ASSERT_EQ(cards.size(), 2u) << "level " << level << " " << board << " " << face;
                Ok("tap " + cards[0] + "/Body");
                Ok("tap " + cards[1] + "/Body");
                Ok("wait 0.6");
            }
            Ok("wait 0.3");
        }
        Ok("wait 1");
    }
    EXPECT_TRUE(Visible("Memory/Screens/EndGameScreen/WinResult")) << "the game was won";
    EXPECT_GE(stainsShown.size(), 2u) << "the boards do not all show the same stain";
}

}  // namespace
