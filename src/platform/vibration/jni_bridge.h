#pragma once

#include <memory>

#include "platform/vibration/java_bridge.h"

namespace platform {

// The bridge over JNI to a running Java virtual machine. Calls attach the calling thread when it
// is not attached yet; every object handed out is a global reference, never released (they are
// bound once per run). A pending Java exception is cleared and thrown as a JavaError. It is built
// only with a JDK's headers (cmake/java_bridge.cmake); a build without has no JNI bridge.
class JniBridge final : public JavaBridge {
  public:
    // vm is a JavaVM*; passed untyped so that users of the bridge need no JDK headers (the
    // JDK's and a phone's jni.h name the type differently).
    explicit JniBridge(void* vm);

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
    void* vm_;
};

}  // namespace platform
