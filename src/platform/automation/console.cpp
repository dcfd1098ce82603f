/*
 * Drives a running game from lines of text and answers each command with "ok" or "error: ...".
 * Execute splits a line into words, finds the command in a static table by the first word, checks
 * the argument count and calls its handler, which works on the runtime or through the hooks given
 * at construction. Handlers pass a Reply to the lookup helpers, which fill it in when a path or
 * argument cannot be resolved. RunScript and RunInteractive both loop around Execute: a script
 * stops at its first error and returns an exit code, while an interactive session carries on.
 */
#include "platform/automation/console.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <istream>
#include <limits>
#include <ostream>

#include "platform/core/log.h"
#include "platform/core/number_text.h"
#include "platform/core/object.h"
#include "platform/core/preferences.h"
#include "platform/core/reflection.h"
#include "platform/core/runtime.h"

namespace platform {
namespace {

using Reply = Console::Reply;
using Outcome = Console::Outcome;

// An empty value gives a bare "ok", so a command with nothing to say and one whose answer is an
// empty text read the same.
Reply Ok(std::string value = {}) {
    return {Outcome::Ok, value.empty() ? "ok" : "ok " + value};
}
// For a command that could not be carried out: wrong usage, no such object, a hook this run lacks.
// Failed is for one that ran but did not get the result wanted. RunScript returns 2 for this and 1
// for Failed, and cuts the first seven characters, "error: ", from both, so the two prefixes must
// stay the same length.
Reply Unrunnable(std::string message) {
    return {Outcome::Unrunnable, "error: " + std::move(message)};
}
Reply Failed(std::string message) {
    return {Outcome::Failed, "error: " + std::move(message)};
}

// Items are parted by tabs rather than spaces, since paths, names and log lines may hold spaces.
// An empty list gives an empty text, which Ok turns into a bare "ok".
std::string Join(const std::vector<std::string>& items) {
    std::string text;
    for (size_t i = 0; i < items.size(); ++i) {
        text += (i ? "\t" : "") + items[i];
    }
    return text;
}

std::string Quote(const std::string& text) {
    return "\"" + text + "\"";
}

// A number that a float holds: finite and within its range, since every number typed here ends
// up in a float (1e39 would be infinity).
std::optional<double> Number(const std::string& word) {
    const std::optional<double> value = ReadNumber(word);
    // Written as a negated "at most", because a comparison with NaN is false: NaN is refused here
    // along with infinity.
    if (!value || !(std::abs(*value) <= std::numeric_limits<float>::max())) {
        return std::nullopt;
    }
    return value;
}

std::optional<int> Whole(const std::string& word) {
    int value = 0;
    auto [end, ec] = std::from_chars(word.data(), word.data() + word.size(), value);
    // The whole word must be used up, so "12x" and "1.5" are refused, as is 2147483648, which
    // overflows a 32-bit int.
    if (ec != std::errc() || end != word.data() + word.size()) {
        return std::nullopt;
    }
    return value;
}

// How "pref" and "expect-pref" write a stored value.
std::string DescribePref(Preferences& prefs, const std::string& key, bool withKind) {
    // Branching on the stored kind first lets each value be read with the getter of its own type.
    // With withKind an int 5 reads "int 5", without it "5"; a missing key reads "absent" either
    // way.
    switch (prefs.KindOf(key)) {
        case Preferences::ValueKind::Int: {
            const std::string v = std::to_string(prefs.GetInt(key));
            return withKind ? "int " + v : v;
        }
        case Preferences::ValueKind::Float: {
            const std::string v = FieldTraits<float>::Format(prefs.GetFloat(key));
            return withKind ? "float " + v : v;
        }
        case Preferences::ValueKind::Text: {
            const std::string v = prefs.GetString(key);
            return withKind ? "text " + v : v;
        }
        case Preferences::ValueKind::Absent:
            break;
    }
    return "absent";
}

// Objects kept across scene changes are found too, after the scene's own.
std::vector<std::string> ChildNames(Object& parent) {
    std::vector<std::string> names;
    for (size_t i = 0; i < parent.childCount(); ++i) {
        names.push_back(parent.child(i)->name());
    }
    return names;
}

// The most frames a single wait may step, so that a clock which barely moves cannot hold the
// console forever.
constexpr int kMaxWaitFrames = 1'000'000;

}  // namespace

Console::Console(Runtime& runtime, ConsoleHooks hooks, double frameSeconds)
    : runtime_(runtime), hooks_(std::move(hooks)), frameSeconds_(frameSeconds) {
    if (!hooks_.step) {
        // The default step captures this, so hooks_ must stay with the Console it was made for; a
        // copy of it elsewhere would still step through this object.
        hooks_.step = [this](double seconds) { runtime_.Step(seconds); };
    }
}

// Cuts a line into words at spaces, tabs and carriage returns, the last so that lines ending in CR
// LF work. A quote that begins a word runs to the next unescaped quote and may hold blanks; inside
// an unquoted word a quote is an ordinary character. The line tap "Main Menu/Play" gives two
// words, tap and Main Menu/Play. Gives nothing when a quote is left open.
std::optional<std::vector<std::string>> Console::Split(std::string_view line) {
    std::vector<std::string> words;
    size_t i = 0;
    while (i < line.size()) {
        if (line[i] == ' ' || line[i] == '\t' || line[i] == '\r') {
            ++i;
            continue;
        }
        std::string word;
        if (line[i] == '"') {
            ++i;
            bool closed = false;
            while (i < line.size()) {
                // Only a backslash before a quote is an escape. Any other backslash is kept as it
                // stands, so "a\b" stays three characters.
                if (line[i] == '\\' && i + 1 < line.size() && line[i + 1] == '"') {
                    word += '"';
                    i += 2;
                } else if (line[i] == '"') {
                    closed = true;
                    ++i;
                    break;
                } else {
                    word += line[i++];
                }
            }
            if (!closed) {
                return std::nullopt;
            }
        } else {
            while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r') {
                word += line[i++];
            }
        }
        // Pushed even when empty: "" on the line is an argument of its own, which lets expect-text
        // ask for an empty text.
        words.push_back(std::move(word));
    }
    return words;
}

std::string Console::Command::Usage() const {
    return arguments.empty() ? std::string(name) : std::string(name) + " " + std::string(arguments);
}

// Each row holds the name, the arguments as usage shows them, the fewest and most arguments (the
// command word not counted) and the handler. Handlers index their words without checking the size,
// so a row's minimum must cover every word its handler reads unconditionally. Where two names
// share a handler, it tells them apart by word 0.
std::span<const Console::Command> Console::Commands() {
    // Static, because the span returned points into the table and must outlive the call.
    static const Command kCommands[] = {
        {"frames", "N", 1, 1, &Console::Frames},
        {"wait", "SECONDS", 1, 1, &Console::Wait},
        {"idle", "SECONDS", 1, 1, &Console::Idle},
        {"tap", "PATH", 1, 1, &Console::TapObject},
        {"where", "PATH", 1, 1, &Console::Where},
        {"tap-at", "X Y", 2, 2, &Console::TapAt},
        {"drag", "X1 Y1 X2 Y2 [FRAMES]", 4, 5, &Console::Drag},
        {"key", "w|a|s|d|escape|enter", 1, 1, &Console::Key},
        {"text", "PATH", 1, 1, &Console::Text},
        {"visible", "PATH", 1, 1, &Console::Visible},
        {"exists", "PATH", 1, 1, &Console::Exists},
        {"get", "PATH COMPONENT FIELD", 3, 3, &Console::Get},
        {"call", "PATH COMPONENT OPERATION [ARG ...]", 3, kAnyNumber, &Console::Call},
        {"send", "PATH MESSAGE [ARG]", 2, 3, &Console::Send},
        {"send-up", "PATH MESSAGE [ARG]", 2, 3, &Console::Send},
        {"find-tag", "TAG", 1, 1, &Console::FindTag},
        {"children", "PATH", 1, 1, &Console::Children},
        {"pref", "KEY", 1, 1, &Console::Pref},
        {"set-pref", "KEY int|float|text VALUE", 3, 3, &Console::SetPref},
        {"clear-prefs", "", 0, 0, &Console::ClearPrefs},
        {"log", "", 0, 0, &Console::Log},
        {"played", "", 0, 0, &Console::Played},
        {"screenshot", "FILE", 1, 1, &Console::Screenshot},
        {"scene", "", 0, 0, &Console::Scene},
        {"expect-text", "PATH TEXT", 2, 2, &Console::ExpectText},
        {"expect-visible", "PATH", 1, 1, &Console::ExpectShown},
        {"expect-hidden", "PATH", 1, 1, &Console::ExpectShown},
        {"expect-pref", "KEY VALUE", 2, 2, &Console::ExpectPref},
        {"expect-log", "TEXT", 1, 1, &Console::ExpectLog},
        {"quit", "", 0, kAnyNumber, &Console::Quit},
    };
    return kCommands;
}

Reply Console::Execute(std::string_view line) {
    // Lines logged since the last command are collected before anything else, so log and
    // expect-log see them, and they are kept even when this line turns out to be faulty.
    for (std::string& l : log::TakeRecent()) {
        logSinceLook_.push_back(std::move(l));
    }
    auto words = Split(line);
    if (!words) {
        return Unrunnable("a quote is not closed");
    }
    // A blank line counts as done, also after the game has quit.
    if (words->empty()) {
        return Ok();
    }
    const auto commands = Commands();
    const auto command = std::find_if(commands.begin(), commands.end(),
                                      [&](const Command& c) { return c.name == (*words)[0]; });
    if (command == commands.end()) {
        return Unrunnable("unknown command " + (*words)[0]);
    }
    // Once the game has asked to quit, quit is the one command still accepted; the handler is
    // compared rather than the name.
    if (runtime_.quitRequested() && command->run != &Console::Quit) {
        return Unrunnable("the game has quit");
    }
    const size_t arguments = words->size() - 1;
    if (arguments < command->minArguments || arguments > command->maxArguments) {
        return Unrunnable("usage: " + command->Usage());
    }
    Reply reply = (this->*command->run)(*words);
    // What the command itself logged is added after it ran, ready for the next log or expect-log.
    for (std::string& l : log::TakeRecent()) {
        logSinceLook_.push_back(std::move(l));
    }
    return reply;
}

// Finds an object by path. On failure it gives null and puts the error in reply, which the caller
// returns as it is; on success reply is left untouched.
Object* Console::Resolve(const std::string& path, Reply& reply) {
    Object* object = runtime_.FindObject(path);
    if (object == nullptr) {
        reply = Unrunnable("no object at " + Quote(path));
    }
    return object;
}

// Guesses a value's type from the word, the narrowest reading first: true and false are bools,
// "@path" is an object, "12" an int, "1.5" a float, anything else a text. Split has already
// dropped the quotes, so "12" in quotes is an int here too. Nothing is returned only when an
// "@path" finds no object, with the error in reply.
std::optional<Value> Console::Argument(const std::string& word, Reply& reply) {
    if (word == "true" || word == "false") {
        return Value(word == "true");
    }
    if (word.starts_with("@")) {
        Object* target = Resolve(word.substr(1), reply);
        return target != nullptr ? std::optional<Value>(target) : std::nullopt;
    }
    // Tried before Number, which would otherwise turn 12 into a float. A whole number too large
    // for an int falls through to Number and becomes a float.
    if (const auto whole = Whole(word)) {
        return Value(*whole);
    }
    if (const auto number = Number(word)) {
        return Value(static_cast<float>(*number));
    }
    return Value(word);  // a text: quoted on the line, or a single word
}

// Reads the word as the operation's parameter wants it, where Argument would guess otherwise: for
// a text parameter "12", "true" and "@Door" stay texts, and for a float or double parameter "3"
// becomes 3.0f instead of an int.
std::optional<Value> Console::ArgumentAs(const std::string& type, const std::string& word,
                                         Reply& reply) {
    if (type == FieldTraits<std::string>::Name()) {
        return Value(word);
    }
    if (type == FieldTraits<float>::Name() || type == FieldTraits<double>::Name()) {
        if (const auto number = Number(word)) {
            return Value(static_cast<float>(*number));
        }
    }
    // Any other type is read from the word itself; a word that does not fit reaches the
    // operation as it reads, which names the type it wanted.
    return Argument(word, reply);
}

Reply Console::Step(int frames) {
    // The quit flag is looked at before each frame, so the game is not stepped on after it asks to
    // quit. The reply is still ok, even if fewer frames ran.
    for (int i = 0; i < frames && !runtime_.quitRequested(); ++i) {
        hooks_.step(frameSeconds_);
    }
    return Ok();
}

Reply Console::Tap(Vec2 at) {
    // Both hooks are checked before either is called, so a touch is not begun that could not be
    // ended.
    if (!hooks_.touchBegan || !hooks_.touchEnded) {
        return Unrunnable("this run has no input");
    }
    hooks_.touchBegan(at);
    // The game gets a frame with the finger down and another after it lifts; without the step
    // between, press and release would arrive in the same frame.
    hooks_.step(frameSeconds_);
    hooks_.touchEnded(at);
    hooks_.step(frameSeconds_);
    return Ok();
}

std::optional<std::string> Console::ShownText(const std::string& path, Reply& reply) {
    Object* o = Resolve(path, reply);
    if (o == nullptr) {
        return std::nullopt;
    }
    // A run without the textOf hook is answered like an object that shows no text.
    auto text = hooks_.textOf ? hooks_.textOf(*o) : std::nullopt;
    if (!text) {
        reply = Unrunnable(Quote(path) + " shows no text");
    }
    return text;
}

// --- The commands -------------------------------------------------------------------------------

Reply Console::Frames(const Words& w) {
    const auto n = Whole(w[1]);
    if (!n || *n < 0) {
        return Unrunnable("frames takes a whole number, got " + w[1]);
    }
    return Step(*n);
}

// Hands the time to the live hook, which runs the host's own loop, instead of stepping fixed
// frames as wait and frames do.
Reply Console::Idle(const Words& w) {
    const auto seconds = Number(w[1]);
    if (!seconds || *seconds < 0) {
        return Unrunnable("idle takes seconds, got " + w[1]);
    }
    if (!hooks_.live) {
        return Unrunnable("this run has no loop of its own");
    }
    hooks_.live(*seconds);
    return Ok();
}

Reply Console::Wait(const Words& w) {
    const auto seconds = Number(w[1]);
    if (!seconds || *seconds < 0) {
        return Unrunnable("wait takes seconds, got " + w[1]);
    }
    // Measured on the game's clock, not in frames: at a time scale of 0.5 a wait takes about twice
    // as many frames.
    const double target = runtime_.time().time + *seconds;
    // Frame times add up with rounding, so a sum a hair below the target counts as reached;
    // without the 1e-6 such a wait would run one frame too many. A wait of 0 steps nothing and
    // succeeds even while time stands still.
    for (int i = 0; runtime_.time().time + 1e-6 < target && !runtime_.quitRequested(); ++i) {
        // The time scale is checked before every frame, since the game may pause itself in the
        // middle of a wait.
        if (i == kMaxWaitFrames || runtime_.time().timeScale == 0) {
            return Unrunnable("game time does not advance (time scale 0?)");
        }
        hooks_.step(frameSeconds_);
    }
    return Ok();
}

Reply Console::TapObject(const Words& w) {
    Reply reply;
    Object* o = Resolve(w[1], reply);
    if (o == nullptr) {
        return reply;
    }
    // A hidden object is refused here because the tap itself carries only a point on the screen,
    // not the object it was meant for.
    if (!o->activeInHierarchy()) {
        return Unrunnable(Quote(w[1]) + " is hidden");
    }
    const auto centre = hooks_.centreOf ? hooks_.centreOf(*o) : std::nullopt;
    if (!centre) {
        return Unrunnable(Quote(w[1]) + " has no rectangle");
    }
    return Tap(*centre);
}

// Gives the centre as "X Y", the form tap-at reads. Unlike tap, it answers for hidden objects too.
Reply Console::Where(const Words& w) {
    Reply reply;
    Object* o = Resolve(w[1], reply);
    if (o == nullptr) {
        return reply;
    }
    const auto centre = hooks_.centreOf ? hooks_.centreOf(*o) : std::nullopt;
    if (!centre) {
        return Unrunnable(Quote(w[1]) + " has no rectangle");
    }
    return Ok(FieldTraits<float>::Format(centre->x) + " " + FieldTraits<float>::Format(centre->y));
}

Reply Console::TapAt(const Words& w) {
    const auto x = Number(w[1]), y = Number(w[2]);
    if (!x || !y) {
        return Unrunnable("tap-at takes two numbers");
    }
    return Tap({static_cast<float>(*x), static_cast<float>(*y)});
}

Reply Console::Drag(const Words& w) {
    double v[4];
    for (size_t i = 0; i < 4; ++i) {
        const auto n = Number(w[i + 1]);
        if (!n) {
            return Unrunnable("drag takes four numbers");
        }
        v[i] = *n;
    }
    // Six words are the command, four coordinates and the optional frame count; without the last
    // the drag takes 10 frames.
    const auto frames = w.size() == 6 ? Whole(w[5]) : std::optional<int>(10);
    if (!frames || *frames < 1) {
        return Unrunnable("drag takes a whole number of frames");
    }
    if (!hooks_.touchBegan || !hooks_.touchMoved || !hooks_.touchEnded) {
        return Unrunnable("this run has no input");
    }
    const Vec2 from{static_cast<float>(v[0]), static_cast<float>(v[1])};
    const Vec2 to{static_cast<float>(v[2]), static_cast<float>(v[3])};
    hooks_.touchBegan(from);
    hooks_.step(frameSeconds_);
    for (int i = 1; i <= *frames; ++i) {
        // Starts at 1 and ends at the full share, so the last move lands on the end point before
        // the touch lifts there. From x 0 to 100 in 10 frames the moves go to 10, 20 and on to
        // 100. With the frames for press and release that makes 12 steps.
        hooks_.touchMoved(from +
                          (to - from) * (static_cast<float>(i) / static_cast<float>(*frames)));
        hooks_.step(frameSeconds_);
    }
    hooks_.touchEnded(to);
    hooks_.step(frameSeconds_);
    return Ok();
}

Reply Console::Key(const Words& w) {
    static const char* const kKeys[] = {"w", "a", "s", "d", "escape", "enter"};
    // Checked here so that a misspelt key is an error of the command rather than a name passed on
    // to the hook.
    if (std::find(std::begin(kKeys), std::end(kKeys), w[1]) == std::end(kKeys)) {
        return Unrunnable("no key is called " + w[1]);
    }
    if (!hooks_.keyDown) {
        return Unrunnable("this run has no input");
    }
    hooks_.keyDown(w[1]);
    hooks_.step(frameSeconds_);
    return Ok();
}

Reply Console::Text(const Words& w) {
    Reply reply;
    const auto text = ShownText(w[1], reply);
    return text ? Ok(*text) : reply;
}

Reply Console::Visible(const Words& w) {
    Reply reply;
    Object* o = Resolve(w[1], reply);
    if (o == nullptr) {
        return reply;
    }
    return Ok(o->activeInHierarchy() ? "true" : "false");
}

// A missing object is an answer here, "false", whereas visible and the other commands that take a
// path report it as an error.
Reply Console::Exists(const Words& w) {
    return Ok(runtime_.FindObject(w[1]) != nullptr ? "true" : "false");
}

// Looks up the object, then its component by class name, and leaves in reply which of the two was
// missing.
Component* Console::ResolveComponent(const std::string& path, const std::string& className,
                                     Reply& reply) {
    Object* o = Resolve(path, reply);
    if (o == nullptr) {
        return nullptr;
    }
    Component* c = o->FindComponent(className);
    if (c == nullptr) {
        reply = Unrunnable(Quote(path) + " has no " + className);
    }
    return c;
}

Reply Console::Get(const Words& w) {
    Reply reply;
    Component* c = ResolveComponent(w[1], w[2], reply);
    if (c == nullptr) {
        return reply;
    }
    const auto value = FormatField(*c, w[3]);
    if (!value) {
        return Unrunnable(w[2] + " has no field " + w[3]);
    }
    return Ok(*value);
}

Reply Console::Call(const Words& w) {
    Reply reply;
    Component* c = ResolveComponent(w[1], w[2], reply);
    if (c == nullptr) {
        return reply;
    }
    // Looked up only for its parameter types. When the operation is unknown, or there are more
    // words than parameters, the words are read by Argument and CallOperation judges the call.
    const OperationInfo* operation = c->classInfo().FindOperation(w[3]);
    std::vector<Value> values;
    // Words 0 to 3 are the command, path, component and operation, so word 4 is parameter 0.
    for (size_t i = 4; i < w.size(); ++i) {
        const size_t parameter = i - 4;
        auto value = operation != nullptr && parameter < operation->parameterTypes.size()
                         ? ArgumentAs(operation->parameterTypes[parameter], w[i], reply)
                         : Argument(w[i], reply);
        if (!value) {
            return reply;
        }
        values.push_back(std::move(*value));
    }
    CallResult result = CallOperation(*c, w[3], values);
    if (!result.ok()) {
        return Unrunnable(result.error);
    }
    // An operation that returns nothing answers with a bare "ok".
    return Ok(result.result.value_or(""));
}

Reply Console::Send(const Words& w) {
    Reply reply;
    Object* o = Resolve(w[1], reply);
    if (o == nullptr) {
        return reply;
    }
    // Stays a default Value when the line gives no argument.
    Value argument;
    if (w.size() == 4) {
        auto value = Argument(w[3], reply);
        if (!value) {
            return reply;
        }
        argument = std::move(*value);
    }
    // Serves both send and send-up; the reply is the number the runtime gives back, so "ok 0" is
    // no error.
    const int received =
        w[0] == "send" ? o->SendMessage(w[2], argument) : o->SendMessageUpwards(w[2], argument);
    return Ok(std::to_string(received));
}

Reply Console::FindTag(const Words& w) {
    std::vector<std::string> paths;
    for (Object* o : runtime_.FindObjectsWithTag(w[1])) {
        paths.push_back(o->Path());
    }
    return Ok(Join(paths));
}

Reply Console::Children(const Words& w) {
    // "/" stands for the top level, which has two roots: the scene's objects come first, then
    // those kept across scene changes.
    if (w[1] == "/") {
        std::vector<std::string> names = ChildNames(runtime_.sceneRoot());
        for (std::string& n : ChildNames(runtime_.keptRoot())) {
            names.push_back(std::move(n));
        }
        return Ok(Join(names));
    }
    Reply reply;
    Object* o = Resolve(w[1], reply);
    if (o == nullptr) {
        return reply;
    }
    return Ok(Join(ChildNames(*o)));
}

Reply Console::Pref(const Words& w) {
    return Ok(DescribePref(runtime_.prefs(), w[1], true));
}

Reply Console::SetPref(const Words& w) {
    Preferences& prefs = runtime_.prefs();
    // Read before the write, so that a rise in the count afterwards can be put down to this set
    // and not to an earlier one.
    const int failedBefore = prefs.FailedWrites();
    if (w[2] == "int") {
        const auto v = Whole(w[3]);
        if (!v) {
            return Unrunnable("not a whole number: " + w[3]);
        }
        prefs.SetInt(w[1], *v);
    } else if (w[2] == "float") {
        const auto v = Number(w[3]);
        if (!v) {
            return Unrunnable("not a finite number a float holds: " + w[3]);
        }
        if (!prefs.SetFloat(w[1], static_cast<float>(*v))) {
            return Failed("the store refused " + w[3]);
        }
    } else if (w[2] == "text") {
        prefs.SetString(w[1], w[3]);
    } else {
        return Unrunnable("a preference is int, float or text, not " + w[2]);
    }
    // A set that stays in memory only is not acknowledged: it would be gone at the next start.
    // So is every set of a store that could not open its file for writing.
    if (prefs.FailedWrites() != failedBefore || !prefs.Saves()) {
        return Failed("the store could not save " + w[1] + " to its file; see the log");
    }
    return Ok();
}

Reply Console::ClearPrefs(const Words&) {
    runtime_.prefs().DeleteAll();
    return Ok();
}

Reply Console::Log(const Words&) {
    // Looking empties the list, so each line is reported once, by log or by expect-log, whichever
    // comes first.
    return Ok(Join(std::exchange(logSinceLook_, {})));
}

Reply Console::Played(const Words&) {
    if (!hooks_.played) {
        return Unrunnable("this run plays no sound");
    }
    return Ok(Join(hooks_.played()));
}

Reply Console::Screenshot(const Words& w) {
    if (!hooks_.screenshot) {
        return Unrunnable("this run draws nothing");
    }
    std::string error;
    if (!hooks_.screenshot(w[1], error)) {
        return Unrunnable(error);
    }
    return Ok();
}

Reply Console::Scene(const Words&) {
    return Ok(runtime_.sceneName());
}

Reply Console::ExpectText(const Words& w) {
    Reply reply;
    const auto text = ShownText(w[1], reply);
    // An object that is missing or shows no text is Unrunnable, exit code 2 in a script; only a
    // differing text is Failed, exit code 1.
    if (!text) {
        return reply;
    }
    if (*text != w[2]) {
        return Failed("expected " + Quote(w[1]) + " to show " + Quote(w[2]) + ", found " +
                      Quote(*text));
    }
    return Ok();
}

Reply Console::ExpectShown(const Words& w) {
    Reply reply;
    Object* o = Resolve(w[1], reply);
    if (o == nullptr) {
        return reply;
    }
    const bool shown = o->activeInHierarchy();
    const bool wanted = w[0] == "expect-visible";
    if (shown != wanted) {
        return Failed("expected " + Quote(w[1]) + " to be " + (wanted ? "visible" : "hidden") +
                      ", found it " + (shown ? "visible" : "hidden"));
    }
    return Ok();
}

Reply Console::ExpectPref(const Words& w) {
    // Compared without the kind, so "5" matches an int 5 as well as a text "5", and "absent"
    // matches a key that is not stored.
    const std::string found = DescribePref(runtime_.prefs(), w[1], false);
    if (found != w[2]) {
        return Failed("expected the preference " + Quote(w[1]) + " to be " + Quote(w[2]) +
                      ", found " + Quote(found));
    }
    return Ok();
}

Reply Console::ExpectLog(const Words& w) {
    // Takes all the lines gathered so far, whether or not one matches: after a command that logs A
    // and B, expect-log A uses up B as well.
    const std::vector<std::string> lines = std::exchange(logSinceLook_, {});
    // A line must equal the text in full; a part of it does not match.
    if (std::find(lines.begin(), lines.end(), w[1]) == lines.end()) {
        return Failed("expected the log line " + Quote(w[1]) + ", found " +
                      (lines.empty() ? std::string("no lines") : Quote(Join(lines))));
    }
    return Ok();
}

// Only reports the outcome, on which both loops end; the runtime is not told to quit.
Reply Console::Quit(const Words&) {
    return {Outcome::Quit, "ok"};
}

// Runs a script up to its end, a quit or the first error. Returns 0 when all went well, 1 when an
// expectation or a save failed and 2 when a line could not be run.
int Console::RunScript(std::istream& in, std::ostream& out) {
    std::string line;
    // The number rises for blank and comment lines as well, so errors name the line as an editor
    // counts it.
    for (int number = 1; std::getline(in, line); ++number) {
        // A # that begins a word starts a comment, except inside a quoted text (inside a word it
        // is part of a path: "Tile#1").
        bool quoted = false;
        for (size_t i = 0; i < line.size(); ++i) {
            // Follows the quotes so that a # within a quoted text survives; a quote after a
            // backslash does not open or close one, in keeping with the escape Split knows.
            if (line[i] == '"' && (i == 0 || line[i - 1] != '\\')) {
                quoted = !quoted;
            } else if (line[i] == '#' && !quoted &&
                       (i == 0 || line[i - 1] == ' ' || line[i - 1] == '\t')) {
                line.resize(i);
                break;
            }
        }
        // Lines left with nothing but blanks are skipped, so they print no "ok".
        if (line.find_first_not_of(" \t\r") == std::string::npos) {
            continue;
        }
        Reply reply = Execute(line);
        switch (reply.outcome) {
            case Outcome::Ok:
                out << reply.text << '\n';
                if (runtime_.quitRequested()) {
                    return 0;  // the game asked to quit: the lines after it cannot run
                }
                break;
            case Outcome::Quit:
                out << reply.text << '\n';
                return 0;
            case Outcome::Failed:
                out << "error: line " << number << ": " << reply.text.substr(7) << '\n';
                return 1;
            case Outcome::Unrunnable:
                out << "error: line " << number << ": " << reply.text.substr(7) << '\n';
                return 2;
        }
    }
    return 0;
}

// Answers every line, a blank one included, and goes on after errors until quit or the end of the
// input. Comments are not stripped here as they are in a script.
void Console::RunInteractive(std::istream& in, std::ostream& out) {
    std::string line;
    while (std::getline(in, line)) {
        Reply reply = Execute(line);
        // endl flushes, so whoever waits at the other end of a pipe sees the reply before sending
        // the next line.
        out << reply.text << std::endl;
        if (reply.outcome == Outcome::Quit) {
            return;
        }
    }
}

}  // namespace platform
