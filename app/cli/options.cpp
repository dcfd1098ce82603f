/*
 * Turns the argument list into an Options value, or into nullopt with one message. Arguments are
 * read left to right: a flag sets its field, and an option with a value consumes the next argument
 * too, so a repeated option overwrites the earlier one. Reading stops at the first mistake. Rules
 * between options are checked after the loop, which makes them independent of the order typed.
 */
#include "cli/options.h"

#include <charconv>
#include <string_view>

namespace {

// Succeeds only when from_chars consumes the whole text: "12" passes, while "12px", " 12", "+12"
// and an empty text fail, as does a number too large for T. A minus sign is accepted only for a
// signed T. After "12px" out already holds 12, so callers must go by the result and not by out.
template <class T>
bool ParseNumber(std::string_view text, T& out) {
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc() && end == text.data() + text.size();
}

}  // namespace

const char* UsageText() {
    return "usage: halvorn [--headless] [--scene NAME] [--data-dir DIR] [--seed N] [--clock-ms N]\n"
           "               [--size WxH] [--script FILE | --console] [--frames N | --first-frame]\n"
           "               [--screenshot FILE] [--open-with PROGRAM]\n"
           "       halvorn --help | --version\n";
}

const char* HelpText() {
    return "halvorn: two casual puzzle games, a memory card game and a 4 x 4 tile-merging game.\n"
           "Without options it opens a window; the mouse is the finger and Escape is the back "
           "key.\n"
           "\n"
           "  --headless         draw off-screen, without a window\n"
           "  --scene NAME       start in this scene instead of the first-start gate\n"
           "  --data-dir DIR     keep the preference store, the log and the cache in DIR\n"
           "  --seed N           seed the random sources (headless runs use 0)\n"
           "  --clock-ms N       start the wall clock at N milliseconds since 1970\n"
           "  --size WxH         the window's size in points, or the headless picture's in "
           "pixels\n"
           "  --console          play by typing commands on standard input, one reply a line\n"
           "  --script FILE      run the console's commands from FILE and exit\n"
           "  --frames N         headless without a script: run N frames (300)\n"
           "  --first-frame      draw and show the first frame, print how long after the start\n"
           "                     it was shown, and exit (in a window too)\n"
           "  --screenshot FILE  headless without a script: save the last frame as PNG\n"
           "  --open-with PROGRAM  open links and shared pictures with PROGRAM (the desktop's\n"
           "                     handler in a window; headless, nothing opens them)\n"
           "  --help             print this help and exit\n"
           "  --version          print the version and exit\n";
}

std::optional<Options> ParseOptions(int argc, char** argv, std::string& error) {
    Options options;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg == "--headless") {
            options.headless = true;
            continue;
        }
        if (arg == "--console") {
            options.console = true;
            continue;
        }
        // Only sets a flag, so reading goes on and a mistake in a later argument still makes the
        // whole parse fail.
        if (arg == "--help" || arg == "-h") {
            options.help = true;
            continue;
        }
        if (arg == "--version") {
            options.version = true;
            continue;
        }
        if (arg == "--first-frame") {
            options.firstFrame = true;
            continue;
        }
        // Names are checked before a value is fetched, so an unknown last argument is reported as
        // unknown and not as lacking a value. A new option needs an entry here and a branch below;
        // with the entry alone its value would be accepted and dropped.
        static const std::string_view kWithValue[] = {"--scene",    "--data-dir",   "--seed",
                                                      "--clock-ms", "--size",       "--script",
                                                      "--frames",   "--screenshot", "--open-with"};
        bool known = false;
        for (std::string_view option : kWithValue) {
            known = known || arg == option;
        }
        if (!known) {
            error = "unknown option " + std::string(arg);
            return std::nullopt;
        }
        if (i + 1 >= argc) {
            error = std::string(arg) + " needs a value";
            return std::nullopt;
        }
        // The next argument is taken whatever it looks like: "--scene --headless" names a scene
        // "--headless" and sets no flag. The increment keeps the loop from reading the value as an
        // option.
        const std::string_view value = argv[++i];
        bool ok = true;
        if (arg == "--scene") {
            options.scene = value;
        } else if (arg == "--data-dir") {
            options.dataDir = value;
        } else if (arg == "--seed") {
            uint64_t n = 0;
            ok = ParseNumber(value, n);
            // Assigned even when parsing failed, which does no harm because the check below then
            // discards the whole result.
            options.seed = n;
        } else if (arg == "--clock-ms") {
            uint64_t n = 0;
            ok = ParseNumber(value, n);
            options.clockMs = n;
        } else if (arg == "--size") {
            // "800x600" splits at index 3 into 800 and 600. "1x2x3" fails, since "2x3" is not a
            // number. Zero is refused because a width or height of 0 means the default size.
            const size_t x = value.find('x');
            ok = x != std::string_view::npos && ParseNumber(value.substr(0, x), options.width) &&
                 ParseNumber(value.substr(x + 1), options.height) && options.width > 0 &&
                 options.height > 0;
        } else if (arg == "--script") {
            options.script = value;
        } else if (arg == "--frames") {
            // Zero frames is a valid request; the field is signed, so a negative number parses and
            // has to be refused here.
            ok = ParseNumber(value, options.frames) && options.frames >= 0;
        } else if (arg == "--screenshot") {
            options.screenshot = value;
        } else if (arg == "--open-with") {
            options.openWith = value;
            // An empty name is refused because an empty openWith already means that none was
            // given.
            ok = !value.empty();
        }
        if (!ok) {
            error = std::string(arg) + " does not take " + std::string(value);
            return std::nullopt;
        }
    }
    // An empty script name counts as no script here and in the next check.
    if (options.console && !options.script.empty()) {
        error = "--script and --console exclude each other";
        return std::nullopt;
    }
    if (options.firstFrame && (options.console || !options.script.empty())) {
        error = "--first-frame runs no script or console";
        return std::nullopt;
    }
    return options;
}
