#pragma once

// What the application asks of the machine it runs on: to close, to open a link or a file with
// the desktop's handler, a folder for temporary files, and writing a file that a reader never
// sees half-written.

#include <atomic>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

namespace platform {

class Runtime;

// Closes the application at the end of the current frame.
void QuitApplication(Runtime& runtime);

// --- The desktop's handler ---------------------------------------------------------------------
// What became of a handler that was started: running until it exits, then its exit status (0
// when it took the target; xdg-open answers 3 or 4 when nothing on the machine opens it). One
// that could not be started at all is over at once, as a failure.
class HandlerOutcome {
  public:
    static HandlerOutcome NotStarted();
    static HandlerOutcome Running();

    bool Started() const { return started_; }
    bool Over() const { return status_->load() != kRunning; }
    bool Failed() const { return Over() && status_->load() != 0; }
    void Finish(int status) { status_->store(status); }  // by whoever reaps the handler

  private:
    static constexpr int kRunning = -1;
    HandlerOutcome(bool started, int status)
        : started_(started), status_(std::make_shared<std::atomic<int>>(status)) {}
    bool started_;
    std::shared_ptr<std::atomic<int>> status_;  // shared with the thread that waits for the exit
};

// Starts the handler program (xdg-open unless set otherwise) with the target as its one argument,
// without a shell: a link with spaces, quotes or ";" arrives exactly as it is. Returns at once,
// with a reason in error when the program could not be started. The handler's exit is awaited on
// a thread of its own and told through the outcome.
HandlerOutcome StartDesktopHandler(std::string_view target, std::string* error = nullptr);
// The same, for a caller that only asks whether the handler started.
bool OpenWithDesktopHandler(std::string_view target, std::string* error = nullptr);
// Opens a link ("https://...", "mailto:..."); the same as above, with a log line on failure.
HandlerOutcome OpenLink(std::string_view link);
// The program the two above start; tests put a recording script in its place.
void SetDesktopHandler(std::string program);
std::string DesktopHandler();
// Handlers started and not yet exited (a test waits for its script through this).
int RunningHandlers();

// --- Files -------------------------------------------------------------------------------------
// The folder for temporary files: set by SetCacheDirectory (a command-line option), else
// $XDG_CACHE_HOME/halvorn, else ~/.cache/halvorn. Made when missing.
std::filesystem::path CacheDirectory();
void SetCacheDirectory(std::filesystem::path folder);  // empty: back to the default

// Writes the whole file or leaves the old one: the bytes go to a temporary file in the same
// folder, are flushed to the disk, and the temporary file is renamed over the target.
bool WriteFileAtomically(const std::filesystem::path& path, std::string_view bytes,
                         std::string* error = nullptr);

}  // namespace platform
