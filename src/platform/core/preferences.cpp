#include "platform/core/preferences.h"

#include <pwd.h>
#include <sqlite3.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <limits>
#include <system_error>
#include <utility>

#include "platform/core/log.h"

namespace fs = std::filesystem;

namespace platform {
namespace {

// Long enough to ride out the other copy's write or checkpoint, short enough that a stuck lock
// costs the player a hitch rather than a hang.
constexpr int kBusyTimeoutMs = 2000;

// How long a copy that gave way while opening waits before it tries again.
constexpr int kReopenPauseMs = 20;

// A few lines tell what went wrong; a full disk would otherwise log every slider movement.
constexpr int kLoggedWriteFailures = 3;

// Written into the file: never renumber.
enum class Kind : int { Int = 1, Float = 2, Text = 3 };

constexpr const char* kCreateTable =
    "CREATE TABLE IF NOT EXISTS prefs("
    "key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, value) WITHOUT ROWID";
constexpr const char* kUpsert =
    "INSERT INTO prefs(key, kind, value) VALUES(?1, ?2, ?3) "
    "ON CONFLICT(key) DO UPDATE SET kind = excluded.kind, value = excluded.value";
// The assignments read the row as it was: an integer adds up, within 32 bits; anything else is
// replaced by the amount.
constexpr const char* kAdd =
    "INSERT INTO prefs(key, kind, value) VALUES(?1, 1, ?2) "
    "ON CONFLICT(key) DO UPDATE SET kind = 1, value = CASE "
    "WHEN kind = 1 AND typeof(value) = 'integer' "
    "THEN max(-2147483648, min(2147483647, value + excluded.value)) "
    "ELSE excluded.value END "
    "RETURNING value";

std::string Quoted(std::string_view text) {
    std::string quoted = "\"";
    quoted += text;
    quoted += '"';
    return quoted;
}

// SQLite's reasons can span lines (an integrity check lists every fault); a log line must not.
std::string OneLine(std::string text) {
    for (char& c : text) {
        if (c == '\n' || c == '\r') {
            c = ' ';
        }
    }
    return text;
}

// A string_view may hold a null pointer, which SQLite would store as NULL rather than as a text.
const char* TextData(std::string_view text) {
    return text.data() != nullptr ? text.data() : "";
}

// SQLite's reason for a failed write, with the system's cause where SQLite words it vaguely: a
// disk that fills up while the journal's index grows comes back as "disk I/O error".
std::string WriteFailure(sqlite3* db) {
    const int cause = sqlite3_system_errno(db);
    if ((sqlite3_errcode(db) & 0xff) == SQLITE_FULL || cause == ENOSPC || cause == EDQUOT) {
        return "the disk is full";
    }
    std::string text = sqlite3_errmsg(db);
    if (cause != 0) {
        text += std::string(": ") + std::strerror(cause);
    }
    return text;
}

bool IsDamage(int rc) {
    int primary = rc & 0xff;
    return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB;
}

std::string TimeStamp() {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &local);
    return text;
}

fs::path WithSuffix(const fs::path& file, std::string_view suffix) {
    fs::path result = file;
    result += suffix;
    return result;
}

bool Exists(const fs::path& path) {
    std::error_code ec;
    return fs::exists(fs::symlink_status(path, ec));
}

// Renames the file and its journal companions so the damaged copy stays readable by hand beside
// the fresh store. Returns the new name, or an empty path with the reason in `problem`.
fs::path MoveAside(const fs::path& file, std::string& problem) {
    std::string base = ".damaged-" + TimeStamp();
    fs::path target;
    for (int attempt = 1;; ++attempt) {
        std::string name = attempt == 1 ? base : base + "-" + std::to_string(attempt);
        target = WithSuffix(file, name);
        if (!Exists(target) && !Exists(WithSuffix(target, "-wal"))) {
            break;
        }
        if (attempt == 100) {
            problem = "too many damaged copies already beside it";
            return {};
        }
    }

    std::error_code ec;
    fs::rename(file, target, ec);
    if (ec) {
        problem = ec.message();
        return {};
    }
    // A journal left behind would be replayed into the fresh file, so it must go either way.
    for (const char* companion : {"-wal", "-shm"}) {
        fs::path from = WithSuffix(file, companion);
        if (!Exists(from)) {
            continue;
        }
        fs::rename(from, WithSuffix(target, companion), ec);
        if (ec) {
            fs::remove(from, ec);
        }
        if (ec) {
            problem = "cannot remove " + from.filename().string() + ": " + ec.message();
            return {};
        }
    }
    return target;
}

// A copy of the store and of its journal, if it has one, in a fresh folder of the temporary
// directory; an empty path when none can be made.
fs::path CopyWithJournal(const fs::path& file) {
    std::error_code ec;
    const fs::path temporary = fs::temp_directory_path(ec);
    std::string pattern = (temporary / "halvorn-prefs-XXXXXX").string();
    if (ec || mkdtemp(pattern.data()) == nullptr) {
        return {};
    }
    const fs::path copy = fs::path(pattern) / "prefs.sqlite";
    fs::copy_file(file, copy, ec);
    if (!ec && Exists(WithSuffix(file, "-wal"))) {
        fs::copy_file(WithSuffix(file, "-wal"), WithSuffix(copy, "-wal"), ec);
    }
    if (ec) {
        fs::remove_all(pattern, ec);
        return {};
    }
    return copy;
}

// Moves a query to its next row. False at the end or on an error, which is then left in `rc`;
// a failed prepare leaves its error there too, so it falls through here.
bool NextRow(sqlite3_stmt* statement, int& rc) {
    if (rc == SQLITE_OK || rc == SQLITE_ROW) {
        rc = sqlite3_step(statement);
    }
    return rc == SQLITE_ROW;
}

// Finalizes on every path out of a read-only query.
struct Query {
    sqlite3_stmt* statement = nullptr;
    ~Query() { sqlite3_finalize(statement); }
};

// Runs a statement that answers with one text, such as a pragma.
int FirstText(sqlite3* db, const char* sql, std::string& text) {
    Query query;
    int rc = sqlite3_prepare_v2(db, sql, -1, &query.statement, nullptr);
    if (NextRow(query.statement, rc)) {
        auto first = reinterpret_cast<const char*>(sqlite3_column_text(query.statement, 0));
        text = first != nullptr ? first : "";
    }
    return rc;
}

}  // namespace

Preferences::Preferences(fs::path file) : file_(std::move(file)) {}

Preferences::~Preferences() {
    Disconnect();
}

std::unique_ptr<Preferences> Preferences::Open(const fs::path& file) {
    std::unique_ptr<Preferences> prefs(new Preferences(file));
    const std::string name = file.string();
    std::string problem;

    std::error_code ec;
    if (fs::path folder = file.parent_path(); !folder.empty()) {
        fs::create_directories(folder, ec);
    }
    Connection connection = Connection::Failed;
    if (ec) {
        problem = ec.message();
    } else {
        connection = prefs->Connect(problem);
    }
    // Where waiting for a lock could deadlock, SQLite answers "locked" at once instead: two copies
    // that open a new file together both want to turn its journal on, each holding what the other
    // needs. The one told so has let go of the file by now; it tries again once the other is done.
    for (int waited = 0; connection == Connection::Busy && waited < kBusyTimeoutMs;
         waited += kReopenPauseMs) {
        sqlite3_sleep(kReopenPauseMs);
        connection = prefs->Connect(problem);
    }

    if (connection == Connection::Damaged) {
        std::string move_problem;
        fs::path moved = MoveAside(file, move_problem);
        if (moved.empty()) {
            log::Error("preferences: " + name + " is damaged (" + problem +
                       ") and cannot be moved aside (" + move_problem +
                       "); settings are kept in memory for this run only");
            return prefs;
        }
        log::Warning("preferences: " + name + " was damaged (" + problem + "); moved it to " +
                     moved.filename().string() + " and started with default settings");
        connection = prefs->Connect(problem);
    }

    if (connection != Connection::Ready) {
        // The player keeps what an earlier run saved, even where nothing new can be saved.
        if (fs::is_regular_file(file, ec)) {
            prefs->ReadSavedValues();
        }
        log::Error("preferences: cannot save to " + name + " (" + problem +
                   "); changes are kept in memory for this run only");
    }
    return prefs;
}

std::unique_ptr<Preferences> Preferences::OpenInMemory() {
    return std::unique_ptr<Preferences>(new Preferences(fs::path()));
}

Preferences::Connection Preferences::Classify(sqlite3* db, int rc, std::string& problem) {
    if (rc == SQLITE_OK || rc == SQLITE_DONE || rc == SQLITE_ROW) {
        return Connection::Ready;
    }
    problem = sqlite3_errmsg(db);
    if (IsDamage(rc)) {
        return Connection::Damaged;
    }
    return (rc & 0xff) == SQLITE_BUSY ? Connection::Busy : Connection::Failed;
}

Preferences::Connection Preferences::Connect(std::string& problem) {
    Connection result = Connection::Ready;
    auto step = [&](int rc) {
        result = Classify(db_, rc, problem);
        return result == Connection::Ready;
    };

    std::string journal;
    std::string verdict;
    int rc =
        sqlite3_open_v2(file_.c_str(), &db_,
                        SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
    // A second running copy takes turns with this one instead of failing on its locks.
    bool ok = step(rc) && step(sqlite3_busy_timeout(db_, kBusyTimeoutMs)) &&
              step(FirstText(db_, "PRAGMA journal_mode=WAL", journal)) &&
              step(sqlite3_exec(db_, "PRAGMA synchronous=NORMAL", nullptr, nullptr, nullptr)) &&
              step(FirstText(db_, "PRAGMA quick_check", verdict));
    if (ok && verdict != "ok") {
        problem = verdict.empty() ? "the integrity check gave no answer" : OneLine(verdict);
        result = Connection::Damaged;
        ok = false;
    }
    ok = ok && step(sqlite3_exec(db_, kCreateTable, nullptr, nullptr, nullptr));
    if (ok) {
        result = LoadValues(problem);
        ok = result == Connection::Ready;
    }
    ok = ok &&
         step(sqlite3_prepare_v3(db_, kUpsert, -1, SQLITE_PREPARE_PERSISTENT, &upsert_, nullptr)) &&
         step(sqlite3_prepare_v3(db_, kAdd, -1, SQLITE_PREPARE_PERSISTENT, &add_, nullptr)) &&
         step(sqlite3_prepare_v3(db_, "DELETE FROM prefs", -1, SQLITE_PREPARE_PERSISTENT,
                                 &delete_all_, nullptr));
    if (result == Connection::Damaged) {
        // Closing would fold the journal into the damaged file, or delete it, before it is
        // moved aside with the rest.
        sqlite3_db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    }
    // SQLite opens a read-only file without a word, and stays out of WAL mode where it cannot
    // make the journal beside the file: every set would fail.
    if (ok && (sqlite3_db_readonly(db_, "main") == 1 || journal != "wal")) {
        problem = journal == "wal" ? "the file is read-only" : "no journal can be made beside it";
        result = Connection::Failed;
        ok = false;
    }
    if (!ok) {
        Disconnect();
        values_.clear();
    }
    return result;
}

void Preferences::ReadSavedValues() {
    // Sets acknowledged by a run that ended without closing the store (a crash, a kill) may still
    // be in the journal beside the file, which SQLite replays only where it may write. So the
    // file and its journal are read from a private copy, where the replay is possible.
    const fs::path copy = CopyWithJournal(file_);
    if (!copy.empty()) {
        std::string problem;
        int rc = sqlite3_open_v2(copy.c_str(), &db_, SQLITE_OPEN_READWRITE, nullptr);
        if (rc != SQLITE_OK || LoadValues(problem) != Connection::Ready) {
            values_.clear();
        }
        Disconnect();
        std::error_code ec;
        fs::remove_all(copy.parent_path(), ec);
        return;
    }
    // No room for a copy: the file alone, immutable, since no lock, journal or shared-memory
    // file can be made beside it.
    std::string uri = "file:";
    for (char c : file_.string()) {
        if (c == '%' || c == '?' || c == '#') {
            char escaped[4];
            std::snprintf(escaped, sizeof escaped, "%%%02X", c);
            uri += escaped;
        } else {
            uri += c;
        }
    }
    uri += "?mode=ro&immutable=1";
    std::string problem;
    int rc = sqlite3_open_v2(uri.c_str(), &db_, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr);
    if (rc != SQLITE_OK || LoadValues(problem) != Connection::Ready) {
        values_.clear();
    }
    Disconnect();
}

Preferences::Connection Preferences::LoadValues(std::string& problem) {
    // A table of another shape is not ours to write into: the file was made by something else.
    Query shape;
    int rc = sqlite3_prepare_v2(db_, "SELECT name, pk FROM pragma_table_info('prefs') ORDER BY cid",
                                -1, &shape.statement, nullptr);
    std::string columns;
    while (NextRow(shape.statement, rc)) {
        auto column = reinterpret_cast<const char*>(sqlite3_column_text(shape.statement, 0));
        columns += column != nullptr ? column : "";
        columns += sqlite3_column_int(shape.statement, 1) != 0 ? "* " : " ";
    }
    if (Connection outcome = Classify(db_, rc, problem); outcome != Connection::Ready) {
        return outcome;
    }
    if (columns != "key* kind value ") {
        problem = "the prefs table has columns " + columns + "instead of key* kind value";
        return Connection::Damaged;
    }

    Query rows;
    rc =
        sqlite3_prepare_v2(db_, "SELECT key, kind, value FROM prefs", -1, &rows.statement, nullptr);
    int unreadable = 0;
    while (NextRow(rows.statement, rc)) {
        sqlite3_stmt* row = rows.statement;
        auto key_data = reinterpret_cast<const char*>(sqlite3_column_text(row, 0));
        std::string key(key_data != nullptr ? key_data : "", sqlite3_column_bytes(row, 0));
        auto kind = static_cast<Kind>(sqlite3_column_int(row, 1));
        int type = sqlite3_column_type(row, 2);
        if (kind == Kind::Int && type == SQLITE_INTEGER) {
            sqlite3_int64 value = sqlite3_column_int64(row, 2);
            if (value >= std::numeric_limits<int>::min() &&
                value <= std::numeric_limits<int>::max()) {
                values_.insert_or_assign(std::move(key), static_cast<int>(value));
                continue;
            }
        } else if (kind == Kind::Float && type == SQLITE_FLOAT) {
            // Only finite floats are stored; anything else came from elsewhere (or an older
            // store that kept a NaN as NULL) and is not read as a float.
            const double value = sqlite3_column_double(row, 2);
            if (std::abs(value) <= std::numeric_limits<float>::max()) {
                values_.insert_or_assign(std::move(key), static_cast<float>(value));
                continue;
            }
        } else if (kind == Kind::Text && type == SQLITE_TEXT) {
            auto text = reinterpret_cast<const char*>(sqlite3_column_text(row, 2));
            values_.insert_or_assign(std::move(key), std::string(text != nullptr ? text : "",
                                                                 sqlite3_column_bytes(row, 2)));
            continue;
        }
        ++unreadable;
    }
    if (Connection outcome = Classify(db_, rc, problem); outcome != Connection::Ready) {
        return outcome;
    }
    if (unreadable > 0) {
        log::Warning("preferences: ignored " + std::to_string(unreadable) +
                     " unreadable entries in " + file_.string());
    }
    return Connection::Ready;
}

void Preferences::Disconnect() {
    sqlite3_finalize(upsert_);
    sqlite3_finalize(add_);
    sqlite3_finalize(delete_all_);
    sqlite3_close_v2(db_);
    upsert_ = nullptr;
    add_ = nullptr;
    delete_all_ = nullptr;
    db_ = nullptr;
}

template <typename T>
const T* Preferences::Find(std::string_view key) const {
    auto found = values_.find(key);
    return found != values_.end() ? std::get_if<T>(&found->second) : nullptr;
}

int Preferences::GetInt(std::string_view key, int fallback) const {
    const int* value = Find<int>(key);
    return value != nullptr ? *value : fallback;
}

float Preferences::GetFloat(std::string_view key, float fallback) const {
    const float* value = Find<float>(key);
    return value != nullptr ? *value : fallback;
}

std::string Preferences::GetString(std::string_view key, std::string_view fallback) const {
    const std::string* value = Find<std::string>(key);
    return value != nullptr ? *value : std::string(fallback);
}

bool Preferences::HasKey(std::string_view key) const {
    return values_.find(key) != values_.end();
}

Preferences::ValueKind Preferences::KindOf(std::string_view key) const {
    const auto it = values_.find(key);
    if (it == values_.end()) {
        return ValueKind::Absent;
    }
    switch (it->second.index()) {
        case 0:
            return ValueKind::Int;
        case 1:
            return ValueKind::Float;
        default:
            return ValueKind::Text;
    }
}

void Preferences::SetInt(std::string_view key, int value) {
    Set(key, value);
}

int Preferences::AddInt(std::string_view key, int amount) {
    const int* held = Find<int>(key);
    const int64_t inMemory = static_cast<int64_t>(held != nullptr ? *held : 0) + amount;
    int result = static_cast<int>(std::clamp<int64_t>(inMemory, std::numeric_limits<int>::min(),
                                                      std::numeric_limits<int>::max()));
    if (db_ != nullptr) {
        sqlite3_bind_text64(add_, 1, TextData(key), key.size(), SQLITE_STATIC, SQLITE_UTF8);
        sqlite3_bind_int(add_, 2, amount);
        int rc = sqlite3_step(add_);
        if (rc == SQLITE_ROW) {
            result = sqlite3_column_int(add_, 0);
            rc = sqlite3_step(add_);
        }
        if (rc != SQLITE_DONE) {
            ReportFailedWrite(Quoted(key), WriteFailure(db_));
        }
        sqlite3_reset(add_);
        sqlite3_clear_bindings(add_);
    }
    values_.insert_or_assign(std::string(key), result);
    changed_.Broadcast(key);
    return result;
}

bool Preferences::SetFloat(std::string_view key, float value) {
    if (!std::isfinite(value)) {
        log::Error("preferences: refused to store " +
                   std::string(std::isnan(value) ? "NaN" : "an infinity") + " under " +
                   Quoted(key) + "; it keeps its value");
        return false;
    }
    Set(key, value);
    return true;
}

void Preferences::SetString(std::string_view key, std::string_view value) {
    Set(key, std::string(value));
}

void Preferences::Set(std::string_view key, Stored value) {
    if (db_ != nullptr) {
        sqlite3_bind_text64(upsert_, 1, TextData(key), key.size(), SQLITE_STATIC, SQLITE_UTF8);
        if (const int* number = std::get_if<int>(&value)) {
            sqlite3_bind_int(upsert_, 2, static_cast<int>(Kind::Int));
            sqlite3_bind_int(upsert_, 3, *number);
        } else if (const float* real = std::get_if<float>(&value)) {
            sqlite3_bind_int(upsert_, 2, static_cast<int>(Kind::Float));
            sqlite3_bind_double(upsert_, 3, static_cast<double>(*real));
        } else {
            const std::string& text = std::get<std::string>(value);
            sqlite3_bind_int(upsert_, 2, static_cast<int>(Kind::Text));
            sqlite3_bind_text64(upsert_, 3, text.c_str(), text.size(), SQLITE_STATIC, SQLITE_UTF8);
        }
        if (sqlite3_step(upsert_) != SQLITE_DONE) {
            ReportFailedWrite(Quoted(key), WriteFailure(db_));
        }
        sqlite3_reset(upsert_);
        sqlite3_clear_bindings(upsert_);
    }
    // Kept even when the write failed, so the player's choice holds for the rest of the run.
    values_.insert_or_assign(std::string(key), std::move(value));
    changed_.Broadcast(key);
}

void Preferences::DeleteAll() {
    if (db_ != nullptr) {
        if (sqlite3_step(delete_all_) != SQLITE_DONE) {
            ReportFailedWrite("the deletion of all settings", WriteFailure(db_));
        }
        sqlite3_reset(delete_all_);
    }
    values_.clear();
    cleared_.Broadcast();
}

void Preferences::ReportFailedWrite(std::string_view what, const std::string& message) {
    ++failed_writes_;
    if (failed_writes_ <= kLoggedWriteFailures) {
        log::Error("preferences: could not save " + std::string(what) + " to " + file_.string() +
                   " (" + message + "); it holds for this run only");
    } else if (failed_writes_ == kLoggedWriteFailures + 1) {
        log::Error("preferences: writes to " + file_.string() +
                   " keep failing; further failures this run are not logged");
    }
}

fs::path DefaultDataDirectory() {
    // The base directory convention ignores a relative value, and so do we.
    const char* data_home = std::getenv("XDG_DATA_HOME");
    if (data_home != nullptr && fs::path(data_home).is_absolute()) {
        return fs::path(data_home) / "halvorn";
    }
    const char* home = std::getenv("HOME");
    if (home == nullptr || *home == '\0') {
        const passwd* user = getpwuid(getuid());
        home = user != nullptr ? user->pw_dir : nullptr;
    }
    if (home == nullptr || *home == '\0') {
        return fs::path("halvorn");
    }
    return fs::path(home) / ".local" / "share" / "halvorn";
}

}  // namespace platform
