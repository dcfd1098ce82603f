#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "platform/vibration/java_bridge.h"

namespace platform {

// The vibrator of a desktop: the rumble of the first game controller connected, or nothing.
// Every request returns at once; the controller times its own rumble.
class DesktopVibrator {
  public:
    static DesktopVibrator& Get();

    // What the last request asked, in milliseconds of rumble (0 after a cancel), for tests.
    int64_t lastRumbleMs() const { return lastRumbleMs_; }
    int requests() const { return requests_; }

    void Vibrate(int64_t milliseconds);
    // [wait, on, wait, on, ...]: rumbles for the sum of the "on" times. A controller has one
    // timer, so the gaps are not kept; repeat is ignored (it would never end on its own).
    void Vibrate(std::span<const int64_t> pattern, int32_t repeat);
    void Cancel();

  private:
    DesktopVibrator() = default;
    void Rumble(int64_t milliseconds);
    bool opened_ = false;
    void* controller_ = nullptr;  // SDL_GameController
    int64_t lastRumbleMs_ = 0;
    int requests_ = 0;
};

// The Java bridge as the desktop provides it: any class name is the stand-in activity class,
// its static field "currentActivity" the activity, the activity's getSystemService("vibrator")
// the vibrator, whose vibrate and cancel reach DesktopVibrator. vibrate() without arguments is a
// short tick of 20 ms. Anything else is a JavaError, as it would be on a phone.
class DesktopJavaBridge final : public JavaBridge {
  public:
    static constexpr int64_t kTickMs = 20;

    JavaClass FindClass(std::string_view name) override;
    JavaObject GetStaticObjectField(JavaClass owner, std::string_view field,
                                    std::string_view signature) override;
    JavaObject CallObjectMethod(JavaObject target, std::string_view method,
                                std::string_view text) override;
    void CallVoidMethod(JavaObject target, std::string_view method, int64_t value) override;
    void CallVoidMethod(JavaObject target, std::string_view method, std::span<const int64_t> values,
                        int32_t index) override;
    void CallVoidMethod(JavaObject target, std::string_view method) override;

  private:
    // Addresses of these members are the handles.
    char class_ = 0;
    char activity_ = 0;
    char vibrator_ = 0;
    void RequireVibrator(JavaObject target, std::string_view method) const;
};

}  // namespace platform
