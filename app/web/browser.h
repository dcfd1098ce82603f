#pragma once

namespace platform {
class Driver;
class Preferences;
}  // namespace platform

// The game in a browser page: the page asks for each frame (the browser's own loop drives it, as
// a blocking loop would freeze the page), the store's folder is kept in the browser's IndexedDB
// after every change, and the page's scripts reach the game through a few exported functions.
// Never returns: the page's loop goes on after main has left.
[[noreturn]] void RunInBrowser(platform::Driver& driver, platform::Preferences* prefs);
