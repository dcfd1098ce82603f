/*
 * Checks which Java calls a vibration request turns into, and that the lookups behind them are
 * done once and then reused. The fixture installs a bridge that logs each call as a line of text,
 * and the tests compare those lines. The bound handles outlive a single test, so each test unbinds
 * before it starts and again when it ends. The last test runs without the recording bridge and
 * reads the desktop rumble instead.
 */
#include "shared/vibration.h"

#include "platform/vibration/desktop_vibrator.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// A Java side that writes down every call and hands out distinct handles.
class RecordingBridge : public platform::JavaBridge {
  public:
    std::vector<std::string> calls;
    // Makes CallObjectMethod throw, which breaks the binding at its last lookup.
    bool failBinding = false;

    platform::JavaClass FindClass(std::string_view name) override {
        calls.push_back("FindClass " + std::string(name));
        // A handle is just the address of a member, so it stays distinct and valid as long as this
        // bridge lives.
        return {&activity};
    }
    platform::JavaObject GetStaticObjectField(platform::JavaClass owner, std::string_view field,
                                              std::string_view signature) override {
        calls.push_back("GetStaticObjectField " + std::string(field) + " " +
                        std::string(signature) +
                        (owner.ref == &activity ? " on activity class" : " on ?"));
        return {&current};
    }
    platform::JavaObject CallObjectMethod(platform::JavaObject target, std::string_view method,
                                          std::string_view text) override {
        // Logged before the throw, so a failed lookup leaves its line too.
        calls.push_back(std::string(method) + "(" + std::string(text) + ")" + On(target));
        if (failBinding) {
            throw platform::JavaError("no vibrator service");
        }
        return {&vibrator};
    }
    void CallVoidMethod(platform::JavaObject target, std::string_view method,
                        int64_t value) override {
        calls.push_back(std::string(method) + "(" + std::to_string(value) + ")" + On(target));
    }
    void CallVoidMethod(platform::JavaObject target, std::string_view method,
                        std::span<const int64_t> values, int32_t index) override {
        std::string list;
        // Every value gets a comma after it, the last one included: {0, 50} is logged as
        // "[0,50,]".
        for (int64_t v : values) {
            list += std::to_string(v) + ",";
        }
        calls.push_back(std::string(method) + "([" + list + "], " + std::to_string(index) + ")" +
                        On(target));
    }
    void CallVoidMethod(platform::JavaObject target, std::string_view method) override {
        calls.push_back(std::string(method) + "()" + On(target));
    }

  private:
    // Turns a handle back into words. One that this bridge did not hand out as an object shows as
    // "on ?", so a mix-up appears as a plain text difference.
    std::string On(platform::JavaObject target) const {
        return target.ref == &current    ? " on activity"
               : target.ref == &vibrator ? " on vibrator"
                                         : " on ?";
    }
    int activity = 0, current = 0, vibrator = 0;
};

class VibrationTest : public testing::Test {
  protected:
    void SetUp() override {
        // Drops handles left by an earlier test; otherwise the first request would skip the
        // lookups that the tests expect in the log.
        Halvorn::Vibration::Unbind();
        platform::SetJavaBridge(&bridge);
    }
    void TearDown() override {
        // The bridge is a member and dies with the fixture, so the platform must stop pointing at
        // it first.
        platform::SetJavaBridge(nullptr);
        Halvorn::Vibration::Unbind();
    }
    RecordingBridge bridge;
};

TEST_F(VibrationTest, FirstRequestBindsOnceAndLaterOnesReuseTheHandles) {
    Halvorn::Vibration::Vibrate(int64_t{10});
    Halvorn::Vibration::Vibrate(int64_t{10});
    const int64_t pattern[] = {0, 50, 100, 50};
    Halvorn::Vibration::Vibrate(pattern, -1);
    Halvorn::Vibration::Cancel();
    // The whole log is compared, so a repeated lookup or a changed order fails as surely as a
    // missing call.
    EXPECT_EQ(bridge.calls, (std::vector<std::string>{
                                "FindClass halvorn/bridge/PlayerActivity",
                                "GetStaticObjectField currentActivity "
                                "Lhalvorn/bridge/PlayerActivity; on activity class",
                                "getSystemService(vibrator) on activity",
                                "vibrate(10) on vibrator",
                                "vibrate(10) on vibrator",
                                "vibrate([0,50,100,50,], -1) on vibrator",
                                "cancel() on vibrator",
                            }));
    EXPECT_TRUE(Halvorn::Vibration::HasVibrator());
}

TEST_F(VibrationTest, ArgumentlessRequestIsAPlainBuzz) {
    Halvorn::Vibration::Vibrate();
    // Only the last line counts, because this first request also logs the lookups ahead of it.
    EXPECT_EQ(bridge.calls.back(), "vibrate(400) on vibrator");
}

TEST_F(VibrationTest, BridgeFailureReachesTheCallerAndTheNextRequestBindsAgain) {
    bridge.failBinding = true;
    EXPECT_THROW(Halvorn::Vibration::Vibrate(int64_t{10}), platform::JavaError);
    bridge.failBinding = false;
    // The failed attempt has already logged a FindClass line. Without clearing, the check on the
    // front line would pass even if the second request did not bind again.
    bridge.calls.clear();
    Halvorn::Vibration::Vibrate(int64_t{10});
    EXPECT_EQ(bridge.calls.front(), "FindClass halvorn/bridge/PlayerActivity");
    EXPECT_EQ(bridge.calls.back(), "vibrate(10) on vibrator");
}

// On the desktop the platform's stand-in bridge serves the same calls: a request returns and
// reaches the rumble.
TEST(VibrationOnTheDesktop, RequestsReachTheRumble) {
    // This test has no fixture, so it clears the binding and the bridge itself.
    Halvorn::Vibration::Unbind();
    platform::SetJavaBridge(nullptr);
    auto& rumble = platform::DesktopVibrator::Get();
    // The rumble object is shared, so the count is compared with its value before the request, not
    // with zero.
    const int before = rumble.requests();
    Halvorn::Vibration::Vibrate(int64_t{10});
    EXPECT_EQ(rumble.requests(), before + 1);
    EXPECT_EQ(rumble.lastRumbleMs(), 10);
    Halvorn::Vibration::Cancel();
    EXPECT_EQ(rumble.lastRumbleMs(), 0);
    Halvorn::Vibration::Unbind();
}

}  // namespace
