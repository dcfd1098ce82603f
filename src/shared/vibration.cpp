/*
 * Sends vibrate and cancel requests over the Java bridge to the vibrator service. Each request
 * goes through Bound, which looks up the class, the activity and the service while the vibrator
 * handle is empty and reuses the static handles afterwards.
 */
#include "shared/vibration.h"

namespace Halvorn {

platform::JavaClass Vibration::activityClass;
platform::JavaObject Vibration::currentActivity;
platform::JavaObject Vibration::vibrator;

platform::JavaBridge& Vibration::Bound() {
    platform::JavaBridge& bridge = platform::CurrentJavaBridge();
    // The vibrator is assigned last, so if a lookup throws halfway this test still fails to find
    // it and the next request binds from the start.
    if (!vibrator) {
        activityClass = bridge.FindClass("halvorn/bridge/PlayerActivity");
        currentActivity = bridge.GetStaticObjectField(activityClass, "currentActivity",
                                                      "Lhalvorn/bridge/PlayerActivity;");
        vibrator = bridge.CallObjectMethod(currentActivity, "getSystemService", "vibrator");
    }
    return bridge;
}

void Vibration::Vibrate(int64_t milliseconds) {
    Bound().CallVoidMethod(vibrator, "vibrate", milliseconds);
}

void Vibration::Vibrate(std::span<const int64_t> pattern, int32_t repeat) {
    Bound().CallVoidMethod(vibrator, "vibrate", pattern, repeat);
}

void Vibration::Vibrate() {
    Vibrate(kDefaultMilliseconds);
}

void Vibration::Cancel() {
    Bound().CallVoidMethod(vibrator, "cancel");
}

void Vibration::Unbind() {
    activityClass = {};
    currentActivity = {};
    vibrator = {};
}

}  // namespace Halvorn
