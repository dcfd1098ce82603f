#pragma once

// The game run as a test runs it: once with its arguments, collecting everything it prints, or
// with --console, driven the way a tester's program drives it: one command out, one reply line
// back, for as long as the test needs.

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <sstream>
#include <stdexcept>
#include <string>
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
    explicit ConsoleSession(const std::vector<std::string>& arguments) {
        int toChild[2];
        int fromChild[2];
        if (pipe(toChild) != 0 || pipe(fromChild) != 0) {
            throw std::runtime_error("no pipes for the console");
        }
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, toChild[0], STDIN_FILENO);
        posix_spawn_file_actions_adddup2(&actions, fromChild[1], STDOUT_FILENO);
        for (int fd : {toChild[0], toChild[1], fromChild[0], fromChild[1]}) {
            posix_spawn_file_actions_addclose(&actions, fd);
        }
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
        out_ = fdopen(fromChild[0], "r");
    }

    ~ConsoleSession() {
        if (in_ != nullptr) {
            if (!killed_) {
                std::fputs("quit\n", in_);
            }
            std::fclose(in_);
        }
        if (out_ != nullptr) {
            std::fclose(out_);
        }
        if (!waited_) {
            int status = 0;
            waitpid(pid_, &status, 0);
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
    // The next reply line; empty when the game has gone and nothing is left to read.
    std::string Reply() {
        std::string line;
        for (int c = std::fgetc(out_); c != EOF && c != '\n'; c = std::fgetc(out_)) {
            line.push_back(static_cast<char>(c));
        }
        return line;
    }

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

  private:
    bool killed_ = false;
    bool waited_ = false;
    pid_t pid_ = -1;
    FILE* in_ = nullptr;
    FILE* out_ = nullptr;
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
