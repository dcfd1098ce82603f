/*
 * Sends each line to standard error, an optional file and a list of recent lines. All of them live
 * in one shared state, and each public function locks its mutex for as long as it uses that state.
 */
#include "platform/core/log.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <mutex>

namespace platform::log {
namespace {

// Lines may come from the background loader's thread as well as the frame thread.
struct LogState {
    std::mutex mutex;
    std::ofstream file;
    std::filesystem::path path;
    bool echo = true;
    std::vector<std::string> recent;
};

LogState& State() {
    // Built on first use, which the language makes thread-safe, so logging works even during
    // static initialisation.
    static LogState state;
    return state;
}

constexpr size_t kMaxRecent = 4096;

// Said on standard error whatever the echo, since the file was where the lines should have gone.
void LoseFile(LogState& state, const char* what, int error) {
    // Runs with the mutex already held, so it prints directly: calling Write would lock the same
    // mutex twice.
    std::fprintf(stderr, "warning: the log file %s %s (%s); warnings and errors go here only\n",
                 state.path.string().c_str(), what,
                 error != 0 ? std::strerror(error) : "no reason given");
    // Once closed, the file is skipped by later writes, so the warning is not repeated for each
    // line.
    state.file.close();
}

}  // namespace

void Write(Level level, std::string_view line) {
    std::string text;
    switch (level) {
        case Level::Info:
            break;
        case Level::Warning:
            text = "warning: ";
            break;
        case Level::Error:
            text = "error: ";
            break;
    }
    text += line;

    LogState& state = State();
    std::lock_guard lock(state.mutex);
    if (state.echo && level != Level::Info) {
        std::fprintf(stderr, "%s\n", text.c_str());
    }
    if (state.file.is_open()) {
        // Keeps an older, unrelated error code out of the message.
        errno = 0;
        state.file << text << '\n';
        // Flushing each line brings a write error to light at once and leaves less to lose in a
        // crash.
        state.file.flush();
        if (!state.file) {
            LoseFile(state, "cannot be written", errno);
        }
    }
    if (state.recent.size() >= kMaxRecent) {
        // At 4096 lines the oldest 2048 go in one step, so the costly shift is rare.
        state.recent.erase(state.recent.begin(), state.recent.begin() + kMaxRecent / 2);
    }
    state.recent.push_back(std::move(text));
}

void OpenFile(const std::filesystem::path& path) {
    LogState& state = State();
    std::lock_guard lock(state.mutex);
    state.file.close();
    // Clears error bits left by a failed write or by closing a file that was not open.
    state.file.clear();
    state.path = path;
    errno = 0;
    state.file.open(path, std::ios::app);
    if (!state.file.is_open()) {
        LoseFile(state, "cannot be opened", errno);
    }
}

void CloseFile() {
    LogState& state = State();
    std::lock_guard lock(state.mutex);
    state.file.close();
    state.file.clear();
}

void SetEchoToStderr(bool echo) {
    LogState& state = State();
    std::lock_guard lock(state.mutex);
    state.echo = echo;
}

std::vector<std::string> TakeRecent() {
    LogState& state = State();
    std::lock_guard lock(state.mutex);
    std::vector<std::string> lines;
    // The swap empties the list, so each line is handed out once.
    lines.swap(state.recent);
    return lines;
}

}  // namespace platform::log
