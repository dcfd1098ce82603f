#pragma once

#include <cstdint>

namespace platform {

// The clocks of the frame loop. Game time is scaled by timeScale; unscaled time is not.
struct Time {
    uint64_t frameCount = 0;
    double time = 0;      // game time at the start of this frame, seconds
    float deltaTime = 0;  // game time since the previous frame
    double unscaledTime = 0;
    float unscaledDeltaTime = 0;
    float timeScale = 1;
};

}  // namespace platform
