#pragma once

#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/reflection.h"

// The mode-choice screen: holds the table of modes the scene offers and brings back the default
// background whenever the player returns to it.
class MainScreenController : public platform::Component {
    PLATFORM_COMPONENT(MainScreenController);

    struct Mode {
        std::string mode;
        int Multiplier = 0;
        static void Describe(platform::RecordBuilder<Mode>& r);
    };

    std::vector<Mode> Modes;

    // A fresh list, so callers may keep or change it without touching the table.
    std::vector<std::string> GetModes();
    // The last matching entry wins, so a scene can override an earlier line; 0 when none matches.
    int GetMultiplier(std::string mode);

    void OnEnable() override;
};
