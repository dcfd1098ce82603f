// Crash trials: real game processes write to the store through the console and are killed at
// random moments. Every set the console acknowledged reads back and the file passes SQLite's
// integrity check; the same with two copies writing to one data folder at once.
//
// HALVORN_CRASH_TRIALS and HALVORN_CRASH_PAIR_TRIALS set the number of trials of each kind (a few
// by default; the long checks of .ci/run run a hundred of each). A trial whose games stop
// answering fails after a minute instead of hanging the run. One summary line on standard output
// tells what was tried.

#include <gtest/gtest.h>
#include <signal.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <mutex>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "app/console_session.h"
#include "platform/core/log.h"
#include "platform/core/preferences.h"
#include "support/integrity_check.h"
#include "support/temp_folder.h"

namespace {

namespace fs = std::filesystem;
using consoletest::ConsoleSession;
using testsupport::IntegrityCheck;

// Far longer than a trial takes under the sanitizers on a busy machine.
constexpr auto kTrialPatience = std::chrono::seconds(60);

int CountFromEnvironment(const char* name, int fallback) {
    const char* text = std::getenv(name);
    return text != nullptr && std::atoi(text) > 0 ? std::atoi(text) : fallback;
}

// The i-th set of a copy: an int, a text or a float, under a key of its own.
std::string SetCommand(const std::string& prefix, int i) {
    const std::string key = prefix + std::to_string(i);
    switch (i % 3) {
        case 0:
            return "set-pref " + key + " int " + std::to_string(i);
        case 1:
            return "set-pref " + key + " text v" + std::to_string(i);
        default:
            return "set-pref " + key + " float " + std::to_string(i) + ".5";
    }
}

bool ReadsBack(const platform::Preferences& prefs, const std::string& prefix, int i) {
    const std::string key = prefix + std::to_string(i);
    switch (i % 3) {
        case 0:
            return prefs.GetInt(key, -1) == i;
        case 1:
            return prefs.GetString(key) == "v" + std::to_string(i);
        default:
            return prefs.GetFloat(key, -1) == static_cast<float>(i) + 0.5f;
    }
}

struct Copy {
    std::unique_ptr<ConsoleSession> game;
    std::string prefix;
    int sent = 0;
    int replies = 0;                // replies come in the order of the commands
    std::vector<int> acknowledged;  // the commands answered "ok"; a refused set is not among them
    int refused = 0;                // answered with an error (the store could not write)
    int killAfterBatch = 0;
    bool killed = false;

    void Answered(const std::string& reply) {
        if (reply == "ok") {
            acknowledged.push_back(replies);
        } else if (!reply.empty()) {
            ++refused;
        }
        ++replies;
    }
};

struct Outcome {
    int acknowledged = 0;
    int refused = 0;
    int lost = 0;
    std::string hung;  // which copy stopped answering, when one did
    std::string integrity;
    bool setAside = false;  // the store was found damaged and moved aside
};

// Copies of the game write in batches; each is killed a random pause after a random batch, while
// it works through that batch.
Outcome RunTrial(uint64_t seed, int copies) {
    constexpr int kBatch = 24;
    const auto giveUp = ConsoleSession::Clock::now() + kTrialPatience;
    std::mt19937_64 random(seed);
    const testsupport::TempFolder folder("crash-trial");
    const fs::path& data = folder.path();
    std::vector<Copy> running(static_cast<size_t>(copies));
    for (int c = 0; c < copies; ++c) {
        Copy& copy = running[static_cast<size_t>(c)];
        copy.game = std::make_unique<ConsoleSession>(
            std::vector<std::string>{HALVORN_EXECUTABLE, "--headless", "--scene", "gate",
                                     "--data-dir", data.string(), "--console"});
        copy.game->GiveUpAt(giveUp);
        copy.prefix = std::string(1, static_cast<char>('a' + c)) + "-";
        copy.killAfterBatch = std::uniform_int_distribution<int>(1, 40)(random);
    }
    Outcome outcome;
    auto hung = [&](const Copy& copy) {
        outcome.hung = "copy " + copy.prefix.substr(0, 1) + " gave no reply within " +
                       std::to_string(kTrialPatience.count()) + " s after " +
                       std::to_string(copy.replies) + " replies" +
                       (copy.killed ? ", killed: its output never ended" : "");
    };
    for (int batch = 0;
         outcome.hung.empty() &&
         std::any_of(running.begin(), running.end(), [](const Copy& c) { return !c.killed; });
         ++batch) {
        for (Copy& copy : running) {
            if (copy.killed) {
                continue;
            }
            std::string commands;
            for (int i = 0; i < kBatch; ++i) {
                commands += (i ? "\n" : "") + SetCommand(copy.prefix, copy.sent++);
            }
            copy.game->Send(commands);
        }
        for (Copy& copy : running) {
            if (copy.killed) {
                continue;
            }
            if (batch == copy.killAfterBatch) {
                std::this_thread::sleep_for(
                    std::chrono::microseconds(std::uniform_int_distribution<int>(0, 3000)(random)));
                copy.game->Kill();
                copy.killed = true;
                copy.game->Wait();
                // What the game acknowledged before it died is still in the pipe.
                for (std::string reply = copy.game->Reply(); !reply.empty();
                     reply = copy.game->Reply()) {
                    copy.Answered(reply);
                }
            } else {
                for (int i = 0; i < kBatch && !copy.game->timedOut(); ++i) {
                    copy.Answered(copy.game->Reply());
                }
            }
            if (copy.game->timedOut()) {
                hung(copy);
                break;
            }
        }
    }
    // A copy that hung is killed here, before the file is looked at.
    for (Copy& copy : running) {
        if (!copy.killed) {
            copy.game->Kill();
            copy.killed = true;
            copy.game->Wait();
        }
    }
    const fs::path file = data / "prefs.sqlite";
    outcome.integrity = IntegrityCheck(file);
    auto prefs = platform::Preferences::Open(file);
    for (const Copy& copy : running) {
        outcome.acknowledged += static_cast<int>(copy.acknowledged.size());
        outcome.refused += copy.refused;
        for (const int i : copy.acknowledged) {
            outcome.lost += !ReadsBack(*prefs, copy.prefix, i);
        }
    }
    prefs.reset();
    for (const auto& entry : fs::directory_iterator(data)) {
        outcome.setAside =
            outcome.setAside || entry.path().string().find(".damaged-") != std::string::npos;
    }
    running.clear();
    return outcome;
}

}  // namespace

TEST(CrashTrials, KilledGamesLoseNoAcknowledgedSetAndLeaveASoundFile) {
    const int trials = CountFromEnvironment("HALVORN_CRASH_TRIALS", 3);
    const int pairTrials = CountFromEnvironment("HALVORN_CRASH_PAIR_TRIALS", 3);
    const uint64_t firstSeed = std::random_device{}();
    const auto previous = signal(SIGPIPE, SIG_IGN);  // a killed game's pipe takes no more commands
    platform::log::SetEchoToStderr(false);

    std::mutex mutex;
    int acknowledged = 0, refused = 0, lost = 0, hung = 0, faults = 0;
    std::atomic<int> next{0};
    auto work = [&] {
        for (int t = next++; t < trials + pairTrials; t = next++) {
            const int copies = t < trials ? 1 : 2;
            const uint64_t seed = firstSeed + static_cast<uint64_t>(t);
            const Outcome outcome = RunTrial(seed, copies);
            std::lock_guard lock(mutex);
            acknowledged += outcome.acknowledged;
            refused += outcome.refused;
            lost += outcome.lost;
            hung += !outcome.hung.empty();
            const bool fault = !outcome.hung.empty() || outcome.integrity != "ok" ||
                               outcome.setAside || outcome.lost > 0 || outcome.acknowledged == 0;
            faults += fault;
            EXPECT_FALSE(fault) << "trial with seed " << seed << ", " << copies
                                << " cop(ies): " << outcome.acknowledged << " acknowledged, "
                                << outcome.lost << " lost, integrity " << outcome.integrity
                                << (outcome.setAside ? ", store set aside as damaged" : "")
                                << (outcome.hung.empty() ? ""
                                                         : "; the trial hung: " + outcome.hung);
        }
    };
    // The few trials of the test run take two cores, leaving the rest to the other tests.
    const unsigned workers =
        trials + pairTrials > 20 ? std::max(1u, std::thread::hardware_concurrency() / 2) : 2u;
    std::vector<std::thread> threads;
    for (unsigned w = 0; w < workers; ++w) {
        threads.emplace_back(work);
    }
    for (std::thread& thread : threads) {
        thread.join();
    }
    signal(SIGPIPE, previous);
    platform::log::SetEchoToStderr(true);
    std::printf(
        "crash trials: %d with one copy, %d with two; %d acknowledged sets, %d refused, %d lost, "
        "%d hung, %d findings\n",
        trials, pairTrials, acknowledged, refused, lost, hung, faults);
}
