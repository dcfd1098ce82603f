#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "platform/core/runtime.h"
#include "platform/input/input_system.h"
#include "platform/loop/driver.h"
#include "platform/register.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_system.h"
#include "support/temp_folder.h"

namespace platform::testing {

// A runtime with the toolkit, headless at 1080 x 1920 (one canvas unit per pixel), optionally
// without drawing at all.
struct Toolkit {
    explicit Toolkit(bool drawing = false, std::filesystem::path assets = HALVORN_SOURCE_ASSETS,
                     int width = 1080, int height = 1920)
        : runtime(Classes(), Options(std::move(assets))),
          driver(runtime, DriverOptions{ScreenOptions{true, width, height}, drawing}) {}

    // The runtime's own classes only: toolkit tests do not depend on the games.
    static const ClassRegistry& Classes() {
        static const ClassRegistry registry = [] {
            ClassRegistry r;
            RegisterPlatformComponents(r);
            return r;
        }();
        return registry;
    }

    static RuntimeOptions Options(std::filesystem::path assets) {
        RuntimeOptions o;
        o.assetRoot = std::move(assets);
        return o;
    }

    void Frames(int n, float dt = 1.0f / 60.0f) {
        for (int i = 0; i < n; ++i) {
            driver.RunFrame(dt);
        }
    }

    // The centre of an object's rectangle in output pixels (y up), for injected taps.
    Vec2 PixelOf(const Object& object) {
        Vec2 c[4];
        object.GetComponent<RectTransform>()->WorldCorners(c);
        const float scale = static_cast<float>(driver.ui().viewport().w) / 1080.0f;
        return Vec2{(c[0].x + c[2].x) / 2, (c[0].y + c[2].y) / 2} * scale;
    }

    void Tap(Vec2 pixel) {
        driver.input().InjectTouchBegan(0, pixel);
        driver.input().InjectTouchEnded(0, pixel);
        Frames(2);
    }

    Runtime runtime;
    Driver driver;
};

}  // namespace platform::testing
