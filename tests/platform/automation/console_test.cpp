#include <gtest/gtest.h>

#include <sstream>

#include "platform/automation/console.h"
#include "platform/core/core_fixture.h"
#include "platform/core/log.h"
#include "platform/prefs/preferences.h"

using coretest::World;
using platform::Console;

namespace {

const char* kScene = R"({ "objects": [
  { "name": "Shell", "tag": "Screen", "components": [ { "type": "Receiver" } ],
    "children": [ { "name": "Play Button", "tag": "Screen" },
                  { "name": "Hidden", "active": false, "tag": "Screen" } ] },
  { "name": "Other", "components": [ { "type": "LoudReceiver", "Total": 2 } ] }
] })";

class ConsoleTest : public ::testing::Test {
  protected:
    ConsoleTest() : console(world.runtime(), {}) {
        platform::log::SetEchoToStderr(false);
        world.Load(kScene);
    }
    ~ConsoleTest() override { platform::log::SetEchoToStderr(true); }
    std::string Do(std::string_view line) { return console.Execute(line).text; }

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
    EXPECT_EQ(world.runtime().time().frameCount, 33u);
    EXPECT_NEAR(world.runtime().time().time, 33.0 / 60.0, 1e-9);
    world.runtime().SetTimeScale(0);
    EXPECT_EQ(Do("wait 1"), "error: game time does not advance (time scale 0?)");
}

TEST_F(ConsoleTest, ReadsTheSceneThroughTheReflection) {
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

TEST_F(ConsoleTest, TheLogIsReadSinceTheLastLook) {
    Do("log");
    platform::log::Info("first");
    platform::log::Info("second");
    EXPECT_EQ(Do("log"), "ok first\tsecond");
    EXPECT_EQ(Do("log"), "ok");
    platform::log::Info("I vibrate");
    EXPECT_EQ(Do("expect-log \"I vibrate\""), "ok");
    EXPECT_EQ(Do("expect-log \"I vibrate\""),
              "error: expected the log line \"I vibrate\", found no lines");
}

TEST_F(ConsoleTest, AScriptStopsAtTheFirstFailureAndNamesItsLine) {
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
    std::istringstream in("scene\n\nbogus words\nquit\nscene\n");
    std::ostringstream out;
    console.RunInteractive(in, out);
    EXPECT_EQ(out.str(), "ok test\nok\nerror: unknown command bogus\nok\n");
}
