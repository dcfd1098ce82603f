#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// The platform log. Every line goes, once a file is opened, to the log file of the data
// directory; warnings and errors also go to standard error, so the terminal stays quiet on a
// normal run and a player still sees what went wrong. Lines are also kept in memory so the
// automation console and tests can read what was written since they last looked.
namespace log {

enum class Level { Info, Warning, Error };

void Write(Level level, std::string_view line);
inline void Info(std::string_view line) {
    Write(Level::Info, line);
}
inline void Warning(std::string_view line) {
    Write(Level::Warning, line);
}
inline void Error(std::string_view line) {
    Write(Level::Error, line);
}

// Opens (appending) the log file; lines written before stay out of it. A file that cannot be
// opened, or that stops taking lines (a full disk), is named in a warning on standard error and
// left: warnings and errors keep reaching standard error.
void OpenFile(const std::filesystem::path& path);
// Closes the file; lines keep going to memory and standard error (a test that opened a file in
// its temporary folder leaves the log as it found it).
void CloseFile();

// Silences standard error (tests and the console keep their output to themselves).
void SetEchoToStderr(bool echo);

// The lines written since the last call, oldest first. Errors and warnings keep a prefix
// ("error: ", "warning: "); the system's own lines stand exactly as written.
std::vector<std::string> TakeRecent();

}  // namespace log
}  // namespace platform
