// halvorn: the game, in a window or headless.

#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/core/log.h"
#include "platform/core/runtime.h"
#include "platform/render/driver.h"
#include "platform/render/picture.h"
#include "platform/prefs/preferences.h"
#include "registry/register_all.h"

namespace {

struct Options {
    bool headless = false;
    std::string scene = "demo";
    std::string dataDir;
    uint64_t seed = 0;
    uint64_t clockMs = 0;
    int frames = 300;
    int width = 0;  // 0: the mode's default size
    int height = 0;
    std::string screenshot;
};

void Usage() {
    std::fprintf(stderr,
                 "usage: halvorn [--headless] [--scene NAME] [--data-dir DIR] [--seed N]\n"
                 "               [--clock-ms N] [--frames N] [--size WxH] [--screenshot FILE]\n");
}

bool Parse(int argc, char** argv, Options& options) {
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        auto next = [&](const char* what) -> const char* {
            if (i + 1 >= argc) {
                std::fprintf(stderr, "halvorn: %s needs %s\n", arg.c_str(), what);
                return nullptr;
            }
            return argv[++i];
        };
        const char* value = nullptr;
        if (arg == "--headless") {
            options.headless = true;
        } else if (arg == "--scene" && (value = next("a scene name"))) {
            options.scene = value;
        } else if (arg == "--data-dir" && (value = next("a folder"))) {
            options.dataDir = value;
        } else if (arg == "--seed" && (value = next("a number"))) {
            options.seed = std::strtoull(value, nullptr, 10);
        } else if (arg == "--clock-ms" && (value = next("a number"))) {
            options.clockMs = std::strtoull(value, nullptr, 10);
        } else if (arg == "--frames" && (value = next("a number"))) {
            options.frames = std::atoi(value);
        } else if (arg == "--size" && (value = next("a size like 1080x1920"))) {
            if (std::sscanf(value, "%dx%d", &options.width, &options.height) != 2 || options.width <= 0 ||
                options.height <= 0) {
                std::fprintf(stderr, "halvorn: --size takes WIDTHxHEIGHT, not %s\n", value);
                return false;
            }
        } else if (arg == "--screenshot" && (value = next("a file"))) {
            options.screenshot = value;
        } else {
            if (value == nullptr && arg.starts_with("--") &&
                (arg == "--scene" || arg == "--data-dir" || arg == "--seed" ||
                 arg == "--clock-ms" || arg == "--frames" || arg == "--size" || arg == "--screenshot")) {
                return false;
            }
            std::fprintf(stderr, "halvorn: unknown option %s\n", arg.c_str());
            return false;
        }
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    Options options;
    if (!Parse(argc, argv, options)) {
        Usage();
        return 2;
    }
    const std::filesystem::path dataDir = options.dataDir.empty()
                                              ? platform::DefaultDataDirectory()
                                              : std::filesystem::path(options.dataDir);
    std::error_code ec;
    std::filesystem::create_directories(dataDir, ec);
    platform::log::OpenFile(dataDir / "halvorn.log");
    auto prefs = platform::Preferences::Open(dataDir / "prefs.sqlite");

    platform::RuntimeOptions runtimeOptions;
    runtimeOptions.assetRoot = HALVORN_SOURCE_ASSETS;
    runtimeOptions.seed = options.seed;
    runtimeOptions.clockStartMs = options.clockMs;
    platform::Runtime runtime(AllComponents(), runtimeOptions);
    runtime.SetPreferences(prefs.get());

    platform::DriverOptions driverOptions;
    driverOptions.screen.headless = options.headless;
    driverOptions.screen.width = options.width > 0 ? options.width : options.headless ? 1080 : 540;
    driverOptions.screen.height = options.height > 0 ? options.height : options.headless ? 1920 : 960;
    platform::Driver driver(runtime, driverOptions);
    if (!driver.ok()) {
        std::fprintf(stderr, "halvorn: no screen: %s\n", driver.error().c_str());
        return 1;
    }

    std::string error;
    if (!runtime.LoadSceneNow(options.scene, &error)) {
        std::fprintf(stderr, "halvorn: the scene \"%s\" cannot be loaded:\n%s\n",
                     options.scene.c_str(), error.c_str());
        return 1;
    }
    if (options.headless) {
        for (int frame = 0; frame < options.frames && !runtime.quitRequested(); ++frame) {
            if (frame == options.frames - 1 && !options.screenshot.empty()) {
                driver.RequestScreenshot();
            }
            driver.RunFrame(1.0f / 60.0f);
        }
    } else {
        driver.RunWindow();
    }
    if (!options.screenshot.empty()) {
        if (!options.headless) {
            // The window's last frame is gone once presented; draw one more to keep.
            driver.RequestScreenshot();
            driver.RunFrame(0);
        }
        const platform::SurfacePtr shot = driver.TakeScreenshot();
        if (!platform::SavePng(shot.get(), options.screenshot, &error)) {
            std::fprintf(stderr, "halvorn: no screenshot: %s\n", error.c_str());
            return 1;
        }
    }
    return 0;
}
