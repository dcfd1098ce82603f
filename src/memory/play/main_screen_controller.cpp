/*
 * Answers questions about the configured table of modes, by listing the mode names in table order
 * or looking up a mode's multiplier, and asks the objects above for the default background each
 * time it is enabled.
 */
#include "memory/play/main_screen_controller.h"

#include "platform/core/object.h"

void MainScreenController::Mode::Describe(platform::RecordBuilder<Mode>& r) {
    r.Field("mode", &Mode::mode);
    r.Field("Multiplier", &Mode::Multiplier);
}

void MainScreenController::Describe(platform::ClassBuilder<MainScreenController>& c) {
    c.Field("Modes", &MainScreenController::Modes);
    c.Operation("GetModes", &MainScreenController::GetModes);
    c.Operation("GetMultiplier", &MainScreenController::GetMultiplier);
}

std::vector<std::string> MainScreenController::GetModes() {
    std::vector<std::string> words;
    words.reserve(Modes.size());
    for (const Mode& entry : Modes) {
        words.push_back(entry.mode);
    }
    return words;
}

int MainScreenController::GetMultiplier(std::string mode) {
    int multiplier = 0;
    // The loop runs on after a match: entries "hard" 2 and "hard" 3 give 3.
    for (const Mode& entry : Modes) {
        if (entry.mode == mode) {
            multiplier = entry.Multiplier;
        }
    }
    return multiplier;
}

void MainScreenController::OnEnable() {
    object().SendMessageUpwards("SetBackground", std::string("default"));
}
