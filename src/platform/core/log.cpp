#include "platform/core/log.h"

#include <cstdio>
#include <fstream>
#include <mutex>

namespace platform::log {
namespace {

// Lines may come from the background loader's thread as well as the frame thread.
struct LogState {
    std::mutex mutex;
    std::ofstream file;
    bool echo = true;
    std::vector<std::string> recent;
};

LogState& State() {
    static LogState state;
    return state;
}

constexpr size_t kMaxRecent = 4096;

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
    if (state.echo) {
        std::fprintf(stderr, "%s\n", text.c_str());
    }
    if (state.file.is_open()) {
        state.file << text << '\n';
        state.file.flush();
    }
    if (state.recent.size() >= kMaxRecent) {
        state.recent.erase(state.recent.begin(), state.recent.begin() + kMaxRecent / 2);
    }
    state.recent.push_back(std::move(text));
}

void OpenFile(const std::filesystem::path& path) {
    LogState& state = State();
    std::lock_guard lock(state.mutex);
    state.file.close();
    state.file.open(path, std::ios::app);
}

void CloseFile() {
    LogState& state = State();
    std::lock_guard lock(state.mutex);
    state.file.close();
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
    lines.swap(state.recent);
    return lines;
}

}  // namespace platform::log
