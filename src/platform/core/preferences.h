#pragma once

#include <cstddef>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <variant>

#include "platform/core/event.h"

struct sqlite3;
struct sqlite3_stmt;

namespace platform {

// The player's settings and small saved state: a key-value store kept in one SQLite file.
//
// Keys are case-sensitive texts. Each key holds one typed value: a 32-bit int, a 32-bit float or a
// text. Reading a key as another type than it was stored with returns the fallback (or the
// default: 0, 0.0f, ""), never a conversion; setting a key with another type replaces both the
// value and its type.
//
// Reads come from memory, loaded when the store opens. Every set writes through to the file at
// once, so a set that has returned survives the process being killed; a power loss may lose the
// latest sets but leaves the file intact. If a write fails (disk full, file turned read-only), the
// value still holds for the rest of the run and the failure is logged.
//
// Two running copies of the game may share the file. Each reads it when it opens, so one copy
// does not see what the other sets later until it is started again; for the same key, the last
// set wins. Counters are the exception: AddInt adds in the file itself, so neither copy's
// increments are lost, and gives back the sum of both.
//
// Use a store from one thread at a time.
class Preferences {
  public:
    // Opens the store, creating the file and its folder. Never fails: a damaged file, or one that
    // is not a database, is moved aside (renamed "<name>.damaged-<date>-<time>") and a fresh store
    // starts; if no file can be made at all, the store keeps its values in memory for this run.
    // Either case logs one line.
    static std::unique_ptr<Preferences> Open(const std::filesystem::path& file);
    // A store that never touches a file and logs nothing, for tests and tools.
    static std::unique_ptr<Preferences> OpenInMemory();
    ~Preferences();

    Preferences(const Preferences&) = delete;
    Preferences& operator=(const Preferences&) = delete;

    int GetInt(std::string_view key) const { return GetInt(key, 0); }
    int GetInt(std::string_view key, int fallback) const;
    float GetFloat(std::string_view key) const { return GetFloat(key, 0.0f); }
    float GetFloat(std::string_view key, float fallback) const;
    std::string GetString(std::string_view key) const { return GetString(key, {}); }
    std::string GetString(std::string_view key, std::string_view fallback) const;

    // True when the key holds a value of any type.
    bool HasKey(std::string_view key) const;

    // The type a key's value was stored with (tools show stored values with their type).
    enum class ValueKind { Absent, Int, Float, Text };
    ValueKind KindOf(std::string_view key) const;

    void SetInt(std::string_view key, int value);
    // Adds to the integer under the key in one statement of the file and returns the stored
    // result, which counts what another copy of the game added meanwhile. A key that holds no
    // integer counts from 0; the sum stops at the ends of a 32-bit integer.
    int AddInt(std::string_view key, int amount);
    // Only finite values are stored: a NaN or an infinity is refused with a log line and false,
    // and the key keeps what it held. Every finite float reads back unchanged.
    bool SetFloat(std::string_view key, float value);
    void SetString(std::string_view key, std::string_view value);

    void DeleteAll();

    // How many writes this run did not reach the file (the values they set hold in memory only).
    int FailedWrites() const { return failed_writes_; }
    // False when the store has a file but could not open it for writing, so that every set holds
    // in memory only; true for a store that writes to its file, and for one made by OpenInMemory.
    bool Saves() const { return db_ != nullptr || file_.empty(); }

    // Told after every set, with its key (the new value is already readable), and after DeleteAll,
    // so a watcher can follow progress without every writer knowing of it.
    Event<std::string_view>& changed() { return changed_; }
    Event<>& cleared() { return cleared_; }

    // The path the store was opened with, even when it runs in memory only; empty for a store
    // made by OpenInMemory.
    const std::filesystem::path& File() const { return file_; }

  private:
    using Stored = std::variant<int, float, std::string>;

    // Lets the map be searched with a string_view without building a std::string per read.
    struct KeyHash {
        using is_transparent = void;
        size_t operator()(std::string_view key) const { return std::hash<std::string_view>{}(key); }
    };

    // Busy: another copy held the file at a moment SQLite would not wait for it.
    enum class Connection { Ready, Damaged, Busy, Failed };

    explicit Preferences(std::filesystem::path file);

    static Connection Classify(sqlite3* db, int rc, std::string& problem);
    Connection Connect(std::string& problem);
    Connection LoadValues(std::string& problem);
    void ReadSavedValues();
    void Disconnect();
    void Set(std::string_view key, Stored value);
    void ReportFailedWrite(std::string_view what, const std::string& message);
    template <typename T>
    const T* Find(std::string_view key) const;

    std::filesystem::path file_;
    std::unordered_map<std::string, Stored, KeyHash, std::equal_to<>> values_;
    sqlite3* db_ = nullptr;  // null when the store runs in memory only
    sqlite3_stmt* upsert_ = nullptr;
    sqlite3_stmt* add_ = nullptr;
    sqlite3_stmt* delete_all_ = nullptr;
    int failed_writes_ = 0;
    Event<std::string_view> changed_;
    Event<> cleared_;
};

// The player's data folder: $XDG_DATA_HOME/halvorn, else ~/.local/share/halvorn.
std::filesystem::path DefaultDataDirectory();

}  // namespace platform
