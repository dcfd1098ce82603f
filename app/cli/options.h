#pragma once

#include <cstdint>
#include <optional>
#include <string>

// What the command line asks of a run (docs/automation.md).
struct Options {
    bool headless = false;
    std::string scene;  // empty: the game's first scene
    std::string dataDir;
    std::optional<uint64_t> seed;
    std::optional<uint64_t> clockMs;
    int width = 0;  // 0: the mode's default size
    int height = 0;
    std::string script;
    bool console = false;
    // --help and --version answer and end the run.
    bool help = false;
    bool version = false;
    // Plain headless runs: how many frames, and a screenshot of the last one.
    int frames = 300;
    std::string screenshot;
    // Draw and show the first frame, tell when it was shown, and end (measuring a start).
    bool firstFrame = false;
    // The program that opens links and shared pictures; empty: the mode's own.
    std::string openWith;
};

// Parses the arguments; on a mistake returns nullopt and fills error.
std::optional<Options> ParseOptions(int argc, char** argv, std::string& error);
// The usage lines, printed after a mistake.
const char* UsageText();
// What the program is and every option, for --help.
const char* HelpText();
