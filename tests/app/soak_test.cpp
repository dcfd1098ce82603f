// A soak: the game of the sanitizer build played through its console for a long while, random taps
// and valid play in the memory game, random keys and swipes in the merge game, with invariants
// checked from outside: counters never negative and never falling, every tile a valid value step,
// the store agreeing with what the games report, the game still answering (a sanitizer report
// ends it).
//
// HALVORN_SOAK_MEMORY_GAMES and HALVORN_SOAK_MERGE_MOVES set how much is played (a little by
// default; the long checks of .ci/run play 1,000 games and 10,000 moves). The work is shared by
// several game processes at once. One summary line on standard output tells what was played.

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "app/console_session.h"
#include "support/temp_folder.h"

namespace {

namespace fs = std::filesystem;
using consoletest::ConsoleSession;
using consoletest::ListOf;

int CountFromEnvironment(const char* name, int fallback) {
    const char* text = std::getenv(name);
    return text != nullptr && std::atoi(text) > 0 ? std::atoi(text) : fallback;
}

// One game process on a data folder of its own, and what its store held when last looked at.
class Player {
  public:
    Player(const std::string& scene, uint64_t seed) : data_("soak"), random_(seed) {
        game_ = std::make_unique<ConsoleSession>(std::vector<std::string>{
            HALVORN_EXECUTABLE, "--headless", "--scene", scene, "--seed",
            std::to_string(seed % 100000), "--data-dir", data_.path().string(), "--console"});
    }
    ~Player() { game_.reset(); }

    // Every fault seen, one per line; the soak fails when there is any.
    std::string faults;

    std::string Ask(const std::string& command) {
        const std::string reply = game_->Ask(command);
        if (reply.empty() && !gone_) {
            gone_ = true;
            Fault("the game stopped answering at \"" + command + "\" (a sanitizer report?)");
        }
        return reply;
    }
    std::string Value(const std::string& command) {
        const std::string reply = Ask(command);
        return reply.rfind("ok ", 0) == 0 ? reply.substr(3) : "";
    }
    bool Visible(const std::string& path) { return Value("visible \"" + path + "\"") == "true"; }
    // Taps a button of a screen until the screen has gone (a passing notice may take a tap).
    void Leave(const std::string& screen, const std::string& button) {
        for (int attempt = 0; attempt < 4 && Visible(screen) && !gone_; ++attempt) {
            Ask("tap \"" + button + "\"");
            Ask("wait 1");
        }
        if (Visible(screen)) {
            Fault("the button " + button + " does not leave its screen");
        }
    }
    bool gone() const { return gone_; }
    std::mt19937_64& random() { return random_; }
    size_t Pick(size_t count) {
        return std::uniform_int_distribution<size_t>(0, count - 1)(random_);
    }

    // A counter of the store: never absent once written, never negative, never lower than it was.
    void CheckCounter(const std::string& key) {
        const std::string stored = Value("pref " + key);
        if (stored == "absent") {
            if (counters_.contains(key)) {
                Fault(key + " was " + std::to_string(counters_[key]) + " and is now absent");
            }
            return;
        }
        if (stored.rfind("int ", 0) != 0) {
            Fault(key + " is stored as \"" + stored + "\", not as an integer");
            return;
        }
        const int value = std::atoi(stored.c_str() + 4);
        if (value < 0) {
            Fault(key + " is negative: " + std::to_string(value));
        }
        if (counters_.contains(key) && value < counters_[key]) {
            Fault(key + " fell from " + std::to_string(counters_[key]) + " to " +
                  std::to_string(value));
        }
        counters_[key] = value;
    }
    int Counter(const std::string& key) const {
        const auto it = counters_.find(key);
        return it == counters_.end() ? 0 : it->second;
    }

    void Fault(const std::string& what) { faults += what + "\n"; }

  private:
    testsupport::TempFolder data_;
    std::unique_ptr<ConsoleSession> game_;
    std::mt19937_64 random_;
    std::map<std::string, int> counters_;
    bool gone_ = false;
};

// --- The memory game --------------------------------------------------------------------------

constexpr const char* kModes[] = {"Easy", "Normal", "Hard"};
constexpr const char* kModeWords[] = {"easy", "normal", "hard"};
const std::string kBoard = "Memory/Screens/LevelScreen/Container/Layout/Board0";

// Random taps on the cards, now and then a pair turned on purpose, then giving up (or the game
// ends on its own: flips spent, time up).
void PlayMemoryGame(Player& player) {
    const size_t mode = player.Pick(3);
    player.Ask(std::string("tap Memory/Screens/MainScreen/") + kModes[mode]);
    player.Ask("frames 3");
    for (int action = 0; action < 12 && !player.gone(); ++action) {
        if (!player.Visible("Memory/Screens/LevelScreen")) {
            break;
        }
        std::vector<std::string> cards;
        for (const std::string& row : ListOf(player.Ask("children " + kBoard))) {
            if (row == "Cards") {
                for (const std::string& card :
                     ListOf(player.Ask("children " + kBoard + "/" + row))) {
                    cards.push_back(kBoard + "/" + row + "/" + card);
                }
            }
        }
        if (cards.empty()) {
            player.Ask("wait 0.5");
            continue;
        }
        if (player.Pick(3) == 0) {
            // Valid play: two cards of one face.
            std::map<std::string, std::vector<std::string>> byFace;
            for (const std::string& card : cards) {
                const std::string face = player.Value(
                    "get \"" + player.Value("get " + card + " CardController Character") +
                    "\" Image Picture");
                byFace[face].push_back(card);
            }
            for (const auto& [face, pair] : byFace) {
                if (pair.size() == 2) {
                    player.Ask("tap " + pair[0] + "/Body");
                    player.Ask("tap " + pair[1] + "/Body");
                    break;
                }
            }
        } else {
            player.Ask("tap " + cards[player.Pick(cards.size())] + "/Body");
        }
        player.Ask(player.Pick(2) == 0 ? "wait 0.7" : "frames 4");
    }
    if (player.Visible("Memory/Screens/LevelScreen/GiveUp")) {
        player.Ask("tap Memory/Screens/LevelScreen/GiveUp");
    }
    player.Ask("wait 4");
    if (!player.Visible("Memory/Screens/EndGameScreen")) {
        player.Fault(std::string("a ") + kModeWords[mode] + " game ended without its end screen");
    }
    player.Leave("Memory/Screens/EndGameScreen", "Memory/Screens/EndGameScreen/Buttons/Menu");
    for (const char* word : kModeWords) {
        for (const char* suffix :
             {"_finishedLevels", "_fullRuns", "_matchedPairs", "_totalEarnedXP", "BestLevel"}) {
            player.CheckCounter(std::string(word) + suffix);
        }
    }
}

// --- The merge game ---------------------------------------------------------------------------

const std::string kLevel = "Merge/Screens/LevelScreen";

// Every cell's tile, if it has one, shows a value step from 0 to the grand tile's.
void CheckGrid(Player& player) {
    for (int cell = 0; cell < 16; ++cell) {
        const std::string path = kLevel + "/Board/PlayGrid/Cell" + std::to_string(cell);
        const std::string fill = player.Value("get " + path + " CellTovik fill");
        if (fill.empty()) {
            continue;
        }
        const std::string value = player.Value("get \"" + fill + "\" FillTovik value");
        const int step = value.empty() ? -1 : std::atoi(value.c_str());
        if (value.empty() || step < 0 || step > 16 || std::to_string(step) != value) {
            player.Fault("the tile of " + path + " has the value \"" + value + "\"");
        }
    }
}

// Plays moves until the budget is spent; a game that ends is checked against the store and a new
// one begins. Returns the moves made.
int PlayMergeMoves(Player& player, int budget) {
    player.Ask("wait 1");
    player.Ask("tap Merge/Screens/MainScreen/Play");
    player.Ask("frames 3");
    int made = 0, lastScore = 0, lastMoves = 0;
    while (made < budget && !player.gone()) {
        if (player.Pick(4) == 0) {
            // A diagonal swipe across the board, as a finger makes one.
            const std::string centre = player.Value("where " + kLevel + "/Board");
            const float x = std::strtof(centre.c_str(), nullptr);
            const float y = std::strtof(centre.substr(centre.find(' ') + 1).c_str(), nullptr);
            const float dx = player.Pick(2) ? 200.0f : -200.0f,
                        dy = player.Pick(2) ? 200.0f : -200.0f;
            player.Ask("drag " + std::to_string(x) + " " + std::to_string(y) + " " +
                       std::to_string(x + dx) + " " + std::to_string(y + dy) + " 6");
        } else {
            player.Ask(std::string("key ") + "wasd"[player.Pick(4)]);
        }
        player.Ask("frames 10");
        ++made;
        const int score =
            std::atoi(player.Value("get " + kLevel + " GameControllerTovik score").c_str());
        const int moves =
            std::atoi(player.Value("get " + kLevel + " GameControllerTovik moves").c_str());
        if (player.Visible("Merge/Screens/EndGameScreen")) {
            const int played = player.Counter("easy_gamesPlayed");
            player.CheckCounter("easy_gamesPlayed");
            player.CheckCounter("easy_highscore");
            player.CheckCounter("easy_totalEarnedXP");
            if ((score > 0 || moves > 0) && player.Counter("easy_gamesPlayed") != played + 1) {
                player.Fault("a finished game did not count once in easy_gamesPlayed");
            }
            if (player.Counter("easy_highscore") < score) {
                player.Fault("the high score is below a finished game's score " +
                             std::to_string(score));
            }
            player.Ask("wait 4");
            player.Leave("Merge/Screens/EndGameScreen", "Merge/Screens/EndGameScreen/Buttons/Menu");
            player.Ask("tap Merge/Screens/MainScreen/Play");
            player.Ask("frames 3");
            lastScore = lastMoves = 0;
            continue;
        }
        if (score < lastScore || moves < lastMoves) {
            player.Fault("the score or the move count fell within a game");
        }
        lastScore = score;
        lastMoves = moves;
        if (made % 25 == 0) {
            CheckGrid(player);
        }
    }
    return made;
}

}  // namespace

TEST(Soak, BothGamesPlayedAtLengthKeepTheirInvariants) {
    const int memoryGames = CountFromEnvironment("HALVORN_SOAK_MEMORY_GAMES", 2);
    const int mergeMoves = CountFromEnvironment("HALVORN_SOAK_MERGE_MOVES", 60);
    const uint64_t firstSeed = std::random_device{}();
    // The short soak of the test run takes two cores, leaving the rest to the other tests.
    const bool longSoak = memoryGames >= 100 || mergeMoves >= 1000;
    const int workers =
        static_cast<int>(longSoak ? std::max(1u, std::thread::hardware_concurrency()) : 2u);
    // Each worker plays its share of both games in processes of its own.
    std::mutex mutex;
    int gamesPlayed = 0, movesMade = 0, findings = 0;
    auto work = [&](int w) {
        const uint64_t seed = firstSeed + static_cast<uint64_t>(w);
        const int games = memoryGames / workers + (w < memoryGames % workers);
        const int moves = mergeMoves / workers + (w < mergeMoves % workers);
        int played = 0, made = 0;
        std::string faults;
        if (games > 0) {
            Player memory("memory", seed);
            memory.Ask("frames 3");
            for (; played < games && !memory.gone(); ++played) {
                PlayMemoryGame(memory);
            }
            faults += memory.faults;
        }
        if (moves > 0) {
            Player merge("merge", seed);
            made = PlayMergeMoves(merge, moves);
            faults += merge.faults;
        }
        std::lock_guard lock(mutex);
        gamesPlayed += played;
        movesMade += made;
        findings += static_cast<int>(std::count(faults.begin(), faults.end(), '\n'));
        EXPECT_EQ(faults, "") << "worker seed " << seed;
    };
    std::vector<std::thread> threads;
    for (int w = 0; w < workers; ++w) {
        threads.emplace_back(work, w);
    }
    for (std::thread& thread : threads) {
        thread.join();
    }
    EXPECT_EQ(gamesPlayed, memoryGames);
    EXPECT_EQ(movesMade, mergeMoves);
    std::printf("soak: %d memory games, %d merge moves, %d findings\n", gamesPlayed, movesMade,
                findings);
}
