/*
 * Opens an existing database through SQLite's C API, runs its integrity check and returns the
 * first row, or an error text, as the verdict.
 */
#include "support/integrity_check.h"

#include <sqlite3.h>

namespace testsupport {

std::string IntegrityCheck(const std::filesystem::path& file) {
    sqlite3* db = nullptr;
    sqlite3_stmt* check = nullptr;
    std::string verdict = "cannot open";
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK &&
        sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &check, nullptr) == SQLITE_OK) {
        verdict = sqlite3_step(check) == SQLITE_ROW
                      ? reinterpret_cast<const char*>(sqlite3_column_text(check, 0))
                      : sqlite3_errmsg(db);
    }
    // Finalize comes before close, and both accept the null handles that an early failure can
    // leave.
    sqlite3_finalize(check);
    sqlite3_close(db);
    return verdict;
}

}  // namespace testsupport
