#pragma once

// The bridge to the phone's Java side, reduced to the calls the vibration service makes: a class
// by name, an object in one of its static fields, and methods called on an object with a text,
// a 64-bit integer, an array of them and an integer, or nothing. On a phone it is JNI
// (jni_bridge.h); on the desktop, a stand-in whose vibrator is a game controller's rumble
// (desktop_vibrator.h).

#include <cstdint>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>

namespace platform {

// Handles stay valid for the rest of the run: the vibration service binds once and keeps them.
struct JavaClass {
    void* ref = nullptr;
    explicit operator bool() const { return ref != nullptr; }
};
struct JavaObject {
    void* ref = nullptr;
    explicit operator bool() const { return ref != nullptr; }
};

// A failure on the Java side (no such class, field or method; an exception thrown there),
// with the Java exception's own text.
class JavaError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

class JavaBridge {
  public:
    virtual ~JavaBridge() = default;
    // A class by its name with slashes ("halvorn/bridge/PlayerActivity").
    virtual JavaClass FindClass(std::string_view name) = 0;
    // The object in a static field, whose type is a JNI signature
    // ("Lhalvorn/bridge/PlayerActivity;").
    virtual JavaObject GetStaticObjectField(JavaClass owner, std::string_view field,
                                            std::string_view signature) = 0;
    // target.method(String): Object, as the activity's getSystemService.
    virtual JavaObject CallObjectMethod(JavaObject target, std::string_view method,
                                        std::string_view text) = 0;
    // target.method(long)
    virtual void CallVoidMethod(JavaObject target, std::string_view method, int64_t value) = 0;
    // target.method(long[], int)
    virtual void CallVoidMethod(JavaObject target, std::string_view method,
                                std::span<const int64_t> values, int32_t index) = 0;
    // target.method()
    virtual void CallVoidMethod(JavaObject target, std::string_view method) = 0;
};

// The bridge the platform runs with: the desktop stand-in unless one was set (a phone's start-up
// sets the JNI bridge; a test may set its own).
JavaBridge& CurrentJavaBridge();
void SetJavaBridge(JavaBridge* bridge);  // nullptr: back to the desktop stand-in

}  // namespace platform
