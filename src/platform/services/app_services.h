#pragma once

// What the application asks of the machine it runs on: to close, to open a link or a file with
// the desktop's handler, a folder for temporary files, and writing a file that a reader never
// sees half-written.

#include <filesystem>
#include <string>
#include <string_view>

namespace platform {

class Runtime;

// Closes the application at the end of the current frame.
void QuitApplication(Runtime& runtime);

// --- The desktop's handler ---------------------------------------------------------------------
// Starts the handler program (xdg-open unless set otherwise) with the target as its one argument,
// without a shell: a link with spaces, quotes or ";" arrives exactly as it is. Returns at once;
// false with a reason when the program could not be started. The handler's exit is not awaited
// and not judged (desktop handlers report nothing useful through it).
bool OpenWithDesktopHandler(std::string_view target, std::string* error = nullptr);
// Opens a link ("https://...", "mailto:..."); the same as above, with a log line on failure.
bool OpenLink(std::string_view link);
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
