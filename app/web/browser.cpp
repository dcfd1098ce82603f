#include "web/browser.h"

#include <algorithm>
#include <ctime>
#include <memory>
#include <string>

#include <SDL.h>
#include <emscripten.h>

#include "cli/console_hooks.h"
#include "platform/automation/console.h"
#include "platform/core/preferences.h"
#include "platform/core/runtime.h"
#include "platform/loop/driver.h"
#include "platform/render/screen.h"

namespace {

struct Page {
    platform::Driver* driver = nullptr;
    std::unique_ptr<platform::Console> console;
    platform::Event<std::string_view>::Connection changed;
    platform::Event<>::Connection cleared;
    double lastMs = 0;
    std::string reply;
};

Page& ThePage() {
    static Page page;
    return page;
}

// The store's folder is a copy in memory of what IndexedDB holds; every change is written back
// (the page's script runs one write at a time and folds the ones asked for meanwhile).
void Persist() {
    MAIN_THREAD_ASYNC_EM_ASM({
        if (Module.halvornPersist)
            Module.halvornPersist();
    });
}

void PrefChanged(std::string_view) {
    Persist();
}

void Frame() {
    Page& page = ThePage();
    const double now = emscripten_get_now();
    // A tab in the background gets no frames; coming back must not make the game jump ahead.
    const double dt = std::clamp((now - page.lastMs) / 1000.0, 0.0, 0.1);
    page.lastMs = now;
    page.driver->RunFrame(dt);
    if (page.driver->quit() || page.driver->runtime().quitRequested()) {
        // A page cannot close itself: the game ends and the page leaves for the one before.
        emscripten_cancel_main_loop();
        MAIN_THREAD_ASYNC_EM_ASM({
            if (Module.halvornClosed)
                Module.halvornClosed();
        });
    }
}

void PushKey(SDL_EventType type, SDL_Keycode key) {
    SDL_Event event{};
    event.type = type;
    event.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
    event.key.keysym.sym = key;
    event.key.keysym.scancode = SDL_GetScancodeFromKey(key);
    SDL_PushEvent(&event);
}

}  // namespace

extern "C" {

// The browser's back gesture or button: the game's back key, through the input path.
EMSCRIPTEN_KEEPALIVE void halvorn_back() {
    PushKey(SDL_KEYDOWN, SDLK_AC_BACK);
    PushKey(SDL_KEYUP, SDLK_AC_BACK);
}

// The canvas's size in the screen's pixels changed (a turned phone, a resized window).
EMSCRIPTEN_KEEPALIVE void halvorn_resize(int width, int height) {
    platform::Screen* screen = ThePage().driver->screen();
    if (screen != nullptr && screen->window() != nullptr && width > 0 && height > 0) {
        SDL_SetWindowSize(screen->window(), width, height);
    }
}

// The page is going away or out of sight: hold the game, or carry on.
EMSCRIPTEN_KEEPALIVE void halvorn_background(int background) {
    ThePage().driver->SetBackground(background != 0);
}

// One line of the automation console (docs/automation.md), for the page's tests: its reply.
EMSCRIPTEN_KEEPALIVE const char* halvorn_console(const char* line) {
    Page& page = ThePage();
    page.reply = page.console->Execute(line).text;
    return page.reply.c_str();
}

}  // extern "C"

void RunInBrowser(platform::Driver& driver, platform::Preferences* prefs) {
    Page& page = ThePage();
    page.driver = &driver;
    page.console = std::make_unique<platform::Console>(driver.runtime(), MakeConsoleHooks(driver));
    if (prefs != nullptr) {
        page.changed = prefs->changed().Subscribe(&PrefChanged);
        page.cleared = prefs->cleared().Subscribe(&Persist);
    }
    // The first local time asked for reads the time zone from the browser: asked here, not in the
    // frame of the first achievement, where it cost about 2 ms.
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    page.lastMs = emscripten_get_now();
    MAIN_THREAD_EM_ASM({
        if (Module.halvornStarted)
            Module.halvornStarted();
    });
    // 0 frames a second: one frame each time the browser paints (requestAnimationFrame).
    emscripten_set_main_loop(&Frame, 0, 1);
    __builtin_unreachable();
}
