// The halvorn executable as a player or a script starts it.

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include <sys/wait.h>
#include <unistd.h>

namespace {

struct Outcome {
    int status;
    std::string output;
};

// Runs halvorn with arguments (no shell metacharacters in them) and collects what it prints.
Outcome Halvorn(const std::string& arguments) {
    const std::string command = std::string(HALVORN_EXECUTABLE) + " " + arguments + " 2>&1";
    Outcome run{-1, {}};
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) {
        return run;
    }
    std::array<char, 4096> buffer;
    while (size_t n = fread(buffer.data(), 1, buffer.size(), pipe)) {
        run.output.append(buffer.data(), n);
    }
    const int status = pclose(pipe);
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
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
