/*
 * Carries each bridge call to a Java virtual machine in the same steps: get the calling thread's
 * environment, look the member up by name and signature, call it, and turn a pending Java
 * exception into a JavaError. Objects returned to the caller are first promoted to global
 * references, while temporary ones are dropped before returning. The exception check follows each
 * lookup directly, because an id is usable only if its lookup succeeded.
 */
#include "platform/vibration/jni_bridge.h"

#include <string>

// Built only where a JDK's headers were found; elsewhere (the web build, a machine without a JDK)
// there is no JNI bridge to use.
#if defined(HALVORN_HAVE_JNI) && __has_include(<jni.h>)
#include <jni.h>

namespace platform {

namespace {

// A JNIEnv belongs to one thread, so it is asked for on each call and not stored; only the JavaVM
// pointer may be shared between threads.
JNIEnv* Env(void* untyped) {
    auto* vm = static_cast<JavaVM*>(untyped);
    void* env = nullptr;
    if (vm->GetEnv(&env, JNI_VERSION_1_6) == JNI_EDETACHED) {
        if (vm->AttachCurrentThread(&env, nullptr) != JNI_OK) {
            throw JavaError("the thread cannot be attached to the Java virtual machine");
        }
    }
    // Reached with null when GetEnv fails for a reason other than a detached thread, such as an
    // unsupported JNI version.
    if (env == nullptr) {
        throw JavaError("no Java environment on this thread");
    }
    return static_cast<JNIEnv*>(env);
}

// Clears a pending exception and throws it as ours, with the Java side's toString().
void ThrowIfPending(JNIEnv* env, const std::string& what) {
    // Asks for the exception without clearing it. With none pending this returns at once, so it
    // can follow any JNI call.
    jthrowable thrown = env->ExceptionOccurred();
    if (thrown == nullptr) {
        return;
    }
    // Must come before the lookups below: JNI forbids most calls while an exception is pending.
    // The reference in thrown stays valid after the clear.
    env->ExceptionClear();
    std::string text = what;
    jclass type = env->GetObjectClass(thrown);
    jmethodID toString = env->GetMethodID(type, "toString", "()Ljava/lang/String;");
    if (toString != nullptr) {
        auto described = static_cast<jstring>(env->CallObjectMethod(thrown, toString));
        if (described != nullptr && !env->ExceptionCheck()) {
            const char* chars = env->GetStringUTFChars(described, nullptr);
            text += ": " + std::string(chars);
            env->ReleaseStringUTFChars(described, chars);
            env->DeleteLocalRef(described);
        }
    }
    // Looking up or running toString may itself have thrown. That second exception is dropped, and
    // the message is then just the caller's text.
    env->ExceptionClear();
    env->DeleteLocalRef(type);
    env->DeleteLocalRef(thrown);
    throw JavaError(text);
}

// Trades a local reference, valid only on this thread and until control returns to Java, for a
// global one that can be kept and used from other threads. Null passes through, so an unknown
// service gives an empty JavaObject and no error.
jobject Global(JNIEnv* env, jobject local) {
    if (local == nullptr) {
        return nullptr;
    }
    jobject global = env->NewGlobalRef(local);
    env->DeleteLocalRef(local);
    return global;
}

// Finds the method on the object's runtime class, inherited ones included. The signature must
// match exactly, since it is what tells overloads of one name apart.
jmethodID Method(JNIEnv* env, jobject target, std::string_view name, const char* signature) {
    if (target == nullptr) {
        throw JavaError("no object to call " + std::string(name) + " on");
    }
    jclass type = env->GetObjectClass(target);
    jmethodID id = env->GetMethodID(type, std::string(name).c_str(), signature);
    env->DeleteLocalRef(type);
    // A failed lookup leaves NoSuchMethodError pending, so this throws and a returned id is never
    // null. Deleting the local reference first is allowed even with an exception pending.
    ThrowIfPending(env, "no method " + std::string(name) + signature);
    return id;
}

}  // namespace

JniBridge::JniBridge(void* vm) : vm_(vm) {}

JavaClass JniBridge::FindClass(std::string_view name) {
    JNIEnv* env = Env(vm_);
    // Copied into a std::string because JNI needs a terminated string, which a string_view does
    // not promise.
    jclass local = env->FindClass(std::string(name).c_str());
    ThrowIfPending(env, "no Java class " + std::string(name));
    return JavaClass{Global(env, local)};
}

JavaObject JniBridge::GetStaticObjectField(JavaClass owner, std::string_view field,
                                           std::string_view signature) {
    JNIEnv* env = Env(vm_);
    if (!owner) {
        throw JavaError("no class to read " + std::string(field) + " from");
    }
    auto type = static_cast<jclass>(owner.ref);
    jfieldID id =
        env->GetStaticFieldID(type, std::string(field).c_str(), std::string(signature).c_str());
    // Checked before id is used: reading through a null field id is undefined.
    ThrowIfPending(env, "no static field " + std::string(field));
    jobject value = env->GetStaticObjectField(type, id);
    ThrowIfPending(env, "the static field " + std::string(field) + " cannot be read");
    return JavaObject{Global(env, value)};
}

JavaObject JniBridge::CallObjectMethod(JavaObject target, std::string_view method,
                                       std::string_view text) {
    JNIEnv* env = Env(vm_);
    auto object = static_cast<jobject>(target.ref);
    jmethodID id = Method(env, object, method, "(Ljava/lang/String;)Ljava/lang/Object;");
    jstring argument = env->NewStringUTF(std::string(text).c_str());
    ThrowIfPending(env, "the text cannot be passed to Java");
    jobject result = env->CallObjectMethod(object, id, argument);
    // Released before the check, which may leave by throwing. The same order is kept for the array
    // below.
    env->DeleteLocalRef(argument);
    ThrowIfPending(env, std::string(method) + " failed");
    return JavaObject{Global(env, result)};
}

void JniBridge::CallVoidMethod(JavaObject target, std::string_view method, int64_t value) {
    JNIEnv* env = Env(vm_);
    auto object = static_cast<jobject>(target.ref);
    jmethodID id = Method(env, object, method, "(J)V");
    env->CallVoidMethod(object, id, static_cast<jlong>(value));
    ThrowIfPending(env, std::string(method) + " failed");
}

void JniBridge::CallVoidMethod(JavaObject target, std::string_view method,
                               std::span<const int64_t> values, int32_t index) {
    JNIEnv* env = Env(vm_);
    auto object = static_cast<jobject>(target.ref);
    // "([JI)V" is (long[], int) returning void; "(J)V" above takes one long and "()V" below takes
    // nothing.
    jmethodID id = Method(env, object, method, "([JI)V");
    jlongArray array = env->NewLongArray(static_cast<jsize>(values.size()));
    ThrowIfPending(env, "the array cannot be passed to Java");
    // The cast below reads the int64_t values as jlong, which needs equal sizes.
    static_assert(sizeof(jlong) == sizeof(int64_t));
    // Copies the values into the Java array, so the span need only live for this call.
    env->SetLongArrayRegion(array, 0, static_cast<jsize>(values.size()),
                            reinterpret_cast<const jlong*>(values.data()));
    env->CallVoidMethod(object, id, array, static_cast<jint>(index));
    env->DeleteLocalRef(array);
    ThrowIfPending(env, std::string(method) + " failed");
}

void JniBridge::CallVoidMethod(JavaObject target, std::string_view method) {
    JNIEnv* env = Env(vm_);
    auto object = static_cast<jobject>(target.ref);
    jmethodID id = Method(env, object, method, "()V");
    env->CallVoidMethod(object, id);
    ThrowIfPending(env, std::string(method) + " failed");
}

}  // namespace platform

#endif
