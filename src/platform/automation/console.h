#pragma once

// The automation console: testers, level designers and end-to-end tests drive a running game with
// one-line commands and read one-line replies. docs/automation.md lists every command.

#include <functional>
#include <iosfwd>
#include <optional>
#include <span>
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
    // Runs the game's own loop for this long in real time (frames as they are due).
    std::function<void(double seconds)> live;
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
    using Words = std::vector<std::string>;

    // One command: its name, the arguments its usage names, how many it takes and what runs it.
    // docs/automation.md has one row per command, written as its usage.
    struct Command {
        std::string_view name;
        std::string_view arguments;  // "PATH COMPONENT FIELD"; empty for none
        size_t minArguments = 0;
        size_t maxArguments = 0;  // kAnyNumber for a list
        Reply (Console::*run)(const Words& words) = nullptr;

        std::string Usage() const;
    };
    static constexpr size_t kAnyNumber = static_cast<size_t>(-1);
    // Every command, in the order the documentation lists them.
    static std::span<const Command> Commands();

    Console(Runtime& runtime, ConsoleHooks hooks, double frameSeconds = 1.0 / 60.0);

    // Once the game has asked to quit, every command but "quit" answers that it has.
    Reply Execute(std::string_view line);

    // Runs a script: prints each reply, stops at the first failed expectation (exit status 1) or
    // unrunnable line (2), each with a message naming the line number; 0 when all succeeded or
    // the game quit.
    int RunScript(std::istream& in, std::ostream& out);
    // Answers every line with exactly one line until "quit" or the end of input.
    void RunInteractive(std::istream& in, std::ostream& out);

    // Splits a command line into words; a double-quoted word may hold spaces and \" for a quote.
    // nullopt when a quote is left open.
    static std::optional<Words> Split(std::string_view line);

  private:
    // The handlers of the commands; words[0] is the command's name, its arguments are counted.
    Reply Frames(const Words& w);
    Reply Wait(const Words& w);
    Reply TapObject(const Words& w);
    Reply Where(const Words& w);
    Reply TapAt(const Words& w);
    Reply Drag(const Words& w);
    Reply Key(const Words& w);
    Reply Text(const Words& w);
    Reply Visible(const Words& w);
    Reply Exists(const Words& w);
    Reply Get(const Words& w);
    Reply Call(const Words& w);
    Reply Send(const Words& w);
    Reply FindTag(const Words& w);
    Reply Children(const Words& w);
    Reply Pref(const Words& w);
    Reply SetPref(const Words& w);
    Reply ClearPrefs(const Words& w);
    Reply Log(const Words& w);
    Reply Played(const Words& w);
    Reply Screenshot(const Words& w);
    Reply Scene(const Words& w);
    Reply ExpectText(const Words& w);
    Reply ExpectShown(const Words& w);
    Reply ExpectPref(const Words& w);
    Reply ExpectLog(const Words& w);
    Reply Quit(const Words& w);
    Reply Idle(const Words& w);

    Reply Step(int frames);
    Reply Tap(Vec2 at);
    Object* Resolve(const std::string& path, Reply& reply);
    // The component of that class on the object at the path; null with the reply set otherwise.
    Component* ResolveComponent(const std::string& path, const std::string& className,
                                Reply& reply);
    std::optional<std::string> ShownText(const std::string& path, Reply& reply);
    // A number, true/false, @PATH for an object, or a text.
    std::optional<Value> Argument(const std::string& word, Reply& reply);
    // The same, read as the given parameter type ("text", "int" ...) where the word allows it.
    std::optional<Value> ArgumentAs(const std::string& type, const std::string& word, Reply& reply);

    Runtime& runtime_;
    ConsoleHooks hooks_;
    double frameSeconds_;
    std::vector<std::string> logSinceLook_;  // log lines since the last "log" or "expect-log"
};

}  // namespace platform
