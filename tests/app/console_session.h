#pragma once

// The game run as a test runs it: once with its arguments, collecting everything it prints, or
// with --console, driven the way a tester's program drives it: one command out, one reply line
// back, for as long as the test needs.

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

extern char** environ;

namespace consoletest {

struct Outcome {
    int status = -1;     // the exit status; -1 when the game did not exit normally
    std::string output;  // standard output and standard error together
};

// Runs the game with these arguments (paths and words without shell metacharacters) until it
// exits.
inline Outcome RunGame(const std::string& arguments) {
    const std::string command = std::string(HALVORN_EXECUTABLE) + " " + arguments + " 2>&1";
    Outcome run;
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) {
        return run;
    }
    std::array<char, 4096> buffer;
    while (size_t n = std::fread(buffer.data(), 1, buffer.size(), pipe)) {
        run.output.append(buffer.data(), n);
    }
    const int status = pclose(pipe);
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

class ConsoleSession {
  public:
    using Clock = std::chrono::steady_clock;

    explicit ConsoleSession(const std::vector<std::string>& arguments) {
        // Close-on-exec, so that a game started meanwhile, by this thread or another, holds no end
        // of this game's pipes: one that held the write end of its output would keep a killed
        // game's replies from ever ending.
        int toChild[2];
        int fromChild[2];
        if (pipe2(toChild, O_CLOEXEC) != 0) {
            throw std::runtime_error("no pipes for the console");
        }
        if (pipe2(fromChild, O_CLOEXEC) != 0) {
            close(toChild[0]);
            close(toChild[1]);
            throw std::runtime_error("no pipes for the console");
        }
        // The copies made for the game's input and output lose the flag.
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, toChild[0], STDIN_FILENO);
        posix_spawn_file_actions_adddup2(&actions, fromChild[1], STDOUT_FILENO);
        std::vector<char*> argv;
        for (const std::string& argument : arguments) {
            argv.push_back(const_cast<char*>(argument.c_str()));
        }
        argv.push_back(nullptr);
        const int spawned = posix_spawn(&pid_, argv[0], &actions, nullptr, argv.data(), environ);
        posix_spawn_file_actions_destroy(&actions);
        close(toChild[0]);
        close(fromChild[1]);
        if (spawned != 0) {
            close(toChild[1]);
            close(fromChild[0]);
            throw std::runtime_error("the game did not start: " + arguments[0]);
        }
        in_ = fdopen(toChild[1], "w");
        out_ = fromChild[0];
    }

    ~ConsoleSession() {
        // A game that stopped answering may never read its input again.
        if (timedOut_ && !killed_) {
            Kill();
        }
        if (in_ != nullptr) {
            if (!killed_) {
                std::fputs("quit\n", in_);
            }
            std::fclose(in_);
        }
        if (out_ >= 0) {
            close(out_);
        }
        if (!waited_) {
            Wait();
        }
    }

    ConsoleSession(const ConsoleSession&) = delete;
    ConsoleSession& operator=(const ConsoleSession&) = delete;

    // The reply to one command, without its line end; empty when the game has gone.
    std::string Ask(const std::string& command) {
        Send(command);
        return Reply();
    }

    // Sends commands without waiting, for a test that reads the replies later, in order.
    void Send(const std::string& commands) {
        std::fputs((commands + "\n").c_str(), in_);
        std::fflush(in_);
    }
    // The next reply line; empty when the game has gone and nothing is left to read, or when the
    // time given by GiveUpAt has passed first (timedOut() then tells).
    std::string Reply() {
        for (;;) {
            if (const size_t end = pending_.find('\n'); end != std::string::npos) {
                std::string line = pending_.substr(0, end);
                pending_.erase(0, end + 1);
                return line;
            }
            if (ended_) {
                // What the game wrote last, even without its line end.
                return std::exchange(pending_, {});
            }
            if (!WaitForOutput()) {
                timedOut_ = true;
                return {};
            }
            char buffer[4096];
            const ssize_t n = read(out_, buffer, sizeof buffer);
            if (n > 0) {
                pending_.append(buffer, static_cast<size_t>(n));
            } else if (n == 0 || errno != EINTR) {
                ended_ = true;
            }
        }
    }

    // Replies not come by then are given up: a test that must not hang sets a time (none by
    // default). A game given up on is killed when the session ends.
    void GiveUpAt(Clock::time_point deadline) { deadline_ = deadline; }
    bool timedOut() const { return timedOut_; }

    // Ends the game at once, as a crash or the system would (the replies it wrote stay readable).
    // A test that kills its game ignores SIGPIPE: commands it still sends go nowhere.
    void Kill() {
        kill(pid_, SIGKILL);
        killed_ = true;
    }
    // The game's exit status once it has ended (-1 when it ended by a signal).
    int Wait() {
        int status = 0;
        waitpid(pid_, &status, 0);
        waited_ = true;
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    pid_t pid() const { return pid_; }

  private:
    // False when the time to give up comes before the game writes anything.
    bool WaitForOutput() const {
        for (;;) {
            int wait = -1;
            if (deadline_) {
                const auto left =
                    std::chrono::ceil<std::chrono::milliseconds>(*deadline_ - Clock::now());
                wait = static_cast<int>(std::max<std::chrono::milliseconds::rep>(0, left.count()));
            }
            pollfd ready{out_, POLLIN, 0};
            const int polled = poll(&ready, 1, wait);
            if (polled > 0) {
                return true;
            }
            if (polled == 0) {
                return false;
            }
            if (errno != EINTR) {
                return true;  // the read tells what went wrong
            }
        }
    }

    bool killed_ = false;
    bool waited_ = false;
    bool ended_ = false;
    bool timedOut_ = false;
    pid_t pid_ = -1;
    FILE* in_ = nullptr;
    int out_ = -1;
    std::string pending_;  // read from the game, not yet taken as a reply
    std::optional<Clock::time_point> deadline_;
};

// The list of a reply ("ok a<TAB>b" gives a and b); empty for an error or a bare "ok".
inline std::vector<std::string> ListOf(const std::string& reply) {
    std::vector<std::string> items;
    if (reply.rfind("ok ", 0) != 0) {
        return items;
    }
    std::istringstream in(reply.substr(3));
    for (std::string item; std::getline(in, item, '\t');) {
        items.push_back(item);
    }
    return items;
}

}  // namespace consoletest
