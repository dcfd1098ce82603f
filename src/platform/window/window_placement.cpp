/*
 * Works out where a window opens and keeps its place between runs in a small JSON file.
 * FirstWindow and RestoredWindow share ShrinkToFit, which settles the size before the position is
 * derived from it. ReadWindowState accepts a file only when all five values are present with the
 * right types, and WriteWindowState produces that same set of keys, so the two must change
 * together.
 */
#include "platform/window/window_placement.h"

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <system_error>

#include <nlohmann/json.hpp>

namespace platform {

namespace {

// The part of the usable area a first window may take, in tenths.
constexpr int kMostOfTheDisplay = 9;

// The largest size of this aspect within the bounds, never larger than the size itself. Integer
// arithmetic, so a bound is met exactly and never missed by a rounding.
void ShrinkToFit(int& width, int& height, int maxWidth, int maxHeight) {
    // A size that already fits is left alone, and one without a positive side has no aspect to
    // keep and would divide by zero below.
    if (width <= 0 || height <= 0 || (width <= maxWidth && height <= maxHeight)) {
        return;
    }
    const int64_t w = width;
    const int64_t h = height;
    // Compares the aspects by cross-multiplying in 64 bits. For 1920x1080 within 1296x810, 1920 *
    // 810 = 1555200 is more than 1080 * 1296 = 1399680, so the width binds and the result is
    // 1296x729.
    if (w * maxHeight <= h * maxWidth) {  // the height binds
        height = maxHeight;
        // Rounds down, which keeps the other side within its bound; the minimum of 1 stops a very
        // thin shape from vanishing.
        width = static_cast<int>(std::max<int64_t>(1, maxHeight * w / h));
    } else {
        width = maxWidth;
        height = static_cast<int>(std::max<int64_t>(1, maxWidth * h / w));
    }
}

// The right and bottom edges are left out, so a point on the border between two adjoining displays
// belongs to just one of them.
bool Contains(const WindowRect& area, int x, int y) {
    return x >= area.x && x < area.x + area.width && y >= area.y && y < area.y + area.height;
}

}  // namespace

// A usable area of 1440x900 at the origin allows 1296x810; a preferred 1920x1080 becomes 1296x729
// and is placed at (72, 85).
WindowRect FirstWindow(const WindowRect& usable, int preferredWidth, int preferredHeight) {
    WindowRect window{0, 0, preferredWidth, preferredHeight};
    ShrinkToFit(window.width, window.height, usable.width * kMostOfTheDisplay / 10,
                usable.height * kMostOfTheDisplay / 10);
    window.x = usable.x + (usable.width - window.width) / 2;
    window.y = usable.y + (usable.height - window.height) / 2;
    return window;
}

WindowRect RestoredWindow(const WindowRect& saved, const std::vector<WindowRect>& usable) {
    if (usable.empty()) {
        return saved;
    }
    const int centreX = saved.x + saved.width / 2;
    const int centreY = saved.y + saved.height / 2;
    const auto under = std::find_if(usable.begin(), usable.end(), [&](const WindowRect& area) {
        return Contains(area, centreX, centreY);
    });
    const WindowRect& area = under != usable.end() ? *under : usable.front();
    WindowRect window = saved;
    ShrinkToFit(window.width, window.height, area.width, area.height);
    // The shrinking must come first: std::clamp needs its upper limit to be no less than its lower
    // one. A window 800 wide saved at x = 1800 has its centre at 2200; on a display spanning 1920
    // to 3840 it moves to x = 1920.
    window.x = std::clamp(window.x, area.x, area.x + area.width - window.width);
    window.y = std::clamp(window.y, area.y, area.y + area.height - window.height);
    return window;
}

std::optional<WindowState> ReadWindowState(const std::filesystem::path& path, std::string& error) {
    std::error_code ec;
    if (!std::filesystem::exists(path, ec)) {
        return std::nullopt;
    }
    std::ifstream in(path);
    // With exceptions turned off, bad JSON gives a discarded value that is not an object, so the
    // first lookup below fails.
    const nlohmann::json json = nlohmann::json::parse(in, nullptr, false);
    WindowState state;
    const auto number = [&](const char* key, int& out) {
        // The key is checked before json[key], because indexing a const object by a missing key is
        // not allowed. A number written as 10.0 does not count as an integer.
        if (!json.is_object() || !json.contains(key) || !json[key].is_number_integer()) {
            return false;
        }
        out = json[key].get<int>();
        return true;
    };
    // The checks stop at the first failure, so "fullscreen" is looked up only once json is known
    // to be an object.
    const bool complete = number("x", state.rect.x) && number("y", state.rect.y) &&
                          number("width", state.rect.width) &&
                          number("height", state.rect.height) && json.contains("fullscreen") &&
                          json["fullscreen"].is_boolean();
    if (!complete || state.rect.width <= 0 || state.rect.height <= 0) {
        error = path.string() + ": not a window's place and size; the window opens afresh";
        return std::nullopt;
    }
    state.fullscreen = json["fullscreen"].get<bool>();
    return state;
}

bool WriteWindowState(const std::filesystem::path& path, const WindowState& state,
                      std::string& error) {
    const nlohmann::json json = {{"x", state.rect.x},
                                 {"y", state.rect.y},
                                 {"width", state.rect.width},
                                 {"height", state.rect.height},
                                 {"fullscreen", state.fullscreen}};
    // Written aside and renamed, so a run that dies half way leaves the old file whole.
    const std::filesystem::path partial = path.string() + ".partial";
    {
        std::ofstream out(partial, std::ios::trunc);
        out << json.dump(1) << '\n';
        // Flushing brings out errors still hidden in the buffer, and a file that did not open
        // fails here too. The block then closes the stream before the rename.
        if (!out.flush()) {
            error = partial.string() + ": cannot be written";
            return false;
        }
    }
    std::error_code ec;
    std::filesystem::rename(partial, path, ec);
    if (ec) {
        error = path.string() + ": " + ec.message();
        return false;
    }
    return true;
}

}  // namespace platform
