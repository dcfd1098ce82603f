#include "platform/services/app_services.h"

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <unistd.h>
#ifdef __EMSCRIPTEN__
extern "C" int halvorn_offer(const char* target, int isLink);  // web/library.js
#else
#include <spawn.h>
#include <sys/wait.h>
#endif

#include "platform/core/log.h"
#include "platform/core/runtime.h"

extern char** environ;

namespace platform {

namespace {

struct Settings {
    std::mutex mutex;
    std::string handler = "xdg-open";
    std::filesystem::path cache;
};

Settings& TheSettings() {
    static Settings settings;
    return settings;
}

std::atomic<int> running{0};

std::string Errno(int code) {
    return std::strerror(code);
}

}  // namespace

void QuitApplication(Runtime& runtime) {
    runtime.RequestQuit();
}

void SetDesktopHandler(std::string program) {
    std::lock_guard lock(TheSettings().mutex);
    TheSettings().handler = program.empty() ? "xdg-open" : std::move(program);
}

std::string DesktopHandler() {
    std::lock_guard lock(TheSettings().mutex);
    return TheSettings().handler;
}

int RunningHandlers() {
    return running.load();
}

HandlerOutcome HandlerOutcome::NotStarted() {
    return HandlerOutcome(false, 127);
}

HandlerOutcome HandlerOutcome::Running() {
    return HandlerOutcome(true, kRunning);
}

bool OpenWithDesktopHandler(std::string_view target, std::string* error) {
    return StartDesktopHandler(target, error).Started();
}

#ifdef __EMSCRIPTEN__

// In a browser the page is the desktop: a link opens in a new tab, a file is offered to the
// player, to share where the browser can (a phone's share sheet), else as a download.
HandlerOutcome StartDesktopHandler(std::string_view target, std::string* error) {
    const std::string text(target);
    const bool link = text.find(':') != std::string::npos && text.front() != '/';
    const int opened = halvorn_offer(text.c_str(), link ? 1 : 0);
    if (opened == 0) {
        if (error != nullptr) {
            *error = "the file " + text + " cannot be read";
        }
        return HandlerOutcome::NotStarted();
    }
    HandlerOutcome outcome = HandlerOutcome::Running();
    outcome.Finish(0);  // the page took it
    return outcome;
}

#else

HandlerOutcome StartDesktopHandler(std::string_view target, std::string* error) {
    const std::string program = DesktopHandler();
    std::string argument(target);
    // The target is one element of argv: no shell ever sees it, so nothing in it is special.
    std::vector<char*> argv = {const_cast<char*>(program.c_str()),
                               const_cast<char*>(argument.c_str()), nullptr};
    pid_t pid = 0;
    const int failed = posix_spawnp(&pid, program.c_str(), nullptr, nullptr, argv.data(), environ);
    if (failed != 0) {
        if (error != nullptr) {
            *error = "the desktop's handler " + program + " cannot be started: " + Errno(failed);
        }
        return HandlerOutcome::NotStarted();
    }
    ++running;
    HandlerOutcome outcome = HandlerOutcome::Running();
    // Reaped on a thread of its own, so the frame never waits and no zombie is left behind.
    std::thread([pid, outcome]() mutable {
        int status = 0;
        while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
        outcome.Finish(WIFEXITED(status) ? WEXITSTATUS(status) : 128);
        --running;
    }).detach();
    return outcome;
}

#endif

HandlerOutcome OpenLink(std::string_view link) {
    std::string error;
    HandlerOutcome outcome = StartDesktopHandler(link, &error);
    if (!outcome.Started()) {
        log::Warning("services: the link cannot be opened: " + error);
    }
    return outcome;
}

std::filesystem::path CacheDirectory() {
    std::filesystem::path folder;
    {
        std::lock_guard lock(TheSettings().mutex);
        folder = TheSettings().cache;
    }
    if (folder.empty()) {
        // As the XDG base directory rules say: a relative value is to be ignored.
        const char* xdg = std::getenv("XDG_CACHE_HOME");
        const char* home = std::getenv("HOME");
        if (xdg != nullptr && xdg[0] == '/') {
            folder = std::filesystem::path(xdg) / "halvorn";
        } else if (home != nullptr && home[0] != '\0') {
            folder = std::filesystem::path(home) / ".cache" / "halvorn";
        } else {
            folder = std::filesystem::temp_directory_path() / "halvorn-cache";
        }
    }
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    return folder;
}

void SetCacheDirectory(std::filesystem::path folder) {
    std::lock_guard lock(TheSettings().mutex);
    TheSettings().cache = std::move(folder);
}

bool WriteFileAtomically(const std::filesystem::path& path, std::string_view bytes,
                         std::string* error) {
    auto fail = [&](const std::string& what, int code) {
        if (error != nullptr) {
            *error = path.string() + ": " + what + ": " + Errno(code);
        }
        return false;
    };
    const std::filesystem::path folder = path.has_parent_path() ? path.parent_path() : ".";
    // In the same folder: a rename is atomic only within one file system.
    std::string temp = (folder / ("." + path.filename().string() + ".XXXXXX")).string();
    const int fd = mkstemp(temp.data());
    if (fd < 0) {
        return fail("cannot make a temporary file", errno);
    }
    size_t written = 0;
    while (written < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + written, bytes.size() - written);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n < 0) {
            const int code = errno;
            ::close(fd);
            ::unlink(temp.c_str());
            return fail("cannot be written", code);
        }
        written += static_cast<size_t>(n);
    }
    const bool synced = ::fsync(fd) == 0;
    const int syncError = errno;
    if (::close(fd) != 0 || !synced) {
        const int code = synced ? errno : syncError;
        ::unlink(temp.c_str());
        return fail("cannot be flushed to the disk", code);
    }
    if (::rename(temp.c_str(), path.c_str()) != 0) {
        const int code = errno;
        ::unlink(temp.c_str());
        return fail("cannot replace the old file", code);
    }
    // The rename itself lasts only once the folder's entry is on the disk.
    if (const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY); dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
    return true;
}

}  // namespace platform
