#pragma once

// A test over the shipped assets and every component the app registers: a scene of the real
// games, stepped through a driver (input, layout, animation) that does not draw, at a screen
// size of the test's choosing. The preference store is emptied before and after each test.

#include <stdexcept>
#include <string>
#include <utility>

#include <gtest/gtest.h>

#include "platform/core/log.h"
#include "platform/core/math.h"
#include "platform/core/object.h"
#include "platform/core/preferences.h"
#include "platform/core/runtime.h"
#include "platform/loop/driver.h"
#include "platform/ui/rect_transform.h"
#include "registry/register_all.h"

namespace testsupport {

template <class Param>
class ShippedSceneTest : public testing::TestWithParam<Param> {
  protected:
    // A width or height of 0 keeps the driver's own.
    explicit ShippedSceneTest(int width = 0, int height = 0)
        : runtime(AllComponents(), Options()), driver(runtime, Screen(width, height)) {
        platform::log::SetEchoToStderr(false);
        runtime.prefs().DeleteAll();
    }
    ~ShippedSceneTest() override { runtime.prefs().DeleteAll(); }

    // Loads the scene and runs its first frames, so every Start has run.
    void Load(const char* scene) {
        std::string error;
        EXPECT_TRUE(runtime.LoadSceneNow(scene, &error)) << error;
        Frames(3);
    }
    void Frames(int count) {
        for (int i = 0; i < count; ++i) {
            driver.RunFrame(1.0f / 60);
        }
    }
    // The object at a path; throws when there is none, so the test stops there.
    platform::Object& Find(const std::string& path) {
        platform::Object* found = runtime.FindObject(path);
        if (found == nullptr) {
            throw std::runtime_error("no object at " + path);
        }
        return *found;
    }
    // The rectangle on the canvas: lower-left and upper-right corners.
    static std::pair<platform::Vec2, platform::Vec2> Box(const platform::Object& object) {
        platform::Vec2 corners[4];
        object.GetComponent<platform::RectTransform>()->WorldCorners(corners);
        return {corners[0], corners[2]};
    }
    static bool Overlap(const platform::Object& a, const platform::Object& b) {
        const auto [aMin, aMax] = Box(a);
        const auto [bMin, bMax] = Box(b);
        return aMin.x < bMax.x && bMin.x < aMax.x && aMin.y < bMax.y && bMin.y < aMax.y;
    }

    platform::Runtime runtime;
    platform::Driver driver;

  private:
    static platform::RuntimeOptions Options() {
        platform::RuntimeOptions options;
        options.assetRoot = HALVORN_SOURCE_ASSETS;
        return options;
    }
    static platform::DriverOptions Screen(int width, int height) {
        platform::DriverOptions options;
        options.drawing = false;
        if (width > 0 && height > 0) {
            options.screen.width = width;
            options.screen.height = height;
        }
        return options;
    }
};

}  // namespace testsupport
