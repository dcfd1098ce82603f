#pragma once

// Where the game's window goes on a desktop: its first size and place on the display, and the
// size, place and fullscreen state kept from one run to the next. Plain rules over rectangles,
// so they can be checked without a display.

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace platform {

// A rectangle of the desktop in window points (y down), as SDL gives displays and windows.
struct WindowRect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    bool operator==(const WindowRect&) const = default;
};

// The first window on a display whose usable area (without panels and docks) is `usable`: the
// preferred size, shrunk at the preferred aspect until it takes at most 90 % of the usable height
// and width, centred in the usable area.
WindowRect FirstWindow(const WindowRect& usable, int preferredWidth, int preferredHeight);

// A window kept from an earlier run, put back onto the displays there are now: on the display
// under its centre (the first display when none is), shrunk at its aspect to fit that display's
// usable area and moved until all of it is inside.
WindowRect RestoredWindow(const WindowRect& saved, const std::vector<WindowRect>& usable);

// What a run leaves for the next: the window's place and size when not fullscreen, and whether
// it was fullscreen.
struct WindowState {
    WindowRect rect;
    bool fullscreen = false;
    bool operator==(const WindowState&) const = default;
};

// Reads the small settings file; nothing when there is none. A file that cannot be read as one
// is nothing too, with the reason in `error` (the window then opens as on a first run).
std::optional<WindowState> ReadWindowState(const std::filesystem::path& path, std::string& error);
bool WriteWindowState(const std::filesystem::path& path, const WindowState& state,
                      std::string& error);

}  // namespace platform
