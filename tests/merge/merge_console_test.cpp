// A merge game played from a script of the automation console, through the real executable:
// the player's taps, keys and drags from the title screen to a finished game on the end screen.

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

struct Outcome {
    int status;
    std::string output;
};

Outcome RunScript(const std::filesystem::path& data, const std::string& script) {
    const std::filesystem::path file = data / "merge.txt";
    std::ofstream(file) << script;
    const std::string command = std::string(HALVORN_EXECUTABLE) +
                                " --headless --scene merge --seed 4 --clock-ms 0 --data-dir " +
                                data.string() + " --script " + file.string() + " 2>&1";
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

TEST(MergeConsole, TitleToPlayToTheEndScreen) {
    const auto data = std::filesystem::temp_directory_path() /
                      ("halvorn-merge-console-" + std::to_string(getpid()));
    std::filesystem::remove_all(data);
    std::filesystem::create_directories(data);
    const Outcome run = RunScript(data, R"(
expect-visible Merge/Screens/MainScreen
expect-hidden Merge/Screens/LevelScreen
tap Merge/Screens/MainScreen/Play
expect-visible Merge/Screens/LevelScreen
expect-hidden Merge/Screens/MainScreen
expect-text Merge/Screens/LevelScreen/Hud/Score/Value 0
key w
wait 0.4
key s
wait 0.4
expect-text Merge/Screens/LevelScreen/Hud/Moves/Value 2
# a drag straight across the screen is no move
drag 200 900 900 900 6
expect-log "No Swipe Detected!"
expect-text Merge/Screens/LevelScreen/Hud/Moves/Value 2
# one diagonal step past the threshold, lifted at once
drag 540 900 570 930 1
wait 0.4
expect-text Merge/Screens/LevelScreen/Hud/Moves/Value 3
call Merge/Screens/LevelScreen GameControllerTovik EndGame
expect-visible Merge/Screens/EndGameScreen
expect-hidden Merge/Screens/LevelScreen
expect-text Merge/Screens/EndGameScreen/Rows/Moves/Value 3
expect-text Merge/Screens/EndGameScreen/Rows/Time/Value ???
expect-pref easy_gamesPlayed 1
tap Merge/Screens/EndGameScreen/Buttons/Again
expect-visible Merge/Screens/LevelScreen
expect-text Merge/Screens/LevelScreen/Hud/Moves/Value 0
)");
    EXPECT_EQ(run.status, 0) << run.output;
    std::filesystem::remove_all(data);
}

}  // namespace
