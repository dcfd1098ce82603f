#pragma once

// The automation console: testers, level designers and end-to-end tests drive a running game with
// one-line commands and read one-line replies. docs/automation.md lists every command.

#include <functional>
#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/math.h"
#include "platform/core/value.h"

namespace platform {

class Object;
class Runtime;

// What the console needs from the parts of the platform that draw, take input and play sound.
// Each hook may be left empty; a command that needs a missing one replies with an error.
struct ConsoleHooks {
    // Runs one frame of the given length through the same path the game's own loop uses.
    std::function<void(double seconds)> step;
    // The centre of the object's rectangle on the screen, in pixels with y growing upward.
    std::function<std::optional<Vec2>(Object&)> centreOf;
    // Touches and keys through the same input path a player's take.
    std::function<void(Vec2)> touchBegan;
    std::function<void(Vec2)> touchMoved;
    std::function<void(Vec2)> touchEnded;
    std::function<void(std::string_view key)> keyDown;  // "w", "a", "s", "d", "escape"
    // The text shown by the object's text component, if it has one.
    std::function<std::optional<std::string>(Object&)> textOf;
    // Writes the frame drawn last as PNG; false with a reason on failure.
    std::function<bool(const std::string& file, std::string& error)> screenshot;
    // The sound clips started since the last call, as "SOURCE:CLIP".
    std::function<std::vector<std::string>()> played;
};

class Console {
  public:
    enum class Outcome { Ok, Failed, Unrunnable, Quit };
    struct Reply {
        Outcome outcome = Outcome::Ok;
        std::string text;  // "ok", "ok VALUE" or "error: MESSAGE"
    };

    Console(Runtime& runtime, ConsoleHooks hooks, double frameSeconds = 1.0 / 60.0);

    Reply Execute(std::string_view line);

    // Runs a script: prints each reply, stops at the first failed expectation (exit status 1) or
    // unrunnable line (2), each with a message naming the line number; 0 when all succeeded.
    int RunScript(std::istream& in, std::ostream& out);
    // Answers every line with exactly one line until "quit" or the end of input.
    void RunInteractive(std::istream& in, std::ostream& out);

    // Splits a command line into words; a double-quoted word may hold spaces and \" for a quote.
    // nullopt when a quote is left open.
    static std::optional<std::vector<std::string>> Split(std::string_view line);

  private:
    Reply Run(const std::vector<std::string>& words);
    Reply Frames(int count);
    Reply WaitSeconds(double seconds);
    Reply Tap(Vec2 at);
    Object* Resolve(const std::string& path, Reply& reply);
    // A number, true/false, @PATH for an object, or a text.
    std::optional<Value> Argument(const std::string& word, Reply& reply);

    Runtime& runtime_;
    ConsoleHooks hooks_;
    double frameSeconds_;
    std::vector<std::string> logSinceLook_;  // log lines since the last "log" or "expect-log"
};

}  // namespace platform
