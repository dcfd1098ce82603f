#pragma once

#include <cstdint>
#include <span>

#include "platform/vibration/java_bridge.h"

namespace Halvorn {

// Makes the phone vibrate through the vibrator system service of the running activity. Binds to
// the Java side on its first use and keeps the handles for the rest of the run. It does not look
// at the player's vibration choice; the caller does. A failure of the bridge reaches the caller as
// the bridge's JavaError.
class Vibration {
  public:
    Vibration() = delete;

    static void Vibrate(int64_t milliseconds);
    // A pattern of off/on durations, repeated from index repeat (-1: once), as the service takes
    // it.
    static void Vibrate(std::span<const int64_t> pattern, int32_t repeat);
    // The service has no argument-less vibrate; this is a plain buzz of a default length.
    static void Vibrate();
    static void Cancel();
    static bool HasVibrator() { return true; }

    static constexpr int64_t kDefaultMilliseconds = 400;

    // Forgets the handles, so the next request binds again (a test that swaps the bridge).
    static void Unbind();

    static platform::JavaClass activityClass;
    static platform::JavaObject currentActivity;
    static platform::JavaObject vibrator;

  private:
    static bool isAndroid() { return true; }
    static platform::JavaBridge& Bound();
};

}  // namespace Halvorn
