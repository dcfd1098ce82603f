/*
 * Checks the preferences store against real SQLite files in a temporary folder, including crashes,
 * damage, full disks and read-only places. A typical test changes a store, destroys it to close
 * the file, and opens it again to see what was saved. Failures show up in the process-wide log, so
 * tests drain it before the step they study and then compare the new lines. Work that needs a
 * second process runs in a forked child, which reports through a pipe or its exit status. The
 * parent has no store open when it forks, since an SQLite connection must not cross a fork.
 */
#include "platform/core/preferences.h"

#include <sched.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <limits>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/core/log.h"
#include "support/integrity_check.h"
#include "support/temp_folder.h"

namespace platform {
namespace {

namespace fs = std::filesystem;
using namespace std::string_literals;
using testsupport::IntegrityCheck;

std::string ReadBytes(const fs::path& path) {
    // A file that cannot be opened reads as an empty string, with no error raised.
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteBytes(const fs::path& path, const std::string& bytes) {
    // The temporary stream is closed at the end of this statement, so the bytes are in the file
    // when the function returns.
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

// One string, so a failed expectation shows what was logged.
std::string Joined(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines) {
        text += line + "\n";
    }
    return text;
}

fs::path WithSuffixForTest(const fs::path& file, const char* suffix) {
    fs::path result = file;
    // += joins the text without a separator: prefs.sqlite and -wal give prefs.sqlite-wal. Using /
    // would name an entry inside a folder instead.
    result += suffix;
    return result;
}

bool ReadReport(int fd, int32_t& value) {
    auto* bytes = reinterpret_cast<char*>(&value);
    size_t got = 0;
    // A pipe may hand over fewer bytes than asked for, so reading goes on until the value is
    // complete. End of pipe or an error gives false, and value may then be partly overwritten, so
    // callers use it only after true.
    while (got < sizeof value) {
        ssize_t n = read(fd, bytes + got, sizeof value - got);
        if (n <= 0) {
            return false;
        }
        got += static_cast<size_t>(n);
    }
    return true;
}

class PreferencesTest : public ::testing::Test {
  protected:
    void SetUp() override {
        log::SetEchoToStderr(false);
        // Drops lines left by earlier tests in this process, so that a test sees only what it
        // caused itself.
        log::TakeRecent();
    }

    fs::path File() const { return dir_ / "prefs.sqlite"; }

    std::vector<fs::path> DamagedCopies() const {
        std::vector<fs::path> found;
        for (const auto& entry : fs::directory_iterator(dir_)) {
            // The suffix is open-ended, so companions of a damaged file, such as its moved -wal,
            // are found as well. A caller cannot take the number of entries for the number of
            // damaged stores.
            if (entry.path().filename().string().starts_with("prefs.sqlite.damaged-")) {
                found.push_back(entry.path());
            }
        }
        return found;
    }

    // Declared before dir_, which is initialised from it. The folder has to exist for as long as
    // the paths below it are used.
    testsupport::TempFolder folder_{"prefs"};
    const fs::path dir_ = folder_.path();
};

TEST_F(PreferencesTest, AbsentKeysGiveDefaultsOrFallbacks) {
    // None of these three folders exists yet, so Open has to create the whole chain before the
    // file.
    const fs::path file = dir_ / "not" / "yet" / "there" / "prefs.sqlite";
    auto prefs = Preferences::Open(file);

    EXPECT_EQ(prefs->File(), file);
    EXPECT_TRUE(fs::exists(file));
    EXPECT_FALSE(prefs->HasKey("volume"));
    EXPECT_EQ(prefs->GetInt("volume"), 0);
    EXPECT_EQ(prefs->GetFloat("volume"), 0.0f);
    EXPECT_EQ(prefs->GetString("volume"), "");
    EXPECT_EQ(prefs->GetInt("volume", 7), 7);
    EXPECT_EQ(prefs->GetFloat("volume", 0.5f), 0.5f);
    EXPECT_EQ(prefs->GetString("volume", "loud"), "loud");
    EXPECT_EQ(Joined(log::TakeRecent()), "");
}

// Each value is checked from memory and again from the file, since both paths convert.
TEST_F(PreferencesTest, ValuesReadBackExactlyBeforeAndAfterReopen) {
    const std::vector<std::pair<std::string, int>> ints = {
        {"zero", 0},
        {"negative", -1},
        {"min", std::numeric_limits<int>::min()},
        {"max", std::numeric_limits<int>::max()},
    };
    const std::vector<std::pair<std::string, float>> floats = {
        {"tenth", 0.1f},
        {"negative zero", -0.0f},
        {"smallest subnormal", std::numeric_limits<float>::denorm_min()},
        {"largest", std::numeric_limits<float>::max()},
        {"lowest", std::numeric_limits<float>::lowest()},
    };
    // The s suffix on the literals with an inner nul matters: without it the string would end at
    // the nul and the case would test nothing. "key" and the key with a nul after the same letters
    // must stay two entries, as must "key" and "Key".
    const std::vector<std::pair<std::string, std::string>> texts = {
        {"empty", ""},
        {"utf-8", "Grüße, 世界"},
        {"inner nul", "before\0after"s},
        {"long", std::string(100'000, 'x')},
        {"", "the empty key"},
        {"key\0with nul"s, "kept apart from \"key\""},
        {"key", "plain"},
        {"Key", "case matters"},
    };

    auto check = [&](const Preferences& prefs, const char* when) {
        SCOPED_TRACE(when);
        for (const auto& [key, value] : ints) {
            // The fallback is a number that is not in the table, so a lost key cannot pass for a
            // stored one.
            EXPECT_EQ(prefs.GetInt(key, 12345), value) << key;
        }
        for (const auto& [key, value] : floats) {
            // Floats are compared by their bits, because -0.0f == 0.0f is true and an ordinary
            // comparison would not notice a lost sign.
            EXPECT_EQ(std::bit_cast<uint32_t>(prefs.GetFloat(key, 1.5f)),
                      std::bit_cast<uint32_t>(value))
                << key;
        }
        for (const auto& [key, value] : texts) {
            EXPECT_EQ(prefs.GetString(key, "fallback"), value) << key;
        }
    };

    {
        auto prefs = Preferences::Open(File());
        for (const auto& [key, value] : ints) {
            prefs->SetInt(key, value);
        }
        for (const auto& [key, value] : floats) {
            prefs->SetFloat(key, value);
        }
        for (const auto& [key, value] : texts) {
            prefs->SetString(key, value);
        }
        check(*prefs, "in memory");
    }
    // The first store was destroyed with its scope, so these values come from the file and not
    // from its memory.
    auto reopened = Preferences::Open(File());
    check(*reopened, "after reopen");
    EXPECT_EQ(Joined(log::TakeRecent()), "");
}

TEST_F(PreferencesTest, ANonFiniteFloatIsRefusedAndTheKeyKeepsItsValue) {
    const float refused[] = {std::numeric_limits<float>::quiet_NaN(),
                             std::numeric_limits<float>::infinity(),
                             -std::numeric_limits<float>::infinity()};
    {
        auto prefs = Preferences::Open(File());
        for (size_t i = 0; i < std::size(refused); ++i) {
            const std::string key = "volume-" + std::to_string(i);
            prefs->SetFloat(key, 0.25f);
            // Clears the log right before the refused set, so the single line expected below can
            // come from that set alone.
            log::TakeRecent();
            EXPECT_FALSE(prefs->SetFloat(key, refused[i])) << refused[i];
            EXPECT_EQ(prefs->GetFloat(key), 0.25f) << refused[i];
            const std::vector<std::string> lines = log::TakeRecent();
            ASSERT_EQ(lines.size(), 1u) << Joined(lines);
            EXPECT_NE(lines[0].find("\"" + key + "\""), std::string::npos) << lines[0];
        }
    }
    // Reopening shows that the refused value did not reach the file either.
    auto reopened = Preferences::Open(File());
    for (size_t i = 0; i < std::size(refused); ++i) {
        EXPECT_EQ(reopened->GetFloat("volume-" + std::to_string(i)), 0.25f);
    }
}

// Counters add up in the file: each copy's increments count, whatever the other did meanwhile.
TEST_F(PreferencesTest, CountersAddUpInTheFileAcrossCopies) {
    constexpr int kEach = 200;
    // The temporary store is closed at the end of this statement, which leaves one saved game and
    // no open connection at the fork below.
    Preferences::Open(File())->AddInt("gamesPlayed", 1);
    // The other copy is a process of its own: forking with a connection open is not allowed.
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        auto other = Preferences::Open(File());
        int last = 0;
        for (int i = 0; i < kEach; ++i) {
            last = other->AddInt("gamesPlayed", 1);
        }
        // The child's own 200 increments on top of the initial 1 give at least 201, and more if
        // the parent's got in between. _exit keeps the child from returning into the test runner
        // and running the rest of the tests a second time.
        _exit(last >= 1 + kEach && log::TakeRecent().empty() ? 0 : 1);
    }
    auto mine = Preferences::Open(File());
    // Only a lower bound can be checked, because the child may already have added some of its
    // increments.
    EXPECT_GE(mine->GetInt("gamesPlayed"), 1);
    int last = 0;
    for (int i = 0; i < kEach; ++i) {
        last = mine->AddInt("gamesPlayed", 1);
    }
    int status = 0;
    // The child must have finished before the exact total is checked below; until then the sum in
    // the file can still grow.
    waitpid(child, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    EXPECT_GE(last, 1 + kEach);
    // Adding 0 changes nothing but returns the sum in the file, including the child's increments:
    // 1 + 2 * 200 = 401.
    EXPECT_EQ(mine->AddInt("gamesPlayed", 0), 1 + 2 * kEach) << "no increment is lost";
    EXPECT_EQ(mine->GetInt("gamesPlayed"), 1 + 2 * kEach);

    // The sum stops at the limit instead of wrapping round: max - 1 plus 5 gives max, and min + 1
    // minus 5 gives min.
    const std::pair<int, int> limits[] = {{std::numeric_limits<int>::max() - 1, 5},
                                          {std::numeric_limits<int>::min() + 1, -5}};
    for (const auto& [start, amount] : limits) {
        mine->SetInt("edge", start);
        EXPECT_EQ(mine->AddInt("edge", amount),
                  amount > 0 ? std::numeric_limits<int>::max() : std::numeric_limits<int>::min());
    }
    EXPECT_EQ(mine->AddInt("fresh", 2), 2) << "absent counts from 0";
    mine->SetString("was-text", "x");
    EXPECT_EQ(mine->AddInt("was-text", 3), 3) << "a key that held no integer counts from 0";
    EXPECT_EQ(Joined(log::TakeRecent()), "");
    mine.reset();
    auto reopened = Preferences::Open(File());
    EXPECT_EQ(reopened->GetInt("gamesPlayed"), 1 + 2 * kEach);
    EXPECT_EQ(reopened->GetInt("was-text"), 3);
}

TEST_F(PreferencesTest, NullStringViewsAreStoredAsEmptyTexts) {
    {
        auto prefs = Preferences::Open(File());
        // A default string_view has a null data pointer, which SQLite binds as NULL instead of as
        // an empty text. The reopened store must still have the key, with an empty value and not
        // the fallback.
        prefs->SetString(std::string_view(), std::string_view());
    }
    auto reopened = Preferences::Open(File());
    EXPECT_TRUE(reopened->HasKey(""));
    EXPECT_EQ(reopened->GetString("", "absent"), "");
    EXPECT_EQ(Joined(log::TakeRecent()), "");
}

TEST_F(PreferencesTest, ReadingAnotherTypeGivesTheFallback) {
    auto prefs = Preferences::Open(File());
    prefs->SetInt("int", 3);
    prefs->SetFloat("float", 2.0f);
    prefs->SetString("text", "42");  // looks like a number, must not be read as one

    // A stored value is not converted on reading: under another type the key behaves as if absent,
    // although HasKey still says it is there.
    EXPECT_EQ(prefs->GetFloat("int", -1.0f), -1.0f);
    EXPECT_EQ(prefs->GetString("int", "fallback"), "fallback");
    EXPECT_EQ(prefs->GetInt("float", -1), -1);
    EXPECT_EQ(prefs->GetString("float", "fallback"), "fallback");
    EXPECT_EQ(prefs->GetInt("text", -1), -1);
    EXPECT_EQ(prefs->GetFloat("text", -1.0f), -1.0f);

    EXPECT_EQ(prefs->GetFloat("int"), 0.0f);
    EXPECT_EQ(prefs->GetString("float"), "");
    EXPECT_EQ(prefs->GetInt("text"), 0);
    EXPECT_TRUE(prefs->HasKey("int") && prefs->HasKey("float") && prefs->HasKey("text"));
}

TEST_F(PreferencesTest, SettingAnotherTypeReplacesValueAndType) {
    {
        auto prefs = Preferences::Open(File());
        prefs->SetInt("shifting", 5);
        prefs->SetString("shifting", "five");
        prefs->SetFloat("settled", 1.0f);
        prefs->SetInt("settled", 9);
        EXPECT_EQ(prefs->GetInt("shifting", -1), -1);
        EXPECT_EQ(prefs->GetString("shifting"), "five");
    }
    auto reopened = Preferences::Open(File());
    // A row left under the old type would show up here, as the integer 5 after the text had
    // replaced it.
    EXPECT_EQ(reopened->GetInt("shifting", -1), -1);
    EXPECT_EQ(reopened->GetString("shifting"), "five");
    EXPECT_EQ(reopened->GetFloat("settled", -1.0f), -1.0f);
    EXPECT_EQ(reopened->GetInt("settled"), 9);
}

TEST_F(PreferencesTest, DeleteAllClearsMemoryAndFile) {
    {
        auto prefs = Preferences::Open(File());
        prefs->SetInt("a", 1);
        prefs->SetFloat("b", 2.0f);
        prefs->SetString("c", "3");
        prefs->DeleteAll();
        EXPECT_FALSE(prefs->HasKey("a") || prefs->HasKey("b") || prefs->HasKey("c"));
        // A set after the clear must survive it, so the clearing has to reach the file before this
        // write and not later, for instance on close.
        prefs->SetInt("after", 4);
    }
    auto reopened = Preferences::Open(File());
    EXPECT_FALSE(reopened->HasKey("a") || reopened->HasKey("b") || reopened->HasKey("c"));
    EXPECT_EQ(reopened->GetInt("after"), 4);
    EXPECT_EQ(Joined(log::TakeRecent()), "");
}

// A watcher hears every set after the value is readable, and the clearing of everything.
TEST_F(PreferencesTest, WatchersHearEachSetAndTheClear) {
    struct Watcher {
        Preferences* prefs;
        std::vector<std::string> heard;
        void Changed(std::string_view key) {
            // Reads the value back inside the notification, which proves that it is readable by
            // then. A key holding a text yields the fallback, hence "b=-1" in the expected list.
            heard.push_back(std::string(key) + "=" + std::to_string(prefs->GetInt(key, -1)));
        }
        void Cleared() { heard.push_back("cleared"); }
    };
    auto prefs = Preferences::OpenInMemory();
    Watcher watcher{prefs.get(), {}};
    // The returned object keeps the subscription alive, so it has to be held in a variable. It is
    // declared after watcher and prefs and is therefore destroyed before them.
    auto changed = prefs->changed().Subscribe<&Watcher::Changed>(&watcher);
    {
        // This subscription ends with the inner scope, so the second DeleteAll adds no "cleared".
        // A clear is also not announced as a change of single keys: after "b=-1" only one entry
        // follows.
        auto cleared = prefs->cleared().Subscribe<&Watcher::Cleared>(&watcher);
        prefs->SetInt("a", 1);
        prefs->SetString("b", "x");
        prefs->DeleteAll();
    }
    prefs->SetInt("a", 2);
    prefs->DeleteAll();  // no longer watched
    EXPECT_EQ(watcher.heard, (std::vector<std::string>{"a=1", "b=-1", "cleared", "a=2"}));
}

TEST_F(PreferencesTest, KilledWriterLosesNoSetThatReturned) {
    int report[2];
    ASSERT_EQ(pipe(report), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        close(report[0]);
        auto prefs = Preferences::Open(File());
        for (int32_t i = 0;; ++i) {
            // The text follows from the index alone, e.g. 27 gives 200 times 'b', so the parent
            // can work out the expected value without being sent it.
            prefs->SetString("entry-" + std::to_string(i), std::string(200, 'a' + i % 26));
            prefs->SetInt("last", i);
            // The index is reported only after both sets have returned. Any number the parent
            // reads therefore stands for values that must survive the kill.
            if (write(report[1], &i, sizeof i) != sizeof i) {
                _exit(1);
            }
        }
    }
    // The parent has to give up its copy of the write end; otherwise the pipe would not end with
    // the child's death and the draining loop below would block.
    close(report[1]);

    // Enough sets that the journal has been checkpointed into the file at least once, so the
    // kill can land in a checkpoint as well as in a plain write.
    constexpr int32_t kBeforeKill = 3000;
    int32_t last = -1;
    int32_t value = 0;
    while (last < kBeforeKill && ReadReport(report[0], value)) {
        last = value;
    }
    kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);
    // Reports written before the kill may still wait in the pipe. They count as acknowledged, so
    // last is brought up to the newest one.
    while (ReadReport(report[0], value)) {
        last = value;
    }
    close(report[0]);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "child ended on its own";
    ASSERT_GE(last, kBeforeKill);

    EXPECT_EQ(IntegrityCheck(File()), "ok");
    auto prefs = Preferences::Open(File());
    EXPECT_EQ(Joined(log::TakeRecent()), "");
    // Not an exact match: the child may have saved a further "last" and been killed before it
    // could report it.
    EXPECT_GE(prefs->GetInt("last", -1), last);
    int32_t missing = 0;
    for (int32_t i = 0; i <= last; ++i) {
        if (prefs->GetString("entry-" + std::to_string(i)) != std::string(200, 'a' + i % 26)) {
            ++missing;
        }
    }
    EXPECT_EQ(missing, 0) << "of " << last + 1 << " reported sets";
}

struct Damage {
    const char* name;
    // Puts the damaged file at the store's path; returns its bytes.
    std::string (*make)(const fs::path& file);
};

std::string Garbage(const fs::path& file) {
    // The fixed seed gives the same bytes on each run.
    std::mt19937 random(7);
    std::string bytes(8192, '\0');
    for (char& byte : bytes) {
        byte = static_cast<char>(random());
    }
    WriteBytes(file, bytes);
    return bytes;
}

std::string Truncated(const fs::path& file) {
    {
        // The inner scope closes the store before the file is read, so that SQLite has moved the
        // journal's content into the main file. About 60,000 bytes of text make sure that cutting
        // the file in half loses pages in use.
        auto prefs = Preferences::Open(file);
        for (int i = 0; i < 300; ++i) {
            prefs->SetString("entry-" + std::to_string(i), std::string(200, 'z'));
        }
    }
    std::string bytes = ReadBytes(file);
    bytes.resize(bytes.size() / 2);
    WriteBytes(file, bytes);
    return bytes;
}

std::string WrongShape(const fs::path& file) {
    sqlite3* db = nullptr;
    sqlite3_open(file.c_str(), &db);
    // A sound SQLite file whose table has the expected name but other columns: opening it
    // succeeds, so the store has to notice the shape of the table.
    sqlite3_exec(db, "CREATE TABLE prefs(name TEXT, data BLOB); INSERT INTO prefs VALUES('k', 1)",
                 nullptr, nullptr, nullptr);
    sqlite3_close(db);
    return ReadBytes(file);
}

TEST_F(PreferencesTest, DamagedFileIsMovedAsideAndAFreshStoreStarts) {
    const Damage cases[] = {
        {"garbage bytes", Garbage},
        {"truncated database", Truncated},
        {"table of another shape", WrongShape},
    };
    for (const Damage& damage : cases) {
        SCOPED_TRACE(damage.name);
        // Starting from an empty folder keeps copies moved aside in one case from being counted or
        // picked in the next.
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        const std::string bytes = damage.make(File());
        // Journal files left by a crash belong to the damaged file, not to the fresh one.
        const fs::path wal = fs::path(File()) += "-wal";
        WriteBytes(wal, "journal of the damaged file");
        // Building the truncated case opens a store itself, so its lines are dropped before the
        // open under test.
        log::TakeRecent();

        {
            auto prefs = Preferences::Open(File());
            const std::vector<std::string> lines = log::TakeRecent();
            // The loss is reported once, in a single warning that names the copy, so a player can
            // find the old file.
            ASSERT_EQ(lines.size(), 1u);
            EXPECT_FALSE(prefs->HasKey("entry-0") || prefs->HasKey("k"));
            prefs->SetInt("fresh", 1);

            const std::vector<fs::path> copies = DamagedCopies();
            ASSERT_FALSE(copies.empty());
            // The file's own name is a prefix of its companions' names, so it sorts first.
            const fs::path moved = *std::min_element(copies.begin(), copies.end());
            EXPECT_EQ(ReadBytes(moved), bytes);
            EXPECT_EQ(ReadBytes(fs::path(moved) += "-wal"), "journal of the damaged file");
            EXPECT_TRUE(lines[0].starts_with("warning: ")) << lines[0];
            EXPECT_NE(lines[0].find(moved.filename().string()), std::string::npos) << lines[0];
        }
        // Counted again after the fresh store has closed, then compared after the reopen: the new
        // file must not be taken for damaged in its turn.
        const size_t copies = DamagedCopies().size();
        auto reopened = Preferences::Open(File());
        EXPECT_EQ(reopened->GetInt("fresh"), 1);
        EXPECT_EQ(Joined(log::TakeRecent()), "");
        EXPECT_EQ(DamagedCopies().size(), copies);
    }
}

// A crash while the store was first created can leave an empty file: that is a fresh store.
TEST_F(PreferencesTest, EmptyFileIsAFreshStoreNotDamage) {
    WriteBytes(File(), "");
    auto prefs = Preferences::Open(File());
    prefs->SetInt("kept", 1);
    EXPECT_TRUE(DamagedCopies().empty());
    EXPECT_EQ(Joined(log::TakeRecent()), "");
}

struct Unwritable {
    const char* name;
    fs::path (*make)(const fs::path& dir);  // returns the store's path
};

// Both fail for root too, unlike a folder without write permission.
fs::path UnderARegularFile(const fs::path& dir) {
    // With a file in the middle of the path no folder can be created below it.
    WriteBytes(dir / "blocker", "a file, not a folder");
    return dir / "blocker" / "prefs.sqlite";
}

fs::path AFolderInItsPlace(const fs::path& dir) {
    fs::create_directories(dir / "prefs.sqlite");
    return dir / "prefs.sqlite";
}

TEST_F(PreferencesTest, UnwritableLocationKeepsValuesInMemory) {
    const Unwritable cases[] = {
        {"folder path runs through a file", UnderARegularFile},
        {"a folder stands where the file goes", AFolderInItsPlace},
    };
    for (const Unwritable& location : cases) {
        SCOPED_TRACE(location.name);
        const fs::path file = location.make(dir_);
        // The log is drained here so that the one line expected below comes from Open and not from
        // preparing the place.
        log::TakeRecent();

        auto prefs = Preferences::Open(file);
        const std::vector<std::string> lines = log::TakeRecent();
        ASSERT_EQ(lines.size(), 1u) << Joined(lines);
        EXPECT_TRUE(lines[0].starts_with("error: ")) << lines[0];
        EXPECT_NE(lines[0].find(file.string()), std::string::npos) << lines[0];
        // File() still gives the requested path even though nothing can be stored there.
        EXPECT_EQ(prefs->File(), file);

        prefs->SetInt("int", 1);
        prefs->SetFloat("float", 2.0f);
        prefs->SetString("text", "3");
        EXPECT_EQ(prefs->GetInt("int"), 1);
        EXPECT_EQ(prefs->GetFloat("float"), 2.0f);
        EXPECT_EQ(prefs->GetString("text"), "3");
        prefs->DeleteAll();
        EXPECT_FALSE(prefs->HasKey("int"));
        // The open already said where values go; each set repeating it would drown the log.
        EXPECT_EQ(Joined(log::TakeRecent()), "");
        // A place that cannot be opened is not damage, so the folder or file in the way must not
        // be moved aside.
        EXPECT_TRUE(DamagedCopies().empty());
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
}

TEST_F(PreferencesTest, ReadOnlyStoreKeepsSavedValuesAndChangesInMemory) {
    if (geteuid() == 0) {
        GTEST_SKIP() << "root writes through any permission";
    }
    struct Case {
        const char* name;
        bool folder;  // else the file itself is made read-only
    };
    // The saved values are read through a URI, where these characters mean something.
    const fs::path folder = dir_ / "saves #1?%41";
    // Left unescaped in a URI, # would start a fragment, ? would start a query and %41 would be
    // read as A, so SQLite would look for another file.
    const fs::path file = folder / "prefs.sqlite";
    for (const Case& c : {Case{"read-only file", false}, Case{"read-only folder", true}}) {
        SCOPED_TRACE(c.name);
        Preferences::Open(file)->SetInt("saved", 1);
        // The two cases differ in what SQLite is refused: with a read-only file it cannot change
        // the database, while with a read-only folder it cannot create the journal files beside
        // it.
        const fs::path locked = c.folder ? folder : file;
        const fs::perms before = fs::status(locked).permissions();
        fs::permissions(locked,
                        fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                        fs::perm_options::remove);
        log::TakeRecent();

        auto prefs = Preferences::Open(file);
        const std::vector<std::string> lines = log::TakeRecent();
        EXPECT_EQ(prefs->GetInt("saved"), 1);
        prefs->SetInt("changed", 2);
        EXPECT_EQ(prefs->GetInt("changed"), 2);
        EXPECT_EQ(Joined(log::TakeRecent()), "");
        // The store is closed while the place is still locked, so that closing cannot save the
        // change after all.
        prefs.reset();
        // Permissions are put back before the ASSERT below. A failing ASSERT leaves the test at
        // once, and a locked folder could not be cleaned up.
        fs::permissions(locked, before);

        ASSERT_EQ(lines.size(), 1u) << Joined(lines);
        EXPECT_TRUE(lines[0].starts_with("error: ")) << lines[0];
        fs::remove_all(folder);
    }
}

// What a store opened in a child process reads under a key; the child gives up root first (a
// user namespace of its own), since root writes through any permission.
std::optional<int32_t> ReadAsAPlayer(const fs::path& file, const std::string& key) {
    int answer[2];
    if (pipe(answer) != 0) {
        return std::nullopt;
    }
    const pid_t child = fork();
    if (child == 0) {
        close(answer[0]);
        // In a new user namespace root keeps no rights over files that belong outside it, so the
        // removed write permission takes effect. A process that is not root needs no such step.
        if (geteuid() == 0 && unshare(CLONE_NEWUSER) != 0) {
            _exit(2);
        }
        auto prefs = Preferences::Open(file);
        const int32_t value = prefs->GetInt(key, -1);
        _exit(write(answer[1], &value, sizeof value) == sizeof value ? 0 : 1);
    }
    // Without closing this end the parent would wait for ever on a child that exits without
    // answering.
    close(answer[1]);
    int32_t value = 0;
    // A failed fork gives -1, so neither the read nor the wait is attempted and the result is
    // nullopt.
    const bool read = child > 0 && ReadReport(answer[0], value);
    close(answer[0]);
    int status = 0;
    if (child > 0) {
        waitpid(child, &status, 0);
    }
    // An answer counts only if it arrived whole and the child ended with 0. A failure of the
    // helper thus stays apart from a store that answered -1 because the key was absent.
    return read && WIFEXITED(status) && WEXITSTATUS(status) == 0 ? std::optional(value)
                                                                 : std::nullopt;
}

TEST_F(PreferencesTest, AReadOnlyFolderAfterACrashShowsEveryAcknowledgedValue) {
    const fs::path folder = dir_ / "saves";
    const fs::path file = folder / "prefs.sqlite";
    Preferences::Open(file)->SetInt("level", 1);
    // A run that ends without closing its store, as a killed one does: its sets are acknowledged
    // and sit in the journal beside the file, not yet in the file itself.
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        auto prefs = Preferences::Open(file);
        for (int i = 2; i <= 40; ++i) {
            prefs->SetInt("level", i);
        }
        // _exit runs no destructors, so the store is not closed and SQLite does not fold the
        // journal into the file.
        _exit(0);
    }
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    // Guards the premise: without a journal on disk the check below would pass without testing
    // anything.
    ASSERT_TRUE(fs::exists(WithSuffixForTest(file, "-wal")));

    const fs::perms before = fs::status(folder).permissions();
    fs::permissions(folder,
                    fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                    fs::perm_options::remove);
    const std::optional<int32_t> level = ReadAsAPlayer(file, "level");
    // Restored before any check, so that a failing ASSERT cannot leave the folder locked.
    fs::permissions(folder, before);
    ASSERT_TRUE(level.has_value()) << "the reading copy failed";
    // The first store saved 1 in the main file and the child's last set was 40. Reading the main
    // file alone, without its journal, would give an older value.
    EXPECT_EQ(*level, 40) << "a set still in the journal was hidden";
    EXPECT_EQ(IntegrityCheck(file), "ok");
}

TEST_F(PreferencesTest, InMemoryStoreHoldsValuesQuietly) {
    auto prefs = Preferences::OpenInMemory();
    prefs->SetInt("int", 1);
    prefs->SetString("text", "2");
    EXPECT_EQ(prefs->GetInt("int"), 1);
    EXPECT_EQ(prefs->GetString("text"), "2");
    // A store in memory by choice has no path and logs nothing, unlike one that fell back to
    // memory because its file could not be opened.
    EXPECT_TRUE(prefs->File().empty());
    EXPECT_EQ(Joined(log::TakeRecent()), "");
}

// Makes every write into a file fail the way a full disk does, for as long as it lives.
class FullDisk {
  public:
    // Only the soft limit drops to 0. The hard limit stays as it was, because a process without
    // privileges could not raise it again. The signal is ignored before the limit falls, so no
    // write can meet the limit while SIGXFSZ would still kill the process.
    FullDisk() {
        getrlimit(RLIMIT_FSIZE, &saved_);
        rlimit none = saved_;
        none.rlim_cur = 0;
        previous_handler_ = signal(SIGXFSZ, SIG_IGN);  // the write fails instead of killing us
        setrlimit(RLIMIT_FSIZE, &none);
    }
    // Undone in the opposite order: the limit is lifted before the signal gets its old handler
    // back.
    ~FullDisk() {
        setrlimit(RLIMIT_FSIZE, &saved_);
        signal(SIGXFSZ, previous_handler_);
    }
    // A copy would restore the limit and the handler a second time, possibly while another object
    // still needs them changed.
    FullDisk(const FullDisk&) = delete;
    FullDisk& operator=(const FullDisk&) = delete;

  private:
    rlimit saved_{};
    sighandler_t previous_handler_ = SIG_DFL;
};

TEST_F(PreferencesTest, FailedWritesKeepValuesAndLogAFewLines) {
    auto prefs = Preferences::Open(File());
    prefs->SetInt("before", 1);
    constexpr int kFailing = 20;
    {
        FullDisk full;
        for (int i = 0; i < kFailing; ++i) {
            prefs->SetInt("during-" + std::to_string(i), i);
        }
    }
    const std::vector<std::string> lines = log::TakeRecent();
    // Memory takes the new value even when the write fails, so the running game goes on with it.
    for (int i = 0; i < kFailing; ++i) {
        EXPECT_EQ(prefs->GetInt("during-" + std::to_string(i), -1), i);
    }

    ASSERT_GE(lines.size(), 2u);
    // Twenty failures may leave at most six lines, so a full disk cannot flood the log.
    EXPECT_LE(lines.size(), 6u) << Joined(lines);
    for (size_t i = 0; i + 1 < lines.size(); ++i) {
        EXPECT_TRUE(lines[i].starts_with("error: ")) << lines[i];
        EXPECT_NE(lines[i].find("\"during-" + std::to_string(i) + "\""), std::string::npos)
            << lines[i];
        EXPECT_NE(lines[i].find("disk"), std::string::npos) << "SQLite's reason: " << lines[i];
    }
    EXPECT_NE(lines.back().find("not logged"), std::string::npos) << lines.back();

    // Once there is room again, writing goes on without a restart.
    prefs->SetInt("after", 2);
    EXPECT_EQ(Joined(log::TakeRecent()), "");
    prefs.reset();
    auto reopened = Preferences::Open(File());
    EXPECT_EQ(reopened->GetInt("before"), 1);
    EXPECT_EQ(reopened->GetInt("after"), 2);
    // Failed sets are not written later, once there is room: they lasted only as long as the store
    // that held them.
    EXPECT_FALSE(reopened->HasKey("during-0"));
}

// In a child process: a mount namespace of its own (and a user namespace, for a user who is not
// root) in which a small memory file system sits on `at`. False where the system allows neither.
bool MountSmallDisk(const fs::path& at, const char* size) {
    if (geteuid() != 0) {
        // Both ids are read before unshare, because inside the new user namespace they show as
        // unmapped until the maps are written.
        const uid_t uid = getuid();
        const gid_t gid = getgid();
        if (unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0) {
            return false;
        }
        // Linux lets a process without privileges write gid_map only after setgroups has been
        // denied, so this line has to come before the gid_map one.
        WriteBytes("/proc/self/setgroups", "deny");
        // Maps id 0 inside to the caller's id outside, for a range of one: user 1000 writes "0
        // 1000 1" and may then mount as root of the namespace.
        WriteBytes("/proc/self/uid_map", "0 " + std::to_string(uid) + " 1");
        WriteBytes("/proc/self/gid_map", "0 " + std::to_string(gid) + " 1");
    } else if (unshare(CLONE_NEWNS) != 0) {
        return false;
    }
    // Mounts are made private first, for the whole tree, so that the small file system stays
    // inside this namespace and does not appear in the rest of the system.
    return mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0 &&
           mount("tmpfs", at.c_str(), "tmpfs", 0, (std::string("size=") + size).c_str()) == 0;
}

TEST_F(PreferencesTest, AFullDiskIsReportedAsAFullDisk) {
    const fs::path disk = dir_ / "disk";
    fs::create_directories(disk);
    int answer[2];
    ASSERT_EQ(pipe(answer), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        close(answer[0]);
        if (!MountSmallDisk(disk, "512k")) {
            // Status 3 is kept for a system that does not allow the mount, which the parent turns
            // into a skipped test instead of a failure.
            _exit(3);
        }
        auto prefs = Preferences::Open(disk / "prefs.sqlite");
        prefs->SetInt("before", 1);
        {
            // Whatever room is left goes to another file, as another program's would.
            std::ofstream filler(disk / "filler", std::ios::binary);
            const std::string block(4096, 'x');
            // Writes whole blocks until one fails, which is the sign that the disk has no room for
            // another.
            while (filler.write(block.data(), block.size())) {
            }
        }
        log::TakeRecent();
        // 200 texts of 2,000 bytes need about 400,000 bytes, far more than the filler leaves, so
        // some of these sets must fail.
        for (int i = 0; i < 200; ++i) {
            prefs->SetString("entry-" + std::to_string(i), std::string(2000, 'y'));
        }
        const std::string logged = Joined(log::TakeRecent());
        _exit(write(answer[1], logged.data(), logged.size()) == static_cast<ssize_t>(logged.size())
                  ? 0
                  : 1);
    }
    close(answer[1]);
    std::string logged;
    char buffer[512];
    // Reads to the end of the pipe before waiting for the child; the other way round, a log larger
    // than the pipe would leave both waiting for each other.
    for (ssize_t n; (n = read(answer[0], buffer, sizeof buffer)) > 0;) {
        logged.append(buffer, static_cast<size_t>(n));
    }
    close(answer[0]);
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status));
    if (WEXITSTATUS(status) == 3) {
        GTEST_SKIP() << "no small file system can be mounted here";
    }
    ASSERT_EQ(WEXITSTATUS(status), 0);
    ASSERT_NE(logged, "") << "no write failed on a full disk";
    EXPECT_NE(logged.find("the disk is full"), std::string::npos) << logged;
    // Running out of room must be told apart from a faulty disk, so the general input/output
    // message may not appear.
    EXPECT_EQ(logged.find("disk I/O error"), std::string::npos) << logged;
}

TEST_F(PreferencesTest, TwoRunningCopiesShareTheFile) {
    constexpr int kEach = 300;
    // Two pipes fix the order: the child opens its store and says so on opened, then waits on go
    // until the parent has opened its own. Both stores are thus open before either one writes.
    int opened[2];
    int go[2];
    ASSERT_EQ(pipe(opened), 0);
    ASSERT_EQ(pipe(go), 0);
    // The other copy is a process of its own: forking with a connection open is not allowed.
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        auto other = Preferences::Open(File());
        char byte = 0;
        bool ok = write(opened[1], &byte, 1) == 1 && read(go[0], &byte, 1) == 1;
        for (int i = 0; i < kEach; ++i) {
            other->SetInt("other-" + std::to_string(i), i);
        }
        // mine-0 is written only after this store was opened, so seeing it here would mean that
        // the store had read the file again.
        ok = ok && log::TakeRecent().empty() && !other->HasKey("mine-0");
        other.reset();
        _exit(ok ? 0 : 1);
    }

    char byte = 0;
    ASSERT_EQ(read(opened[0], &byte, 1), 1);
    auto mine = Preferences::Open(File());
    ASSERT_EQ(write(go[1], &byte, 1), 1);
    for (int i = 0; i < kEach; ++i) {
        mine->SetInt("mine-" + std::to_string(i), i);
    }
    int status = 0;
    waitpid(child, &status, 0);
    for (int fd : {opened[0], opened[1], go[0], go[1]}) {
        close(fd);
    }
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0)
        << "the other copy logged a failure or saw this copy's writes";
    EXPECT_EQ(Joined(log::TakeRecent()), "");
    EXPECT_FALSE(mine->HasKey("other-0")) << "a copy reads the file only when it opens";

    mine.reset();
    auto reopened = Preferences::Open(File());
    int missing = 0;
    for (int i = 0; i < kEach; ++i) {
        // A comparison adds 1 when it fails, so a lost or wrong value from either copy raises the
        // count. The fallback -1 cannot match, as i starts at 0.
        missing += reopened->GetInt("mine-" + std::to_string(i), -1) != i;
        missing += reopened->GetInt("other-" + std::to_string(i), -1) != i;
    }
    EXPECT_EQ(missing, 0);
}

// Two copies started at once on a new data folder both turn the file's journal on; where SQLite
// will not wait for the other (each holds what the other needs) it answers "locked" to one of
// them, which must not be left keeping its settings in memory only.
TEST_F(PreferencesTest, TwoCopiesOpeningANewFileAtOnceBothSave) {
    constexpr int kRounds = 40;  // one round in a few ran into the lock before the mend
    int failed = 0;
    for (int round = 0; round < kRounds; ++round) {
        // Each round has a folder of its own, so both copies meet a file that does not exist yet.
        const fs::path file = dir_ / std::to_string(round) / "prefs.sqlite";
        int go[2];
        ASSERT_EQ(pipe(go), 0);
        pid_t copies[2];
        for (int c = 0; c < 2; ++c) {
            copies[c] = fork();
            ASSERT_GE(copies[c], 0);
            if (copies[c] == 0) {
                // The child inherits the write end as well. If it kept it open, the pipe would not
                // end and its own read below would wait for ever.
                close(go[1]);
                char byte = 0;
                const bool released = read(go[0], &byte, 1) == 0;  // both start when it closes
                auto prefs = Preferences::Open(file);
                prefs->SetInt("copy-" + std::to_string(c), round);
                // Saves() and FailedWrites() are asked as well as the log, because a store that
                // has fallen back to memory still answers its own reads correctly.
                const bool saved = released && prefs->Saves() && prefs->FailedWrites() == 0;
                prefs.reset();
                _exit(saved && log::TakeRecent().empty() ? 0 : 1);
            }
        }
        close(go[0]);
        // This closes the last write end once the children have closed theirs, so both reads
        // return 0 at nearly the same moment and the two opens can collide.
        close(go[1]);
        for (const pid_t copy : copies) {
            int status = 0;
            waitpid(copy, &status, 0);
            failed += !(WIFEXITED(status) && WEXITSTATUS(status) == 0);
        }
        // Both keys must be in the file, so one copy's creation of it may not wipe out what the
        // other has saved.
        auto reopened = Preferences::Open(file);
        EXPECT_EQ(reopened->GetInt("copy-0", -1), round);
        EXPECT_EQ(reopened->GetInt("copy-1", -1), round);
    }
    EXPECT_EQ(failed, 0) << "copies of " << kRounds << " rounds logged a failure or kept to memory";
    EXPECT_EQ(Joined(log::TakeRecent()), "");
}

// Sets or unsets an environment variable and puts back what was there.
class ScopedEnv {
  public:
    ScopedEnv(const char* name, const char* value) : name_(name) {
        if (const char* old = std::getenv(name)) {
            // The text is copied, because the pointer from getenv may stop being valid once the
            // variable is changed.
            saved_ = old;
        }
        Put(value);
    }
    // If the variable was unset before, the null pointer makes Put unset it again; setting it to
    // an empty text would be a different state.
    ~ScopedEnv() { Put(saved_ ? saved_->c_str() : nullptr); }
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

  private:
    void Put(const char* value) {
        if (value != nullptr) {
            setenv(name_, value, 1);
        } else {
            unsetenv(name_);
        }
    }
    // Only the pointer is kept, so the name has to outlive this object; the callers here pass
    // literals.
    const char* name_;
    std::optional<std::string> saved_;
};

TEST(DefaultDataDirectoryTest, FollowsXdgDataHomeElseHome) {
    struct Case {
        const char* xdg_data_home;
        const char* expected;
    };
    const Case cases[] = {
        {"/data/player", "/data/player/halvorn"},
        {nullptr, "/home/player/.local/share/halvorn"},
        {"", "/home/player/.local/share/halvorn"},
        {"relative/data", "/home/player/.local/share/halvorn"},  // must be absolute to count
    };
    // HOME stays fixed for all cases, so that the expected fallback path does not depend on who
    // runs the test.
    ScopedEnv home("HOME", "/home/player");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.xdg_data_home != nullptr ? c.xdg_data_home : "(unset)");
        // Created anew for each case and undone at the end of the turn; a null value unsets the
        // variable, which is a case apart from the empty one.
        ScopedEnv xdg("XDG_DATA_HOME", c.xdg_data_home);
        EXPECT_EQ(DefaultDataDirectory(), fs::path(c.expected));
    }
}

}  // namespace
}  // namespace platform
