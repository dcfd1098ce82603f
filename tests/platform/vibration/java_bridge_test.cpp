// The Java bridge, over JNI against a real Java virtual machine running our stand-in activity
// (java/halvorn/bridge), and the desktop's stand-in bridge.

#include <gtest/gtest.h>

#include <dlfcn.h>

#include <functional>
#include <vector>

#include "platform/vibration/desktop_vibrator.h"
#include "platform/vibration/jni_bridge.h"

#ifdef HALVORN_LIBJVM
#include <jni.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#endif

namespace {

constexpr const char* kActivityClass = "halvorn/bridge/PlayerActivity";
// A field lookup takes this descriptor form, with L and a semicolon around the name; FindClass
// takes the bare slashed name above.
constexpr const char* kActivityType = "Lhalvorn/bridge/PlayerActivity;";

#ifdef HALVORN_LIBJVM
// Each test runs its virtual machine in a child process of its own: JNI allows one machine per
// process and never a second, and the machine's threads and guard pages do not survive the leak
// checker's scan at exit. The child reports what went wrong through a pipe and leaves with
// _exit, past the exit handlers. The body returns the failures it found, one a line.
std::string InChildWithJvm(const std::function<std::string(JavaVM*)>& body) {
    // Made before the fork so that both processes hold it: the child writes to channel[1], the
    // parent reads from channel[0].
    int channel[2];
    if (pipe(channel) != 0) {
        return "no pipe to a child";
    }
    const pid_t child = fork();
    if (child == 0) {
        close(channel[0]);
        std::string failures;
        void* lib = dlopen(HALVORN_LIBJVM, RTLD_NOW);
        using Create = jint (*)(JavaVM**, void**, void*);
        // A library that does not load and a missing symbol both leave this null, and are reported
        // together below.
        auto create = lib ? reinterpret_cast<Create>(dlsym(lib, "JNI_CreateJavaVM")) : nullptr;
        // Kept in a named string because the option points into its buffer, which must still exist
        // when the machine is created.
        std::string classPath = std::string("-Djava.class.path=") + HALVORN_JAVA_CLASSES;
        JavaVMOption options[] = {
            {classPath.data(), nullptr},
            {const_cast<char*>("-Xrs"), nullptr}};  // leaves our signals alone
        // The 2 must match the length of options. JNI_FALSE makes creation fail on an option the
        // machine does not know, instead of ignoring it.
        JavaVMInitArgs args{JNI_VERSION_1_8, 2, options, JNI_FALSE};
        JavaVM* vm = nullptr;
        void* env = nullptr;
        if (create == nullptr || create(&vm, &env, &args) != JNI_OK) {
            failures = std::string("the Java virtual machine does not start: ") + HALVORN_LIBJVM;
        } else {
            // An exception that got out of here would unwind into the child's copy of the test
            // program and never reach _exit.
            try {
                failures = body(vm);
            } catch (const std::exception& e) {
                failures = std::string("unexpected: ") + e.what();
            }
        }
        const ssize_t unused = write(channel[1], failures.data(), failures.size());
        (void)unused;
        // Zero even when checks failed: those travel as text, and the status only tells whether
        // the child got this far.
        _exit(0);
    }
    // While the parent holds its own copy of the write end, the read loop below would never see
    // the end of the stream.
    close(channel[1]);
    std::string failures;
    char buffer[4096];
    // Reading comes before waiting: a child with more text than the pipe holds blocks in write
    // until someone reads, and would never exit.
    for (ssize_t n; (n = read(channel[0], buffer, sizeof buffer)) > 0;) {
        failures.append(buffer, static_cast<size_t>(n));
    }
    close(channel[0]);
    int status = 0;
    waitpid(child, &status, 0);
    // Catches a child that died before it could write, whose empty text would otherwise pass as
    // success. The number is the raw wait status, so on Linux an exit code of 1 shows as 256.
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        failures += "the child died (status " + std::to_string(status) + ")";
    }
    return failures;
}

// What the stand-in recorded since the last look (read with plain JNI: this is the test's side).
std::string TakeCalls(JavaVM* vm) {
    JNIEnv* env = nullptr;
    // The body runs on the thread that created the machine, which is therefore already attached
    // and has an environment to get.
    vm->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_8);
    jclass type = env->FindClass(kActivityClass);
    jmethodID take = env->GetStaticMethodID(type, "takeCalls", "()Ljava/lang/String;");
    auto text = static_cast<jstring>(env->CallStaticObjectMethod(type, take));
    const char* chars = env->GetStringUTFChars(text, nullptr);
    // Copied before the release below, after which chars is no longer valid.
    std::string calls = chars;
    env->ReleaseStringUTFChars(text, chars);
    return calls;
}

// Failure lines in the child, where gtest's assertions would be lost.
struct Checks {
    std::string failures;
    // A failed check only adds a line and the body goes on, so one run can report several
    // failures.
    void Expect(bool ok, const std::string& what) {
        if (!ok) {
            failures += what + "\n";
        }
    }
    void Equal(const std::string& actual, const std::string& expected, const std::string& what) {
        Expect(actual == expected, what + ": got\n" + actual + "\ninstead of\n" + expected);
    }
    // Only JavaError counts as the expected outcome. Another exception passes through to
    // InChildWithJvm, whose "unexpected" line then replaces the lines gathered so far, since the
    // body never returns them.
    template <class F>
    void Throws(F&& call, const std::string& what) {
        try {
            call();
            failures += what + ": no JavaError\n";
        } catch (const platform::JavaError&) {
        }
    }
};

// Asked in the parent before forking, so a missing library skips the test, while one that is there
// but does not start fails it.
bool HaveJvm() {
    return std::filesystem::exists(HALVORN_LIBJVM);
}
#endif

}  // namespace

TEST(JavaBridge, TheVibrationServicesCallsReachTheJavaSideWithTheirArguments) {
#ifndef HALVORN_LIBJVM
    GTEST_SKIP() << "built without a JDK (openjdk-17-jdk-headless): the JNI bridge is not tested";
#else
    if (!HaveJvm()) {
        GTEST_SKIP() << "no Java virtual machine at " << HALVORN_LIBJVM;
    }
    EXPECT_EQ(
        InChildWithJvm([](JavaVM* vm) {
            Checks check;
            platform::JniBridge bridge(vm);
            // Binding, as the vibration service does it on first use.
            const auto activityClass = bridge.FindClass(kActivityClass);
            const auto activity =
                bridge.GetStaticObjectField(activityClass, "currentActivity", kActivityType);
            const auto vibrator = bridge.CallObjectMethod(activity, "getSystemService", "vibrator");
            check.Expect(static_cast<bool>(activityClass) && static_cast<bool>(activity) &&
                             static_cast<bool>(vibrator),
                         "binding gave an empty handle");
            // Null is an answer, not a failure: it arrives as an empty handle without a JavaError,
            // and the call still appears in the log below.
            check.Expect(!bridge.CallObjectMethod(activity, "getSystemService", "camera"),
                         "an unknown service is Java's null");

            // The last entry does not fit in 32 bits, so narrowing the array's elements on the way
            // would change the logged text.
            const std::vector<int64_t> pattern = {0, 10, 50, 4'000'000'000'000LL};
            bridge.CallVoidMethod(vibrator, "vibrate", 10);
            bridge.CallVoidMethod(vibrator, "vibrate", int64_t{9'000'000'000});  // beyond 32 bits
            bridge.CallVoidMethod(vibrator, "vibrate", pattern, -1);
            bridge.CallVoidMethod(vibrator, "vibrate");
            bridge.CallVoidMethod(vibrator, "cancel");
            // Nothing has taken the log before, so it also holds the two getSystemService calls,
            // in the order they were made.
            check.Equal(TakeCalls(vm),
                        "getSystemService(vibrator)\ngetSystemService(camera)\nvibrate(10)\n"
                        "vibrate(9000000000)\nvibrate([0, 10, 50, 4000000000000], -1)\n"
                        "vibrate()\ncancel()",
                        "the calls the stand-in saw");
            return check.failures;
        }),
        "");
#endif
}

TEST(JavaBridge, AFailureOnTheJavaSideComesBackAsAJavaErrorAndClearsIt) {
#ifndef HALVORN_LIBJVM
    GTEST_SKIP() << "built without a JDK (openjdk-17-jdk-headless): the JNI bridge is not tested";
#else
    if (!HaveJvm()) {
        GTEST_SKIP() << "no Java virtual machine at " << HALVORN_LIBJVM;
    }
    EXPECT_EQ(
        InChildWithJvm([](JavaVM* vm) {
            Checks check;
            platform::JniBridge bridge(vm);
            check.Throws([&] { bridge.FindClass("halvorn/bridge/NoSuchActivity"); }, "no class");
            // Also shows that the failed lookup left no Java exception pending, with which JNI
            // does not allow another class lookup.
            const auto activityClass = bridge.FindClass(kActivityClass);
            check.Throws(
                [&] {
                    // The field exists, as the lookup after this shows, but JNI matches name and
                    // type together.
                    bridge.GetStaticObjectField(activityClass, "currentActivity",
                                                "Ljava/lang/String;");
                },
                "a field of the wrong type");
            const auto activity =
                bridge.GetStaticObjectField(activityClass, "currentActivity", kActivityType);
            const auto vibrator = bridge.CallObjectMethod(activity, "getSystemService", "vibrator");
            // Written out instead of using Throws because the message is checked too: it must
            // carry Java's exception class and text.
            try {
                bridge.CallVoidMethod(vibrator, "vibrate", -5);  // the stand-in throws
                check.Expect(false, "an exception in Java came back as nothing");
            } catch (const platform::JavaError& e) {
                check.Expect(
                    std::string(e.what()).find("IllegalArgumentException: negative duration -5") !=
                        std::string::npos,
                    std::string("the Java exception's text: ") + e.what());
            }
            check.Throws([&] { bridge.CallVoidMethod(vibrator, "rumble"); }, "no method");
            check.Throws([&] { bridge.CallVoidMethod(platform::JavaObject{}, "vibrate", 1); },
                         "no object");
            // Empties the log of the binding and of whatever the failed calls left, so the
            // comparison below sees one call only.
            TakeCalls(vm);
            bridge.CallVoidMethod(vibrator, "vibrate", 10);  // still works after each failure
            check.Equal(TakeCalls(vm), "vibrate(10)", "a call after the failures");
            return check.failures;
        }),
        "");
#endif
}

TEST(JavaBridge, OnTheDesktopTheVibratorIsAControllersRumbleAndReturnsAtOnce) {
    platform::JavaBridge& bridge = platform::CurrentJavaBridge();
    const auto activity = bridge.GetStaticObjectField(bridge.FindClass(kActivityClass),
                                                      "currentActivity", kActivityType);
    const auto vibrator = bridge.CallObjectMethod(activity, "getSystemService", "vibrator");
    ASSERT_TRUE(vibrator);
    EXPECT_FALSE(bridge.CallObjectMethod(activity, "getSystemService", "audio"));

    auto& desktop = platform::DesktopVibrator::Get();
    struct Case {
        const char* call;
        std::function<void()> make;
        int64_t rumbleMs;
    };
    // Entries alternate between pause and rumble, starting with a pause: 100 off, 30 on, 50 off,
    // 40 on, 20 off. Only the rumbles count, so 30 + 40 gives the 70 expected below.
    const std::vector<int64_t> pattern = {100, 30, 50, 40, 20};
    // A cancel is a request as well, with a rumble length of 0.
    const Case cases[] = {
        {"vibrate(10)", [&] { bridge.CallVoidMethod(vibrator, "vibrate", 10); }, 10},
        {"vibrate(pattern)", [&] { bridge.CallVoidMethod(vibrator, "vibrate", pattern, 0); }, 70},
        {"vibrate()", [&] { bridge.CallVoidMethod(vibrator, "vibrate"); },
         platform::DesktopJavaBridge::kTickMs},
        {"cancel()", [&] { bridge.CallVoidMethod(vibrator, "cancel"); }, 0},
    };
    for (const Case& c : cases) {
        // The vibrator's count carries on from case to case, so each case is measured against the
        // value just before it.
        const int before = desktop.requests();
        c.make();
        EXPECT_EQ(desktop.requests(), before + 1) << c.call;
        EXPECT_EQ(desktop.lastRumbleMs(), c.rumbleMs) << c.call;
    }
    // The activity is a valid handle, so the error comes from calling vibrate on the wrong object,
    // not from an empty one.
    EXPECT_THROW(bridge.CallVoidMethod(activity, "vibrate", 10), platform::JavaError)
        << "only the vibrator vibrates";
    EXPECT_THROW(bridge.CallVoidMethod(vibrator, "buzz"), platform::JavaError);
}
