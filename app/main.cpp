// halvorn: the game, in a window or headless, optionally driven by the automation console.

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <random>
#include <string>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include "cli/console_hooks.h"
#include "cli/options.h"
#include "frame/app_icon.h"
#include "platform/audio/audio_device.h"
#include "platform/automation/console.h"
#include "platform/core/log.h"
#include "platform/core/preferences.h"
#include "platform/core/runtime.h"
#include "platform/loop/driver.h"
#include "platform/render/picture.h"
#include "platform/services/app_services.h"
#include "platform/ui/renderer.h"
#include "platform/window/window_placement.h"
#include "registry/register_all.h"
#ifdef __EMSCRIPTEN__
#include "web/browser.h"
#endif

namespace {

// The scene a plain start opens.
constexpr const char* kFirstScene = "gate";

// Headless runs repeat exactly unless told otherwise; a player's window gets fresh randomness.
uint64_t SeedFor(const Options& options) {
    if (options.seed) {
        return *options.seed;
    }
    // random_device yields an unsigned int, so a random seed covers only that type's range, while
    // --seed accepts the full 64 bits.
    return options.headless ? 0 : std::random_device{}();
}

// An explicit clock wins in both modes. Without one, a headless run starts at 0, so whatever
// depends on the date comes out the same each time, and a window starts at the present time.
uint64_t ClockStartFor(const Options& options) {
    if (options.clockMs) {
        return *options.clockMs;
    }
    if (options.headless) {
        return 0;
    }
    using namespace std::chrono;
    return static_cast<uint64_t>(
        duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count());
}

// The data of an installed game lies beside its binary (bin/../share/halvorn/assets); a game run
// from its build tree reads the source tree's.
std::filesystem::path AssetRoot() {
    std::error_code ec;
    const std::filesystem::path binary = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (!ec) {
        const std::filesystem::path installed =
            binary.parent_path().parent_path() / HALVORN_INSTALLED_ASSETS;
        if (std::filesystem::is_directory(installed, ec)) {
            return installed;
        }
    }
    return HALVORN_SOURCE_ASSETS;
}

// The window's place, size and fullscreen state live in a small file beside the store.
std::filesystem::path WindowFile(const std::filesystem::path& dataDir) {
    return dataDir / "window.json";
}

// Writes the screenshot a run was asked for, once its frames are drawn: 0, or 1 when it could not.
int SaveScreenshot(const Options& options, platform::Driver& driver) {
    if (options.screenshot.empty()) {
        return 0;
    }
    std::string error;
    const platform::SurfacePtr shot = driver.TakeScreenshot();
    if (!platform::SavePng(shot.get(), options.screenshot, &error)) {
        std::fprintf(stderr, "halvorn: no screenshot: %s\n", error.c_str());
        return 1;
    }
    return 0;
}

int RunPlain(const Options& options, platform::Driver& driver,
             const std::filesystem::path& dataDir) {
    if (!options.headless) {
        driver.RunWindow();
        std::string error;
        if (!platform::WriteWindowState(WindowFile(dataDir), driver.screen()->windowState(),
                                        error)) {
            platform::log::Warning("the window's place is not kept: " + error);
        }
        return 0;
    }
    for (int frame = 0; frame < options.frames && !driver.runtime().quitRequested(); ++frame) {
        if (frame == options.frames - 1 && !options.screenshot.empty()) {
            driver.RequestScreenshot();
        }
        driver.RunFrame(1.0 / 60.0);
    }
    return SaveScreenshot(options, driver);
}

// Draws and shows the first frame, then tells when it was shown: after main began, and on the
// monotonic clock, which a script that started the process compares with its own start.
int RunFirstFrame(const Options& options, platform::Driver& driver,
                  std::chrono::steady_clock::time_point mainBegan) {
    if (driver.renderer() != nullptr) {
        driver.renderer()->SetAlwaysDraw(true);
    }
    if (!options.screenshot.empty()) {
        driver.RequestScreenshot();
    }
    driver.RunFrame(1.0 / 60.0);
    const auto shown = std::chrono::steady_clock::now();
    using Ms = std::chrono::duration<double, std::milli>;
    std::printf("first frame shown %.1f ms after main began (monotonic clock %.3f ms)\n",
                Ms(shown - mainBegan).count(), Ms(shown.time_since_epoch()).count());
    std::fflush(stdout);
    return SaveScreenshot(options, driver);
}

}  // namespace

int main(int argc, char** argv) {
    const auto mainBegan = std::chrono::steady_clock::now();
#if defined(__GLIBC__)
    // Pictures and textures (most of what the game holds) are each given pages of their own and
    // returned when freed. The C library would otherwise raise this bound to the largest block
    // freed so far (a full-screen picture, 8 MB) and serve later ones from its heap, which keeps
    // the pages of every hole between them: 12 MiB more at the peak of a run that plays both games.
    mallopt(M_MMAP_THRESHOLD, 128 * 1024);
#endif
    std::string error;
    const std::optional<Options> parsed = ParseOptions(argc, argv, error);
    if (!parsed) {
        std::fprintf(stderr, "halvorn: %s\n%s", error.c_str(), UsageText());
        return 2;
    }
    const Options& options = *parsed;
    if (options.help) {
        std::printf("%s\n%s", HelpText(), UsageText());
        return 0;
    }
    if (options.version) {
        std::printf("halvorn %s\n", HALVORN_VERSION);
        return 0;
    }
    const bool automated = options.console || !options.script.empty();

    const std::filesystem::path dataDir = options.dataDir.empty()
                                              ? platform::DefaultDataDirectory()
                                              : std::filesystem::path(options.dataDir);
    std::error_code ec;
    std::filesystem::create_directories(dataDir, ec);
    platform::log::OpenFile(dataDir / "halvorn.log");
    if (!options.dataDir.empty()) {
        platform::SetCacheDirectory(dataDir / "cache");  // an isolated run keeps everything there
    }
    // The console's replies own standard output; log lines stay in the log file.
    platform::log::SetEchoToStderr(!automated);
    auto prefs = platform::Preferences::Open(dataDir / "prefs.sqlite");

    platform::RuntimeOptions runtimeOptions;
    runtimeOptions.assetRoot = AssetRoot();
    platform::log::Info("assets: " + runtimeOptions.assetRoot.string());
    runtimeOptions.seed = SeedFor(options);
    runtimeOptions.clockStartMs = ClockStartFor(options);
    platform::Runtime runtime(AllComponents(), runtimeOptions);
    runtime.SetPreferences(prefs.get());

    platform::DriverOptions driverOptions;
    driverOptions.screen.headless = options.headless;
    // Pictures the game draws by code are kept between runs, so a start draws instead of making.
    driverOptions.pictureCache = platform::CacheDirectory() / "pictures";
    driverOptions.screen.width = options.width > 0 ? options.width : options.headless ? 1080 : 540;
    driverOptions.screen.height = options.height > 0 ? options.height
                                  : options.headless ? 1920
                                                     : 960;
    platform::SurfacePtr icon;
    if (!options.headless) {
        icon = DrawAppIcon(64);
        driverOptions.screen.icon = icon.get();
        // A size on the command line is taken as it is; otherwise the window opens where the last
        // one closed, or fitted to the display the first time.
        driverOptions.screen.fitDisplay = options.width == 0;
        if (options.width == 0) {
            std::string problem;
            driverOptions.screen.kept = platform::ReadWindowState(WindowFile(dataDir), problem);
            if (!problem.empty()) {
                platform::log::Warning(problem);
            }
        }
    }
    platform::Driver driver(runtime, driverOptions);
    if (!driver.ok()) {
        std::fprintf(stderr, "halvorn: no screen: %s\n%s", driver.error().c_str(),
                     options.headless
                         ? ""
                         : "To play without a display, run: halvorn --headless --console\n");
        return 1;
    }

    if (!options.openWith.empty()) {
        platform::SetDesktopHandler(options.openWith);
    } else if (options.headless) {
        // Nobody sits at a headless run: shared pictures and links are recorded and logged, and
        // handed to a handler that opens nothing.
        platform::SetDesktopHandler("true");
    }
    if (!options.headless) {
        // A player hears the game; headless runs and tests stay on the silent device.
        platform::AudioDevice::Get().Choose(platform::AudioOutput::System);
    }

    const std::string scene = options.scene.empty() ? kFirstScene : options.scene;
    if (!runtime.LoadSceneNow(scene, &error)) {
        std::fprintf(stderr, "halvorn: the scene \"%s\" cannot be loaded:\n%s\n", scene.c_str(),
                     error.c_str());
        return 1;
    }

    if (options.firstFrame) {
        return RunFirstFrame(options, driver, mainBegan);
    }
#ifdef __EMSCRIPTEN__
    RunInBrowser(driver, prefs.get());
#endif
    if (!automated) {
        return RunPlain(options, driver, dataDir);
    }
    platform::Console console(runtime, MakeConsoleHooks(driver));
    if (options.console) {
        console.RunInteractive(std::cin, std::cout);
        return 0;
    }
    std::ifstream script(options.script);
    if (!script) {
        std::fprintf(stderr, "halvorn: cannot read the script %s\n", options.script.c_str());
        return 2;
    }
    return console.RunScript(script, std::cout);
}
