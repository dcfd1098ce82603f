/*
 * Sends text commands to the automation console and compares its replies, which start with "ok" or
 * "error:". The fixture builds a small scene in its own runtime; commands enter through Execute,
 * RunScript or RunInteractive and act on that runtime. Several case tables are ordered, since the
 * scene, the preferences and the log position carry over from one command to the next. Separate
 * tests cover word splitting, paths among same-named siblings, and agreement between the command
 * list and its documentation.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/automation/console.h"
#include "platform/core/core_fixture.h"
#include "platform/core/log.h"
#include "platform/core/preferences.h"
#include "support/temp_folder.h"

using coretest::World;
using platform::Console;

namespace {

// Expected replies depend on these names and numbers. Play Button has no Receiver, so a message
// sent up from it must reach Shell, and Other carries the derived LoudReceiver, which also has to
// answer to the name Receiver.
const char* kScene = R"({ "objects": [
  { "name": "Shell", "tag": "Screen", "components": [ { "type": "Receiver" } ],
    "children": [ { "name": "Play Button", "tag": "Screen" },
                  { "name": "Hidden", "active": false, "tag": "Screen" } ] },
  { "name": "Other", "components": [ { "type": "LoudReceiver", "Total": 2 } ] }
] })";

class ConsoleTest : public ::testing::Test {
  protected:
    // The scene is loaded after the console is built, so commands have to look objects up in the
    // runtime when they run.
    ConsoleTest() : console(world.runtime(), {}) {
        platform::log::SetEchoToStderr(false);
        world.Load(kScene);
    }
    ~ConsoleTest() override { platform::log::SetEchoToStderr(true); }
    std::string Do(std::string_view line) { return console.Execute(line).text; }

    // Must stay declared before console, which is constructed from its runtime and has to be
    // destroyed first.
    World world;
    Console console;
};

}  // namespace

TEST(ConsoleSplit, QuotedWordsKeepSpacesAndEscapedQuotes) {
    EXPECT_EQ(Console::Split(R"(get "Shell/Play Button" Text  text)"),
              (std::vector<std::string>{"get", "Shell/Play Button", "Text", "text"}));
    EXPECT_EQ(Console::Split(R"(expect-text A "say \"hi\"")"),
              (std::vector<std::string>{"expect-text", "A", "say \"hi\""}));
    EXPECT_EQ(Console::Split(R"(call A "" x)"), (std::vector<std::string>{"call", "A", "", "x"}));
    EXPECT_EQ(Console::Split(R"(text "unclosed)"), std::nullopt);
}

TEST_F(ConsoleTest, WaitAdvancesGameTimeExactlyAndFramesCountFrames) {
    EXPECT_EQ(Do("frames 3"), "ok");
    EXPECT_EQ(world.runtime().time().frameCount, 3u);
    EXPECT_EQ(Do("wait 0.5"), "ok");
    // A frame lasts 1/60 second here, so half a second adds 30 frames to the 3 already run.
    EXPECT_EQ(world.runtime().time().frameCount, 33u);
    EXPECT_NEAR(world.runtime().time().time, 33.0 / 60.0, 1e-9);
    // At time scale 0 a wait for game time could never be met, so the command must answer with an
    // error instead of running frames without end.
    world.runtime().SetTimeScale(0);
    EXPECT_EQ(Do("wait 1"), "error: game time does not advance (time scale 0?)");
}

TEST_F(ConsoleTest, ReadsTheSceneThroughTheReflection) {
    // The rows run in order on one scene. Say stores the text that the LastText row reads; send
    // adds 5 and send-up adds 1 to Shell's Total, which gives the 6. find-tag leaves out
    // Shell/Hidden, which has the tag but is inactive. Volume is declared by LoudReceiver yet is
    // found through the name Receiver, so the lookup yields the derived component with its own
    // fields.
    const std::pair<const char*, const char*> cases[] = {
        {"scene", "ok test"},
        {"exists \"Shell/Play Button\"", "ok true"},
        {"exists Shell/Nothing", "ok false"},
        {"visible Shell/Hidden", "ok false"},
        {"children /", "ok Shell\tOther"},
        {"children Shell", "ok Play Button\tHidden"},
        {"find-tag Screen", "ok Shell\tShell/Play Button"},
        {"get Other LoudReceiver Total", "ok 2"},
        {"get Other Receiver Volume", "ok 11"},
        {"call Other Receiver Sum 2 40", "ok 42"},
        {"call Other Receiver Say \"two words\"", "ok"},
        {"get Other Receiver LastText", "ok two words"},
        {"send Shell Take 5", "ok 1"},
        {"send-up \"Shell/Play Button\" Take 1", "ok 1"},
        {"get Shell Receiver Total", "ok 6"},
        {"get Nowhere Receiver Total", "error: no object at \"Nowhere\""},
        {"get Shell Receiver Missing", "error: Receiver has no field Missing"},
        {"call Other Receiver Sum 1", "error: takes 2 argument(s), got 1"},
        {"tap Shell/Hidden", "error: \"Shell/Hidden\" is hidden"},
        {"tap Shell", "error: \"Shell\" has no rectangle"},
        {"bogus", "error: unknown command bogus"},
    };
    for (const auto& [line, expected] : cases) {
        EXPECT_EQ(Do(line), expected) << line;
    }
}

TEST_F(ConsoleTest, PreferencesAreShownWithTheirTypes) {
    EXPECT_EQ(Do("pref LangCode"), "ok absent");
    EXPECT_EQ(Do("set-pref LangCode text de_DE"), "ok");
    EXPECT_EQ(Do("set-pref MusicVolume float 0.25"), "ok");
    EXPECT_EQ(Do("set-pref easyBestLevel int 5"), "ok");
    EXPECT_EQ(Do("pref LangCode"), "ok text de_DE");
    EXPECT_EQ(Do("pref MusicVolume"), "ok float 0.25");
    EXPECT_EQ(Do("expect-pref easyBestLevel 5"), "ok");
    EXPECT_EQ(Do("expect-pref easyBestLevel 6"),
              "error: expected the preference \"easyBestLevel\" to be \"6\", found \"5\"");
    EXPECT_EQ(Do("set-pref X int many"), "error: not a whole number: many");
    EXPECT_EQ(Do("clear-prefs"), "ok");
    EXPECT_EQ(Do("pref LangCode"), "ok absent");
}

// A store that could not open its file holds its values in memory only: they would be gone at the
// next start, so the console must not report them saved.
TEST_F(ConsoleTest, ASetOfAStoreThatCannotSaveIsRefused) {
    const testsupport::TempFolder folder("console-prefs");
    folder.Write("blocker", "a file where a folder should be");
    const auto prefs = platform::Preferences::Open(folder / "blocker" / "prefs.sqlite");
    // The runtime gets a plain pointer while prefs owns the store. prefs is destroyed when this
    // test body ends, before the fixture's world, so the pointer is cleared again below.
    world.runtime().SetPreferences(prefs.get());
    EXPECT_EQ(Do("set-pref easyBestLevel int 5"),
              "error: the store could not save easyBestLevel to its file; see the log");
    EXPECT_EQ(Do("pref easyBestLevel"), "ok int 5");  // it holds for the rest of the run
    world.runtime().SetPreferences(nullptr);
}

TEST_F(ConsoleTest, TheLogIsReadSinceTheLastLook) {
    // This first look moves past whatever was logged while the fixture was built.
    Do("log");
    platform::log::Info("first");
    platform::log::Info("second");
    EXPECT_EQ(Do("log"), "ok first\tsecond");
    EXPECT_EQ(Do("log"), "ok");
    platform::log::Info("I vibrate");
    EXPECT_EQ(Do("expect-log \"I vibrate\""), "ok");
    // expect-log counts as a look too: the line matched above is already consumed, so the same
    // question finds nothing.
    EXPECT_EQ(Do("expect-log \"I vibrate\""),
              "error: expected the log line \"I vibrate\", found no lines");
}

TEST_F(ConsoleTest, AScriptStopsAtTheFirstFailureAndNamesItsLine) {
    // The status separates two kinds of failure: 1 for an expectation that did not hold, 2 for a
    // command that could not be carried out. A path with no object is the second kind, so
    // expect-visible on Nope gives 2. In the last row quit ends the script before bogus is read.
    struct Case {
        const char* script;
        int status;
        const char* lastLine;
    };
    const Case cases[] = {
        {"# a comment\nframes 2\n\nexpect-visible Shell  # trailing comment\n", 0, "ok"},
        {"frames 1\nexpect-hidden Shell\nframes 1\n", 1,
         "error: line 2: expected \"Shell\" to be hidden, found it visible"},
        {"frames 1\nfly away\nframes 1\n", 2, "error: line 2: unknown command fly"},
        {"frames 1\nexpect-visible Nope\n", 2, "error: line 2: no object at \"Nope\""},
        {"quit\nbogus\n", 0, "ok"},
    };
    for (const Case& c : cases) {
        std::istringstream in(c.script);
        std::ostringstream out;
        EXPECT_EQ(console.RunScript(in, out), c.status) << c.script;
        std::string last, line;
        std::istringstream replies(out.str());
        while (std::getline(replies, line)) {
            last = line;
        }
        EXPECT_EQ(last, c.lastLine) << c.script;
    }
}

TEST_F(ConsoleTest, InteractiveModeAnswersEveryLineWithOneLine) {
    // Five lines go in and four replies come out: the blank line is answered with ok, the unknown
    // command does not end the session, and the scene after quit gets no answer.
    std::istringstream in("scene\n\nbogus words\nquit\nscene\n");
    std::ostringstream out;
    console.RunInteractive(in, out);
    EXPECT_EQ(out.str(), "ok test\nok\nerror: unknown command bogus\nok\n");
}

TEST(ConsoleCommands, TheDocumentListsEveryCommandByItsUsage) {
    const auto document =
        std::filesystem::path(HALVORN_SOURCE_ASSETS).parent_path() / "docs" / "automation.md";
    std::ifstream in(document);
    ASSERT_TRUE(in) << document;
    // The first cell of each row of the table under "## Commands", as the usage it shows.
    std::vector<std::string> documented;
    bool inCommands = false;
    for (std::string line; std::getline(in, line);) {
        if (line.starts_with("## ")) {
            inCommands = line == "## Commands";
        } else if (inCommands && line.starts_with("| `")) {
            const size_t end = line.find("` |");
            ASSERT_NE(end, std::string::npos) << line;
            // Skips the three characters before the usage. In a row starting "| `frames N` |" the
            // closing backtick is at 11, so 8 characters from 3 on give "frames N".
            std::string usage = line.substr(3, end - 3);
            // A bar inside a Markdown table cell is written \|. Erasing one character at the match
            // drops just the backslash, so w\|a becomes w|a.
            for (size_t bar; (bar = usage.find("\\|")) != std::string::npos;) {
                usage.erase(bar, 1);
            }
            documented.push_back(usage);
        }
    }
    std::vector<std::string> usages;
    for (const Console::Command& command : Console::Commands()) {
        usages.push_back(command.Usage());
    }
    // The order is compared too, so the table must list commands in the order Commands() gives
    // them.
    EXPECT_EQ(documented, usages);
}

TEST_F(ConsoleTest, EachCommandChecksItsNumberOfArguments) {
    // Too many arguments are refused like too few: drag takes at most five, the last one optional,
    // and gets six here.
    const std::pair<const char*, const char*> cases[] = {
        {"frames", "error: usage: frames N"},
        {"get Other LoudReceiver", "error: usage: get PATH COMPONENT FIELD"},
        {"call Other Receiver", "error: usage: call PATH COMPONENT OPERATION [ARG ...]"},
        {"drag 1 2 3 4 5 6", "error: usage: drag X1 Y1 X2 Y2 [FRAMES]"},
        {"scene now", "error: usage: scene"},
        {"key", "error: usage: key w|a|s|d|escape|enter"},
    };
    for (const auto& [line, expected] : cases) {
        EXPECT_EQ(Do(line), expected) << line;
    }
}

TEST_F(ConsoleTest, CallReadsEachArgumentAsItsParameterType) {
    // The parameter's type decides, not the look of the word: 2 and true reach Say as text, while
    // 3 reaches TakeFloat as a float. The error message counts arguments from 1.
    const std::pair<const char*, const char*> cases[] = {
        {"call Other Receiver Say 2", "ok"},
        {"get Other Receiver LastText", "ok 2"},
        {"call Other Receiver Say true", "ok"},
        {"get Other Receiver LastText", "ok true"},
        {"call Other Receiver TakeFloat 3", "ok"},
        {"get Other Receiver LastFloat", "ok 3"},
        {"call Other Receiver Sum 2 x", "error: argument 2 must be int, got text"},
    };
    for (const auto& [line, expected] : cases) {
        EXPECT_EQ(Do(line), expected) << line;
    }
}

TEST(ConsolePaths, SameNamedSiblingsArePrintedAndFoundApart) {
    World world;
    // #N counts same-named siblings from 0 in scene order, and a printed path leaves out #0. Gap
    // stands between two Fills without using up a number, so the last one is Fill#2. Counting
    // starts anew below a parent, so the Fill inside Fill#1 has no suffix.
    world.Load(R"({ "objects": [
      { "name": "Cell", "children": [
        { "name": "Fill", "tag": "Tile", "components": [ { "type": "Receiver", "Total": 1 } ] },
        { "name": "Fill", "tag": "Tile", "components": [ { "type": "Receiver", "Total": 2 } ],
          "children": [ { "name": "Fill", "tag": "Tile" } ] },
        { "name": "Gap" },
        { "name": "Fill", "tag": "Tile", "components": [ { "type": "Receiver", "Total": 3 } ] } ] },
      { "name": "Cell", "tag": "Tile" }
    ] })");
    Console console(world.runtime(), {});
    EXPECT_EQ(console.Execute("find-tag Tile").text,
              "ok Cell/Fill\tCell/Fill#1\tCell/Fill#1/Fill\tCell/Fill#2\tCell#1");
    const std::pair<const char*, const char*> cases[] = {
        {"get Cell/Fill Receiver Total", "ok 1"},   {"get Cell/Fill#0 Receiver Total", "ok 1"},
        {"get Cell/Fill#1 Receiver Total", "ok 2"}, {"get Cell/Fill#2 Receiver Total", "ok 3"},
        {"exists Cell/Fill#3", "ok false"},         {"exists Cell#1", "ok true"},
        {"exists Cell#1/Fill", "ok false"},         {"exists Cell/Gap#", "ok false"},
    };
    for (const auto& [line, expected] : cases) {
        EXPECT_EQ(console.Execute(line).text, expected) << line;
    }
    // A script reads the suffix as part of the path, and a # that begins a word as a comment.
    std::istringstream in("get Cell/Fill#2 Receiver Total # the third\n");
    std::ostringstream out;
    EXPECT_EQ(console.RunScript(in, out), 0);
    EXPECT_EQ(out.str(), "ok 3\n");
}

TEST_F(ConsoleTest, AfterTheGameQuitsCommandsSaySoAndAScriptEnds) {
    EXPECT_EQ(Do("frames 1"), "ok");
    world.runtime().RequestQuit();
    EXPECT_EQ(Do("scene"), "error: the game has quit");
    EXPECT_EQ(Do("frames 5"), "error: the game has quit");
    // The count is still 1, which shows that the refused "frames 5" ran no frame.
    EXPECT_EQ(world.runtime().time().frameCount, 1u);
    EXPECT_EQ(Do("quit"), "ok");
}
