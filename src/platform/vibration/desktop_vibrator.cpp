/*
 * Answers the bridge's calls on a desktop by comparing handles and names, then hands vibration
 * requests to one process-wide vibrator. A caller goes from class to activity to vibrator, each
 * step accepting only the handle the step before returned, and a mismatch throws JavaError. Every
 * accepted vibrate or cancel ends in Rumble, which records the request before it looks for a
 * controller, so the counters work on a machine without one.
 */
#include "platform/vibration/desktop_vibrator.h"

#include <algorithm>

#include <SDL.h>

namespace platform {

namespace {

// Returns a reference to the pointer, so SetJavaBridge can assign through it. Null means no bridge
// was set.
JavaBridge*& Override() {
    static JavaBridge* bridge = nullptr;
    return bridge;
}

}  // namespace

JavaBridge& CurrentJavaBridge() {
    // The handles are addresses inside this object, so it must outlive them; being static, it
    // does. The override is read on each call, but a reference a caller already holds does not
    // follow a later SetJavaBridge.
    static DesktopJavaBridge desktop;
    return Override() != nullptr ? *Override() : desktop;
}

void SetJavaBridge(JavaBridge* bridge) {
    Override() = bridge;
}

// --- DesktopVibrator ----------------------------------------------------------------------------

DesktopVibrator& DesktopVibrator::Get() {
    static DesktopVibrator vibrator;
    return vibrator;
}

void DesktopVibrator::Rumble(int64_t milliseconds) {
    ++requests_;
    // Kept as asked, before the clamp below: a request for 70000 reads back as 70000 although the
    // controller gets 60000.
    lastRumbleMs_ = milliseconds;
    if (!opened_) {
        // Looked for once: a controller plugged in later is found when the game restarts. In a
        // browser SDL cannot make one rumble, and looking cost the first vibration's frame about
        // 2 ms: it does not look there.
        opened_ = true;
#ifndef __EMSCRIPTEN__
        if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0) {
            // A joystick that is no game controller, or one that fails to open, leaves controller_
            // null and the search moves on.
            for (int i = 0; i < SDL_NumJoysticks() && controller_ == nullptr; ++i) {
                if (SDL_IsGameController(i)) {
                    controller_ = SDL_GameControllerOpen(i);
                }
            }
        }
#endif
    }
    if (controller_ != nullptr) {
        // Clamped while still signed: -1 converted directly to Uint32 would be a rumble of weeks.
        // Zero or less becomes 0 ms at strength 0, which stops a running rumble; that is how
        // Cancel works.
        const Uint32 ms = static_cast<Uint32>(std::clamp<int64_t>(milliseconds, 0, 60000));
        const Uint16 strength = ms > 0 ? 0xc000 : 0;
        SDL_GameControllerRumble(static_cast<SDL_GameController*>(controller_), strength, strength,
                                 ms);
    }
}

void DesktopVibrator::Vibrate(int64_t milliseconds) {
    Rumble(milliseconds);
}

void DesktopVibrator::Vibrate(std::span<const int64_t> pattern, int32_t) {
    int64_t on = 0;
    // Odd indices hold the "on" times: {0, 100, 50, 200} gives 100 + 200 = 300 ms. A negative time
    // counts as 0, and an empty or one-element pattern sums to 0, which stops the rumble.
    for (size_t i = 1; i < pattern.size(); i += 2) {
        on += std::max<int64_t>(pattern[i], 0);
    }
    Rumble(on);
}

void DesktopVibrator::Cancel() {
    Rumble(0);
}

// --- DesktopJavaBridge
// ----------------------------------------------------------------------------

JavaClass DesktopJavaBridge::FindClass(std::string_view name) {
    if (name.empty()) {
        throw JavaError("no Java class has an empty name");
    }
    return JavaClass{&class_};
}

JavaObject DesktopJavaBridge::GetStaticObjectField(JavaClass owner, std::string_view field,
                                                   std::string_view) {
    // The handle is compared by address, so a class found through another bridge instance is
    // refused too.
    if (owner.ref != &class_ || field != "currentActivity") {
        throw JavaError("no static field " + std::string(field) + " on the desktop");
    }
    return JavaObject{&activity_};
}

JavaObject DesktopJavaBridge::CallObjectMethod(JavaObject target, std::string_view method,
                                               std::string_view text) {
    if (target.ref != &activity_ || method != "getSystemService") {
        throw JavaError("no method " + std::string(method) + " on the desktop");
    }
    // As on a phone: an unknown service is no error, only nothing.
    return JavaObject{text == "vibrator" ? &vibrator_ : nullptr};
}

void DesktopJavaBridge::RequireVibrator(JavaObject target, std::string_view method) const {
    // Refuses the null handle as well, which is what getSystemService gives for an unknown
    // service. The overloads below call this first, so a wrong target is reported before a wrong
    // method name.
    if (target.ref != &vibrator_) {
        throw JavaError("no method " + std::string(method) + " on that object on the desktop");
    }
}

void DesktopJavaBridge::CallVoidMethod(JavaObject target, std::string_view method, int64_t value) {
    RequireVibrator(target, method);
    if (method != "vibrate") {
        throw JavaError("the vibrator has no method " + std::string(method) + "(long)");
    }
    DesktopVibrator::Get().Vibrate(value);
}

void DesktopJavaBridge::CallVoidMethod(JavaObject target, std::string_view method,
                                       std::span<const int64_t> values, int32_t index) {
    RequireVibrator(target, method);
    if (method != "vibrate") {
        throw JavaError("the vibrator has no method " + std::string(method) + "(long[], int)");
    }
    DesktopVibrator::Get().Vibrate(values, index);
}

void DesktopJavaBridge::CallVoidMethod(JavaObject target, std::string_view method) {
    RequireVibrator(target, method);
    if (method == "cancel") {
        DesktopVibrator::Get().Cancel();
    } else if (method == "vibrate") {
        DesktopVibrator::Get().Vibrate(kTickMs);
    } else {
        throw JavaError("the vibrator has no method " + std::string(method) + "()");
    }
}

}  // namespace platform
