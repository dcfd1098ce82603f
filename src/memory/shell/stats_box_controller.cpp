/*
 * Reveals the lines of a record box through one timed sequence launched from Start. A line that is
 * not set is skipped, but its wait still passes.
 */
#include "memory/shell/stats_box_controller.h"

#include "platform/core/object.h"

void StatsBoxController::Describe(platform::ClassBuilder<StatsBoxController>& c) {
    c.Field("Level", &StatsBoxController::Level);
    c.Field("Flips", &StatsBoxController::Flips);
    c.Field("Time", &StatsBoxController::Time);
}

void StatsBoxController::Start() {
    StartSequence(RevealLines());
}

platform::Sequence StatsBoxController::RevealLines() {
    co_await platform::WaitSeconds{0.5f};
    if (Level != nullptr) {
        Level->SetActive(true);
    }
    // The waits add up: the lines appear 0.5, 1.5 and 3 seconds after the start.
    co_await platform::WaitSeconds{1.0f};
    if (Flips != nullptr) {
        Flips->SetActive(true);
    }
    co_await platform::WaitSeconds{1.5f};
    if (Time != nullptr) {
        Time->SetActive(true);
    }
}
