// The halvorn executable as a player or a script starts it.

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include <sys/wait.h>
#include <unistd.h>

#include "app/console_session.h"
#include "support/temp_folder.h"

namespace {

using consoletest::Outcome;

// For tests that do not care which stream a message came on: the outcome holds both together.
Outcome Halvorn(const std::string& arguments) {
    return consoletest::RunGame(arguments);
}

// The two streams of a run kept apart.
struct Streams {
    // Stays -1 when the shell could not be started, and is -1 too when the run did not exit
    // normally.
    int status = -1;
    std::string out;
    std::string err;
};

// popen hands back standard output alone, so the shell sends standard error to a file in a
// temporary folder. The arguments go through that shell unquoted: spaces separate them and shell
// characters would take effect.
Streams HalvornStreams(const std::string& arguments) {
    const testsupport::TempFolder temp("cli-stderr");
    const auto errFile = temp / "stderr";
    Streams run;
    const std::string command =
        std::string(HALVORN_EXECUTABLE) + " " + arguments + " 2>" + errFile.string();
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) {
        return run;
    }
    char buffer[4096];
    // Reads until fread gives 0 at the end of the output, appending exactly the bytes received.
    while (size_t n = std::fread(buffer, 1, sizeof buffer, pipe)) {
        run.out.append(buffer, n);
    }
    // pclose waits for the run to end, so the error file is complete when it is read below.
    const int status = pclose(pipe);
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    std::ifstream err(errFile);
    run.err.assign((std::istreambuf_iterator<char>(err)), {});
    return run;
}

}  // namespace

TEST(CommandLine, HelpNamesEveryOptionAndVersionTheBuiltVersionBothOnStandardOutput) {
    const Streams help = HalvornStreams("--help");
    EXPECT_EQ(help.status, 0);
    EXPECT_EQ(help.err, "");
    for (const char* option :
         {"--headless", "--scene", "--data-dir", "--seed", "--clock-ms", "--size", "--console",
          "--script", "--frames", "--first-frame", "--screenshot", "--help", "--version"}) {
        // The two spaces before and the one after match an option's own entry in the list, not a
        // mention within a sentence or a longer word that begins the same way.
        EXPECT_NE(help.out.find(std::string("  ") + option + " "), std::string::npos) << option;
    }
    const Streams version = HalvornStreams("--version");
    EXPECT_EQ(version.status, 0);
    // The whole output is compared, so an extra line would fail as well.
    EXPECT_EQ(version.out, std::string("halvorn ") + HALVORN_VERSION + "\n");
    EXPECT_EQ(version.err, "");
}

TEST(CommandLine, AMistakeIsOneLineThenTheUsageOnStandardErrorWithStatusTwo) {
    // Each case is a different kind of mistake: an unknown word, a missing value, a value of the
    // wrong form, or options that cannot be combined.
    const struct {
        std::string arguments;
        std::string line;
    } cases[] = {
        {"--bogus", "halvorn: unknown option --bogus"},
        {"stray", "halvorn: unknown option stray"},
        {"--headless --seed", "halvorn: --seed needs a value"},
        {"--headless --seed many", "halvorn: --seed does not take many"},
        {"--size 0x800", "halvorn: --size does not take 0x800"},
        {"--frames -3", "halvorn: --frames does not take -3"},
        {"--console --script x.txt", "halvorn: --script and --console exclude each other"},
        {"--first-frame --console", "halvorn: --first-frame runs no script or console"},
    };
    for (const auto& c : cases) {
        const Streams run = HalvornStreams(c.arguments);
        EXPECT_EQ(run.status, 2) << c.arguments;
        EXPECT_EQ(run.out, "") << c.arguments;
        EXPECT_EQ(run.err.substr(0, run.err.find('\n')), c.line) << c.arguments;
        // rfind with position 0 matches only at the start, so the usage must begin right after the
        // first newline. With no newline, npos + 1 wraps to 0 and the mistake line itself is
        // tested, which fails because it begins with "halvorn:".
        EXPECT_EQ(run.err.substr(run.err.find('\n') + 1).rfind("usage: halvorn", 0), 0u) << run.err;
    }
}

TEST(CommandLine, TheDemoSceneRunsHeadlessAndLogsToTheDataFolderNotTheTerminal) {
    const testsupport::TempFolder temp("cli-demo");
    const std::filesystem::path& data = temp.path();
    const Outcome run = Halvorn("--headless --scene demo --frames 150 --data-dir " + data.string());
    EXPECT_EQ(run.status, 0) << run.output;
    // Both streams are in this output, so the demo's lines may appear on neither; they are looked
    // for in the log file instead.
    EXPECT_EQ(run.output, "");
    std::ifstream log(data / "halvorn.log");
    std::string text((std::istreambuf_iterator<char>(log)), {});
    EXPECT_NE(text.find("demo: count 3"), std::string::npos) << text;
    EXPECT_NE(text.find("demo: launched 3"), std::string::npos) << text;
    EXPECT_NE(text.find("demo: cleared"), std::string::npos) << text;
    EXPECT_TRUE(std::filesystem::exists(data / "prefs.sqlite"));
}

// The first start makes the pictures drawn by code and keeps them in the cache folder; the next
// draws them from there, and the two first frames are the same picture.
TEST(CommandLine, FirstFrameTellsWhenItWasShownAndTheNextStartDrawsTheSamePicture) {
    const testsupport::TempFolder temp("cli-first-frame");
    // Both runs share this data folder, which is how the second finds the cache left by the first.
    // The screenshots go beside it, under a name for each run.
    const std::string data = (temp / "data").string();
    std::string shots[2];
    for (int run = 0; run < 2; ++run) {
        const std::string shot = (temp / ("first-" + std::to_string(run) + ".png")).string();
        const Streams start = HalvornStreams("--headless --first-frame --size 540x960 --data-dir " +
                                             data + " --screenshot " + shot);
        EXPECT_EQ(start.status, 0) << start.err;
        EXPECT_EQ(start.out.rfind("first frame shown ", 0), 0u) << start.out;
        EXPECT_NE(start.out.find(" ms after main began (monotonic clock "), std::string::npos)
            << start.out;
        shots[run] = temp.Read(shot);
        // Looked at after the first run, so the pictures found were made by that run. The folder
        // is asserted first because iterating a missing one throws; more than 3 means at least
        // four entries.
        if (run == 0) {
            const auto pictures = temp / "data" / "cache" / "pictures";
            ASSERT_TRUE(std::filesystem::is_directory(pictures));
            EXPECT_GT(std::distance(std::filesystem::directory_iterator(pictures), {}), 3);
        }
    }
    // Two empty or missing screenshots would compare equal, so the first must have a real size
    // before the comparison means anything.
    ASSERT_GT(shots[0].size(), 1000u);
    // Compared inside EXPECT_TRUE so that a failure prints the message and not the bytes of two
    // PNG files.
    EXPECT_TRUE(shots[0] == shots[1]) << "the start from the cache drew another picture";
}

// The status tells the two apart: 1 for a well-formed command whose scene does not exist, 2 for a
// command line that is itself wrong.
TEST(CommandLine, AnUnknownSceneOrOptionExitsWithAClearMessage) {
    const testsupport::TempFolder temp("cli-bad");
    const std::filesystem::path& data = temp.path();
    const Outcome scene = Halvorn("--headless --scene nowhere --data-dir " + data.string());
    EXPECT_EQ(scene.status, 1);
    EXPECT_NE(scene.output.find("scenes/nowhere.json: no scene is named \"nowhere\""),
              std::string::npos)
        << scene.output;
    const Outcome option = Halvorn("--headless --bogus");
    EXPECT_EQ(option.status, 2);
    EXPECT_NE(option.output.find("unknown option --bogus"), std::string::npos) << option.output;
}
