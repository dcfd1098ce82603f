// Where the platform log's lines go: the file takes every line, the terminal only what a player
// must see, and losing the file never silences the errors.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

#include "platform/core/log.h"
#include "support/temp_folder.h"

namespace {

namespace log = platform::log;

// Returns the content unchanged, or an empty string when the file cannot be opened.
std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path);
    return std::string((std::istreambuf_iterator<char>(in)), {});
}

class LogTest : public ::testing::Test {
  protected:
    LogTest() { log::SetEchoToStderr(true); }
    ~LogTest() override {
        // Runs while dir_ still exists, since members are destroyed after the destructor's body.
        // The log's state is shared by the process, so the file, the echo and the recent lines are
        // reset for the next test.
        log::CloseFile();
        log::SetEchoToStderr(true);
        log::TakeRecent();
    }
    testsupport::TempFolder dir_{"log"};
};

TEST_F(LogTest, InfoLinesStayInTheFileWarningsAndErrorsAlsoReachTheTerminal) {
    struct Case {
        log::Level level;
        bool echo;
        std::string message;
        std::string written;  // as the file holds it
        bool onTerminal;
    };
    // Info lines are written without a prefix. The last row shows that turning the echo off
    // silences even an error on the terminal, while the file still receives it.
    const Case cases[] = {
        {log::Level::Info, true, "loaded the scene", "loaded the scene", false},
        {log::Level::Warning, true, "a font is missing", "warning: a font is missing", true},
        {log::Level::Error, true, "the store is damaged", "error: the store is damaged", true},
        {log::Level::Error, false, "a console talks", "error: a console talks", false},
    };
    log::OpenFile(dir_ / "halvorn.log");
    for (const Case& c : cases) {
        log::SetEchoToStderr(c.echo);
        testing::internal::CaptureStderr();
        log::Write(c.level, c.message);
        const std::string terminal = testing::internal::GetCapturedStderr();
        EXPECT_EQ(terminal, c.onTerminal ? c.written + "\n" : "") << c.message;
        // The file is read while the log still has it open, so a line must have left the log's
        // buffer by the time Write returns.
        EXPECT_NE(ReadFile(dir_ / "halvorn.log").find(c.written + "\n"), std::string::npos)
            << c.message;
    }
}

TEST_F(LogTest, AFileThatCannotBeWrittenIsNamedAndErrorsStillReachTheTerminal) {
    // A folder where the file should be cannot be opened; /dev/full opens but takes nothing.
    std::filesystem::create_directories(dir_ / "halvorn.log");
    // The two paths fail at different moments, one when opened and the other when written. Linux's
    // /dev/full refuses each write with ENOSPC, whose message is the text in brackets.
    const struct {
        std::filesystem::path path;
        std::string why;
    } cases[] = {{dir_ / "halvorn.log", "cannot be opened"},
                 {"/dev/full", "cannot be written (No space left on device)"}};
    for (const auto& c : cases) {
        testing::internal::CaptureStderr();
        log::OpenFile(c.path);
        log::Info("started");
        log::Error("the store cannot be opened");
        log::Error("and still cannot");
        const std::string terminal = testing::internal::GetCapturedStderr();
        EXPECT_NE(terminal.find("the log file " + c.path.string() + " " + c.why), std::string::npos)
            << terminal;
        EXPECT_NE(terminal.find("error: the store cannot be opened\n"), std::string::npos)
            << terminal;
        EXPECT_NE(terminal.find("error: and still cannot\n"), std::string::npos) << terminal;
        // Losing the file does not send Info lines to the terminal in its place.
        EXPECT_EQ(terminal.find("started"), std::string::npos) << terminal;
        // Said once, not for every line that follows.
        EXPECT_EQ(terminal.find("the log file", terminal.find("the log file") + 1),
                  std::string::npos)
            << terminal;
        // Ends this case's log before the next path is opened.
        log::CloseFile();
    }
}

}  // namespace
