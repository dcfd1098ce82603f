// The halvorn executable as a player or a script starts it.

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

#include "app/console_session.h"

namespace {

using consoletest::Outcome;

Outcome Halvorn(const std::string& arguments) {
    return consoletest::RunGame(arguments);
}

std::filesystem::path TempDir(const std::string& name) {
    auto dir = std::filesystem::temp_directory_path() /
               ("halvorn-cli-" + name + "-" + std::to_string(getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir;
}

}  // namespace

TEST(CommandLine, TheDemoSceneRunsHeadlessAndLogsToTheDataFolder) {
    const auto data = TempDir("demo");
    const Outcome run = Halvorn("--headless --scene demo --frames 150 --data-dir " + data.string());
    EXPECT_EQ(run.status, 0) << run.output;
    EXPECT_NE(run.output.find("demo: count 3"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("demo: cleared"), std::string::npos) << run.output;
    std::ifstream log(data / "halvorn.log");
    std::string text((std::istreambuf_iterator<char>(log)), {});
    EXPECT_NE(text.find("demo: launched 3"), std::string::npos);
    EXPECT_TRUE(std::filesystem::exists(data / "prefs.sqlite"));
    std::filesystem::remove_all(data);
}

TEST(CommandLine, AnUnknownSceneOrOptionExitsWithAClearMessage) {
    const auto data = TempDir("bad");
    const Outcome scene = Halvorn("--headless --scene nowhere --data-dir " + data.string());
    EXPECT_EQ(scene.status, 1);
    EXPECT_NE(scene.output.find("scenes/nowhere.json: no scene is named \"nowhere\""),
              std::string::npos)
        << scene.output;
    const Outcome option = Halvorn("--headless --bogus");
    EXPECT_EQ(option.status, 2);
    EXPECT_NE(option.output.find("unknown option --bogus"), std::string::npos) << option.output;
    std::filesystem::remove_all(data);
}
