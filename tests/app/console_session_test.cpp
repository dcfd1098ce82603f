// The harness that drives games through their console: games started side by side stay apart, and
// a game that stops answering is given up on instead of hanging the test.

#include "app/console_session.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "support/temp_folder.h"

namespace {

namespace fs = std::filesystem;
using consoletest::ConsoleSession;

std::vector<std::string> GameArguments(const testsupport::TempFolder& data) {
    return {HALVORN_EXECUTABLE, "--headless",         "--scene",  "gate",
            "--data-dir",       data.path().string(), "--console"};
}

// What a process's open file (/proc/PID/fd/FD) is, e.g. "pipe:[1234]"; empty when it is not open.
std::string OpenFile(pid_t pid, int fd) {
    std::error_code ec;
    const fs::path target =
        fs::read_symlink("/proc/" + std::to_string(pid) + "/fd/" + std::to_string(fd), ec);
    return ec ? std::string() : target.string();
}

// A game that held the writing end of another's output would keep that game's replies from ending
// after it was killed; two trials each waiting for the other's game hang for good.
TEST(ConsoleSession, AGameStartedLaterHoldsNoEndOfTheFirstGamesPipes) {
    const testsupport::TempFolder firstData("console-first"), secondData("console-second");
    ConsoleSession first(GameArguments(firstData));
    ConsoleSession second(GameArguments(secondData));
    ASSERT_EQ(first.Ask("frames 1"), "ok");
    ASSERT_EQ(second.Ask("frames 1"), "ok");  // both have started and opened what they open

    const std::set<std::string> firstPipes = {OpenFile(first.pid(), 0), OpenFile(first.pid(), 1)};
    ASSERT_EQ(firstPipes.size(), 2u);
    for (const std::string& pipe : firstPipes) {
        ASSERT_EQ(pipe.rfind("pipe:", 0), 0u) << pipe;
    }
    std::vector<std::string> held;
    std::error_code ec;
    for (const auto& entry :
         fs::directory_iterator("/proc/" + std::to_string(second.pid()) + "/fd", ec)) {
        const std::string file = OpenFile(second.pid(), std::stoi(entry.path().filename()));
        if (firstPipes.contains(file)) {
            held.push_back(entry.path().filename().string() + " -> " + file);
        }
    }
    ASSERT_FALSE(ec) << ec.message();
    EXPECT_TRUE(held.empty()) << "the second game holds " << ::testing::PrintToString(held);

    first.Kill();
    first.Wait();
    first.GiveUpAt(ConsoleSession::Clock::now() + std::chrono::seconds(20));
    EXPECT_EQ(first.Reply(), "");
    EXPECT_FALSE(first.timedOut()) << "a killed game's output never ended";
}

TEST(ConsoleSession, AReplyThatDoesNotComeIsGivenUpAtItsTime) {
    const testsupport::TempFolder data("console-silent");
    ConsoleSession game(GameArguments(data));
    ASSERT_EQ(game.Ask("frames 1"), "ok");
    const auto start = ConsoleSession::Clock::now();
    game.GiveUpAt(start + std::chrono::milliseconds(300));
    EXPECT_EQ(game.Reply(), "") << "a reply came to no command";  // nothing was asked
    EXPECT_TRUE(game.timedOut());
    EXPECT_LT(ConsoleSession::Clock::now() - start, std::chrono::seconds(10));
    // Ending the session kills the game rather than waiting on it.
}

}  // namespace
