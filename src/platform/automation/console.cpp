#include "platform/automation/console.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <istream>
#include <ostream>

#include "platform/core/log.h"
#include "platform/core/object.h"
#include "platform/core/reflection.h"
#include "platform/core/runtime.h"
#include "platform/prefs/preferences.h"

namespace platform {
namespace {

using Reply = Console::Reply;
using Outcome = Console::Outcome;

Reply Ok(std::string value = {}) {
    return {Outcome::Ok, value.empty() ? "ok" : "ok " + value};
}
Reply Unrunnable(std::string message) {
    return {Outcome::Unrunnable, "error: " + std::move(message)};
}
Reply Failed(std::string message) {
    return {Outcome::Failed, "error: " + std::move(message)};
}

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

std::optional<double> Number(const std::string& word) {
    double value = 0;
    auto [end, ec] = std::from_chars(word.data(), word.data() + word.size(), value);
    if (ec != std::errc() || end != word.data() + word.size() || !std::isfinite(value)) {
        return std::nullopt;
    }
    return value;
}

std::optional<int> Whole(const std::string& word) {
    int value = 0;
    auto [end, ec] = std::from_chars(word.data(), word.data() + word.size(), value);
    if (ec != std::errc() || end != word.data() + word.size()) {
        return std::nullopt;
    }
    return value;
}

// How "pref" and "expect-pref" write a stored value.
std::string DescribePref(Preferences& prefs, const std::string& key, bool withKind) {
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

constexpr int kMaxWaitFrames = 1'000'000;

}  // namespace

Console::Console(Runtime& runtime, ConsoleHooks hooks, double frameSeconds)
    : runtime_(runtime), hooks_(std::move(hooks)), frameSeconds_(frameSeconds) {
    if (!hooks_.step) {
        hooks_.step = [this](double seconds) { runtime_.Step(seconds); };
    }
}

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
        words.push_back(std::move(word));
    }
    return words;
}

Reply Console::Execute(std::string_view line) {
    for (std::string& l : log::TakeRecent()) {
        logSinceLook_.push_back(std::move(l));
    }
    auto words = Split(line);
    if (!words) {
        return Unrunnable("a quote is not closed");
    }
    if (words->empty()) {
        return Ok();
    }
    Reply reply = Run(*words);
    for (std::string& l : log::TakeRecent()) {
        logSinceLook_.push_back(std::move(l));
    }
    return reply;
}

Object* Console::Resolve(const std::string& path, Reply& reply) {
    Object* object = runtime_.FindObject(path);
    if (object == nullptr) {
        reply = Unrunnable("no object at " + Quote(path));
    }
    return object;
}

std::optional<Value> Console::Argument(const std::string& word, Reply& reply) {
    if (word == "true" || word == "false") {
        return Value(word == "true");
    }
    if (word.starts_with("@")) {
        Object* target = Resolve(word.substr(1), reply);
        return target != nullptr ? std::optional<Value>(target) : std::nullopt;
    }
    if (const auto whole = Whole(word)) {
        return Value(*whole);
    }
    if (const auto number = Number(word)) {
        return Value(static_cast<float>(*number));
    }
    return Value(word);  // a text: quoted on the line, or a single word
}

Reply Console::Frames(int count) {
    for (int i = 0; i < count && !runtime_.quitRequested(); ++i) {
        hooks_.step(frameSeconds_);
    }
    return Ok();
}

Reply Console::WaitSeconds(double seconds) {
    const double target = runtime_.time().time + seconds;
    for (int i = 0; runtime_.time().time + 1e-6 < target; ++i) {
        if (i == kMaxWaitFrames || runtime_.time().timeScale == 0) {
            return Unrunnable("game time does not advance (time scale 0?)");
        }
        hooks_.step(frameSeconds_);
    }
    return Ok();
}

Reply Console::Tap(Vec2 at) {
    if (!hooks_.touchBegan || !hooks_.touchEnded) {
        return Unrunnable("this run has no input");
    }
    hooks_.touchBegan(at);
    hooks_.step(frameSeconds_);
    hooks_.touchEnded(at);
    hooks_.step(frameSeconds_);
    return Ok();
}

Reply Console::Run(const std::vector<std::string>& w) {
    const std::string& command = w[0];
    const size_t args = w.size() - 1;
    auto needs = [&](size_t min, size_t max, const char* usage) -> std::optional<Reply> {
        if (args < min || args > max) {
            return Unrunnable("usage: " + std::string(usage));
        }
        return std::nullopt;
    };
    Reply reply;

    if (command == "frames") {
        if (auto bad = needs(1, 1, "frames N"))
            return *bad;
        const auto n = Whole(w[1]);
        if (!n || *n < 0)
            return Unrunnable("frames takes a whole number, got " + w[1]);
        return Frames(*n);
    }
    if (command == "wait") {
        if (auto bad = needs(1, 1, "wait SECONDS"))
            return *bad;
        const auto s = Number(w[1]);
        if (!s || *s < 0)
            return Unrunnable("wait takes seconds, got " + w[1]);
        return WaitSeconds(*s);
    }
    if (command == "tap") {
        if (auto bad = needs(1, 1, "tap PATH"))
            return *bad;
        Object* o = Resolve(w[1], reply);
        if (o == nullptr)
            return reply;
        if (!o->activeInHierarchy())
            return Unrunnable(Quote(w[1]) + " is hidden");
        const auto centre = hooks_.centreOf ? hooks_.centreOf(*o) : std::nullopt;
        if (!centre)
            return Unrunnable(Quote(w[1]) + " has no rectangle");
        return Tap(*centre);
    }
    if (command == "where") {
        if (auto bad = needs(1, 1, "where PATH")) return *bad;
        Object* o = Resolve(w[1], reply);
        if (o == nullptr) return reply;
        const auto centre = hooks_.centreOf ? hooks_.centreOf(*o) : std::nullopt;
        if (!centre) return Unrunnable(Quote(w[1]) + " has no rectangle");
        return Ok(FieldTraits<float>::Format(centre->x) + " " + FieldTraits<float>::Format(centre->y));
    }
    if (command == "tap-at") {
        if (auto bad = needs(2, 2, "tap-at X Y"))
            return *bad;
        const auto x = Number(w[1]), y = Number(w[2]);
        if (!x || !y)
            return Unrunnable("tap-at takes two numbers");
        return Tap({static_cast<float>(*x), static_cast<float>(*y)});
    }
    if (command == "drag") {
        if (auto bad = needs(4, 5, "drag X1 Y1 X2 Y2 [FRAMES]"))
            return *bad;
        double v[4];
        for (int i = 0; i < 4; ++i) {
            const auto n = Number(w[static_cast<size_t>(i) + 1]);
            if (!n)
                return Unrunnable("drag takes four numbers");
            v[i] = *n;
        }
        const auto frames = args == 5 ? Whole(w[5]) : std::optional<int>(10);
        if (!frames || *frames < 1)
            return Unrunnable("drag takes a whole number of frames");
        if (!hooks_.touchBegan || !hooks_.touchMoved || !hooks_.touchEnded) {
            return Unrunnable("this run has no input");
        }
        const Vec2 from{static_cast<float>(v[0]), static_cast<float>(v[1])};
        const Vec2 to{static_cast<float>(v[2]), static_cast<float>(v[3])};
        hooks_.touchBegan(from);
        hooks_.step(frameSeconds_);
        for (int i = 1; i <= *frames; ++i) {
            hooks_.touchMoved(from +
                              (to - from) * (static_cast<float>(i) / static_cast<float>(*frames)));
            hooks_.step(frameSeconds_);
        }
        hooks_.touchEnded(to);
        hooks_.step(frameSeconds_);
        return Ok();
    }
    if (command == "key") {
        if (auto bad = needs(1, 1, "key w|a|s|d|escape"))
            return *bad;
        static const char* const kKeys[] = {"w", "a", "s", "d", "escape"};
        if (std::find(std::begin(kKeys), std::end(kKeys), w[1]) == std::end(kKeys)) {
            return Unrunnable("no key is called " + w[1]);
        }
        if (!hooks_.keyDown)
            return Unrunnable("this run has no input");
        hooks_.keyDown(w[1]);
        hooks_.step(frameSeconds_);
        return Ok();
    }
    if (command == "text" || command == "expect-text") {
        if (command == "text") {
            if (auto bad = needs(1, 1, "text PATH"))
                return *bad;
        } else if (auto bad = needs(2, 2, "expect-text PATH TEXT")) {
            return *bad;
        }
        Object* o = Resolve(w[1], reply);
        if (o == nullptr)
            return reply;
        const auto text = hooks_.textOf ? hooks_.textOf(*o) : std::nullopt;
        if (!text)
            return Unrunnable(Quote(w[1]) + " shows no text");
        if (command == "text")
            return Ok(*text);
        if (*text != w[2]) {
            return Failed("expected " + Quote(w[1]) + " to show " + Quote(w[2]) + ", found " +
                          Quote(*text));
        }
        return Ok();
    }
    if (command == "visible" || command == "expect-visible" || command == "expect-hidden") {
        if (auto bad = needs(1, 1, (command + " PATH").c_str()))
            return *bad;
        Object* o = Resolve(w[1], reply);
        if (o == nullptr)
            return reply;
        const bool shown = o->activeInHierarchy();
        if (command == "visible")
            return Ok(shown ? "true" : "false");
        const bool wanted = command == "expect-visible";
        if (shown != wanted) {
            return Failed("expected " + Quote(w[1]) + " to be " + (wanted ? "visible" : "hidden") +
                          ", found it " + (shown ? "visible" : "hidden"));
        }
        return Ok();
    }
    if (command == "exists") {
        if (auto bad = needs(1, 1, "exists PATH"))
            return *bad;
        return Ok(runtime_.FindObject(w[1]) != nullptr ? "true" : "false");
    }
    if (command == "get") {
        if (auto bad = needs(3, 3, "get PATH COMPONENT FIELD"))
            return *bad;
        Object* o = Resolve(w[1], reply);
        if (o == nullptr)
            return reply;
        Component* c = o->FindComponent(w[2]);
        if (c == nullptr)
            return Unrunnable(Quote(w[1]) + " has no " + w[2]);
        const auto value = FormatField(*c, w[3]);
        if (!value)
            return Unrunnable(w[2] + " has no field " + w[3]);
        return Ok(*value);
    }
    if (command == "call") {
        if (args < 3)
            return Unrunnable("usage: call PATH COMPONENT OPERATION [ARG ...]");
        Object* o = Resolve(w[1], reply);
        if (o == nullptr)
            return reply;
        Component* c = o->FindComponent(w[2]);
        if (c == nullptr)
            return Unrunnable(Quote(w[1]) + " has no " + w[2]);
        std::vector<Value> values;
        for (size_t i = 4; i < w.size(); ++i) {
            auto value = Argument(w[i], reply);
            if (!value)
                return reply;
            values.push_back(std::move(*value));
        }
        CallResult result = CallOperation(*c, w[3], values);
        if (!result.ok())
            return Unrunnable(result.error);
        return Ok(result.result.value_or(""));
    }
    if (command == "send" || command == "send-up") {
        if (auto bad = needs(2, 3, (command + " PATH MESSAGE [ARG]").c_str()))
            return *bad;
        Object* o = Resolve(w[1], reply);
        if (o == nullptr)
            return reply;
        Value argument;
        if (args == 3) {
            auto value = Argument(w[3], reply);
            if (!value)
                return reply;
            argument = std::move(*value);
        }
        const int received = command == "send" ? o->SendMessage(w[2], argument)
                                               : o->SendMessageUpwards(w[2], argument);
        return Ok(std::to_string(received));
    }
    if (command == "find-tag") {
        if (auto bad = needs(1, 1, "find-tag TAG"))
            return *bad;
        std::vector<std::string> paths;
        for (Object* o : runtime_.FindObjectsWithTag(w[1])) {
            paths.push_back(o->Path());
        }
        return Ok(Join(paths));
    }
    if (command == "children") {
        if (auto bad = needs(1, 1, "children PATH"))
            return *bad;
        if (w[1] == "/") {
            std::vector<std::string> names = ChildNames(runtime_.sceneRoot());
            for (std::string& n : ChildNames(runtime_.keptRoot())) {
                names.push_back(std::move(n));
            }
            return Ok(Join(names));
        }
        Object* o = Resolve(w[1], reply);
        if (o == nullptr)
            return reply;
        return Ok(Join(ChildNames(*o)));
    }
    if (command == "pref") {
        if (auto bad = needs(1, 1, "pref KEY"))
            return *bad;
        return Ok(DescribePref(runtime_.prefs(), w[1], true));
    }
    if (command == "set-pref") {
        if (auto bad = needs(3, 3, "set-pref KEY int|float|text VALUE"))
            return *bad;
        Preferences& prefs = runtime_.prefs();
        if (w[2] == "int") {
            const auto v = Whole(w[3]);
            if (!v)
                return Unrunnable("not a whole number: " + w[3]);
            prefs.SetInt(w[1], *v);
        } else if (w[2] == "float") {
            const auto v = Number(w[3]);
            if (!v)
                return Unrunnable("not a number: " + w[3]);
            prefs.SetFloat(w[1], static_cast<float>(*v));
        } else if (w[2] == "text") {
            prefs.SetString(w[1], w[3]);
        } else {
            return Unrunnable("a preference is int, float or text, not " + w[2]);
        }
        return Ok();
    }
    if (command == "clear-prefs") {
        if (auto bad = needs(0, 0, "clear-prefs"))
            return *bad;
        runtime_.prefs().DeleteAll();
        return Ok();
    }
    if (command == "expect-pref") {
        if (auto bad = needs(2, 2, "expect-pref KEY VALUE"))
            return *bad;
        const std::string found = DescribePref(runtime_.prefs(), w[1], false);
        if (found != w[2]) {
            return Failed("expected the preference " + Quote(w[1]) + " to be " + Quote(w[2]) +
                          ", found " + Quote(found));
        }
        return Ok();
    }
    if (command == "log") {
        if (auto bad = needs(0, 0, "log"))
            return *bad;
        return Ok(Join(std::exchange(logSinceLook_, {})));
    }
    if (command == "expect-log") {
        if (auto bad = needs(1, 1, "expect-log TEXT"))
            return *bad;
        const std::vector<std::string> lines = std::exchange(logSinceLook_, {});
        if (std::find(lines.begin(), lines.end(), w[1]) == lines.end()) {
            return Failed("expected the log line " + Quote(w[1]) + ", found " +
                          (lines.empty() ? std::string("no lines") : Quote(Join(lines))));
        }
        return Ok();
    }
    if (command == "played") {
        if (auto bad = needs(0, 0, "played"))
            return *bad;
        if (!hooks_.played)
            return Unrunnable("this run plays no sound");
        return Ok(Join(hooks_.played()));
    }
    if (command == "screenshot") {
        if (auto bad = needs(1, 1, "screenshot FILE"))
            return *bad;
        if (!hooks_.screenshot)
            return Unrunnable("this run draws nothing");
        std::string error;
        if (!hooks_.screenshot(w[1], error))
            return Unrunnable(error);
        return Ok();
    }
    if (command == "scene") {
        if (auto bad = needs(0, 0, "scene"))
            return *bad;
        return Ok(runtime_.sceneName());
    }
    if (command == "quit") {
        return {Outcome::Quit, "ok"};
    }
    return Unrunnable("unknown command " + command);
}

int Console::RunScript(std::istream& in, std::ostream& out) {
    std::string line;
    for (int number = 1; std::getline(in, line); ++number) {
        // A # starts a comment, except inside a quoted text.
        bool quoted = false;
        for (size_t i = 0; i < line.size(); ++i) {
            if (line[i] == '"' && (i == 0 || line[i - 1] != '\\')) {
                quoted = !quoted;
            } else if (line[i] == '#' && !quoted) {
                line.resize(i);
                break;
            }
        }
        if (line.find_first_not_of(" \t\r") == std::string::npos) {
            continue;
        }
        Reply reply = Execute(line);
        switch (reply.outcome) {
            case Outcome::Ok:
                out << reply.text << '\n';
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

void Console::RunInteractive(std::istream& in, std::ostream& out) {
    std::string line;
    while (std::getline(in, line)) {
        Reply reply = Execute(line);
        out << reply.text << std::endl;
        if (reply.outcome == Outcome::Quit) {
            return;
        }
    }
}

}  // namespace platform
