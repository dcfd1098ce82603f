#pragma once

// SQLite's own integrity check of a database file, asked directly, so that a store which hides
// damage behind checks of its own cannot pass.

#include <filesystem>
#include <string>

namespace testsupport {

// "ok" for a sound file; otherwise SQLite's verdict or the reason the file could not be checked
// ("cannot open" when it does not open as a database).
std::string IntegrityCheck(const std::filesystem::path& file);

}  // namespace testsupport
