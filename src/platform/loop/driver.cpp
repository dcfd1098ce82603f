#include "platform/loop/driver.h"

#include <algorithm>
#include <cmath>

#include "platform/anim/animation_system.h"
#include "platform/audio/audio_device.h"
#include "platform/core/runtime.h"
#include "platform/input/input_system.h"
#include "platform/ui/renderer.h"
#include "platform/ui/screen_capture.h"
#include "platform/ui/ui_system.h"

namespace platform {

namespace {

// F11, and Alt+Enter, switch the window between fullscreen and its place on the desktop.
bool IsFullscreenKey(const SDL_Event& event) {
    if (event.type != SDL_KEYDOWN || event.key.repeat != 0) {
        return false;
    }
    const SDL_Keycode key = event.key.keysym.sym;
    return key == SDLK_F11 ||
           ((key == SDLK_RETURN || key == SDLK_KP_ENTER) && (event.key.keysym.mod & KMOD_ALT) != 0);
}

}  // namespace

Driver::Driver(Runtime& runtime, DriverOptions options) : runtime_(runtime) {
    if (options.drawing) {
        screen_ = Screen::Open(options.screen, &error_);
    }
    input_ = std::make_unique<InputSystem>(runtime);
    ui_ = std::make_unique<UiSystem>(runtime, input_.get());
    animation_ = std::make_unique<AnimationSystem>(runtime);
    const int w = screen_ ? screen_->width() : options.screen.width;
    const int h = screen_ ? screen_->height() : options.screen.height;
    ui_->SetScreen(w, h, screen_ ? screen_->viewport() : SDL_Rect{0, 0, w, h});
    runtime.AddSystem(input_.get());
    runtime.AddSystem(ui_.get());
    runtime.AddSystem(animation_.get());
    if (screen_) {
        renderer_ = std::make_unique<Renderer>(*screen_, *ui_, options.pictureCache);
        runtime.AddSystem(renderer_.get());
        runtime.Service<ScreenCaptureService>().renderer = renderer_.get();
    }
}

Driver::~Driver() {
    if (renderer_) {
        runtime_.RemoveSystem(renderer_.get());
        runtime_.Service<ScreenCaptureService>().renderer = nullptr;
    }
    runtime_.RemoveSystem(animation_.get());
    runtime_.RemoveSystem(ui_.get());
    runtime_.RemoveSystem(input_.get());
}

void Driver::PollEvents() {
    if (screen_ == nullptr || screen_->headless()) {
        return;
    }
    SDL_Event event;
    while (SDL_PollEvent(&event) != 0) {
        if (event.type == SDL_QUIT) {
            quit_ = true;
        }
        if (IsFullscreenKey(event)) {
            screen_->ToggleFullscreen();
            continue;  // the window's key, not the game's: Alt+Enter presses no button
        }
        if (event.type == SDL_WINDOWEVENT && (event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED ||
                                              event.window.event == SDL_WINDOWEVENT_RESIZED ||
                                              event.window.event == SDL_WINDOWEVENT_MOVED)) {
            screen_->Refresh();
            if (renderer_) {
                renderer_->Invalidate();
            }
        }
        if (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_EXPOSED &&
            renderer_) {
            renderer_->Invalidate();
        }
        if ((event.type == SDL_WINDOWEVENT && (event.window.event == SDL_WINDOWEVENT_MINIMIZED ||
                                               event.window.event == SDL_WINDOWEVENT_HIDDEN)) ||
            event.type == SDL_APP_WILLENTERBACKGROUND) {
            SetBackground(true);
        }
        if ((event.type == SDL_WINDOWEVENT && (event.window.event == SDL_WINDOWEVENT_RESTORED ||
                                               event.window.event == SDL_WINDOWEVENT_SHOWN)) ||
            event.type == SDL_APP_DIDENTERFOREGROUND) {
            SetBackground(false);
        }
        input_->HandleEvent(
            event, screen_->pixelsPerPoint(),
            {static_cast<float>(screen_->width()), static_cast<float>(screen_->height())});
    }
    ui_->SetScreen(screen_->width(), screen_->height(), screen_->viewport());
}

void Driver::SetBackground(bool background) {
    if (background == background_) {
        return;
    }
    background_ = background;
    if (background_) {
        AudioDevice::Get().HoldAll();
    } else {
        AudioDevice::Get().ReleaseHeld();
    }
}

void Driver::RunFrame(double dt) {
    PollEvents();
    if (background_) {
        return;
    }
    runtime_.Step(dt);
    // Only what the frame repainted is shown; a frame where nothing changed shows nothing.
    if (renderer_ != nullptr && !screen_->headless() && renderer_->drewThisFrame()) {
        screen_->Present(renderer_->repainted());
    }
}

namespace {

// The software renderer has no vertical sync; about 60 frames a second is plenty.
constexpr double kFrameSeconds = 1.0 / 60.0;
// Even with nothing due, a frame now and then (the clocks catch up, the window stays alive).
constexpr double kLongestWait = 0.5;

}  // namespace

double Driver::SecondsUntilNextFrame() const {
    if (background_) {
        return kLongestWait;
    }
    return std::clamp(runtime_.SecondsUntilDue(), kFrameSeconds, kLongestWait);
}

void Driver::RunWindow(double seconds) {
    const Uint64 start = SDL_GetPerformanceCounter();
    Uint64 last = start;
    const double frequency = static_cast<double>(SDL_GetPerformanceFrequency());
    double longestFrame = 0.1;
    while (!quit_ && !runtime_.quitRequested()) {
        const Uint64 now = SDL_GetPerformanceCounter();
        if (static_cast<double>(now - start) / frequency >= seconds) {
            break;
        }
        // A long stall (a dragged window) must not make the game jump ahead; a wait it chose
        // itself is game time that passed.
        const double elapsed = static_cast<double>(now - last) / frequency;
        last = now;
        RunFrame(std::min(elapsed, longestFrame));
        const double wait = SecondsUntilNextFrame();
        longestFrame = std::max(0.1, wait + kFrameSeconds);
        const double spent = static_cast<double>(SDL_GetPerformanceCounter() - now) / frequency;
        if (spent < wait) {
            const int ms = static_cast<int>(std::ceil((wait - spent) * 1000.0));
            if (screen_ != nullptr && !screen_->headless()) {
                // Wakes early for an event (a tap, a key, the window), which the next frame takes.
                SDL_WaitEventTimeout(nullptr, ms);
            } else {
                SDL_Delay(static_cast<Uint32>(ms));
            }
        }
    }
}

bool Driver::ResizeScreen(int width, int height) {
    if (screen_ == nullptr) {
        if (width <= 0 || height <= 0) {
            return false;
        }
        ui_->SetScreen(width, height, SDL_Rect{0, 0, width, height});
        return true;
    }
    if (!screen_->Resize(width, height)) {
        return false;
    }
    // The drawing surface is new and blank: whatever was drawn before is not on it.
    if (renderer_) {
        renderer_->Invalidate();
    }
    ui_->SetScreen(screen_->width(), screen_->height(), screen_->viewport());
    return true;
}

void Driver::RequestScreenshot() {
    if (renderer_) {
        renderer_->RequestCapture();
    }
}

SurfacePtr Driver::TakeScreenshot() {
    return renderer_ ? renderer_->TakeCapture() : nullptr;
}

}  // namespace platform
