#pragma once

#include <filesystem>
#include <limits>
#include <memory>
#include <string>

#include "platform/render/screen.h"
#include "platform/render/surface.h"

namespace platform {

class AnimationSystem;
class InputSystem;
class Renderer;
class Runtime;
class UiSystem;

struct DriverOptions {
    ScreenOptions screen;
    // No screen at all: layout, input and animation run, nothing is drawn (fast logic tests).
    bool drawing = true;
    // Where pictures made by code are kept between runs (the cache folder's "pictures"); empty:
    // they are made anew on every run.
    std::filesystem::path pictureCache;
};

// Runs a runtime with the toolkit: owns the screen and the toolkit's frame systems (input, then
// interface, animation and drawing), and steps frames. The window loop, headless runs, tests and
// the automation console all go through RunFrame. Make it before loading a scene, so the scene's
// controls find the input and interface systems when they wake.
class Driver {
  public:
    Driver(Runtime& runtime, DriverOptions options);
    ~Driver();
    Driver(const Driver&) = delete;
    Driver& operator=(const Driver&) = delete;

    // Whether the screen could be opened; why not in error().
    bool ok() const { return error_.empty(); }
    const std::string& error() const { return error_; }

    Runtime& runtime() const { return runtime_; }
    InputSystem& input() const { return *input_; }
    UiSystem& ui() const { return *ui_; }
    AnimationSystem& animation() const { return *animation_; }
    Screen* screen() const { return screen_.get(); }
    Renderer* renderer() const { return renderer_.get(); }

    // One frame of dt seconds: window events into input, the runtime's frame (which draws when
    // the frame is wanted), then presenting in a window.
    void RunFrame(double dt);
    // While the game is in the background (its window minimised or hidden), frames run nothing:
    // game time and every clock stand still and sound holds, so nothing is lost behind the
    // player's back. The window's own events switch it; tests may too.
    void SetBackground(bool background);
    bool background() const { return background_; }
    // How long the next frame may wait, in seconds: a frame's time at most while the game has
    // work in every frame, longer while it waits for a timed change, an event or the foreground.
    // A loop that waits this long, or until an event, misses nothing and spends nothing idle.
    double SecondsUntilNextFrame() const;
    // The window's loop with real frame times, until the window closes or the runtime asks to
    // quit. Between frames it sleeps until the next one is due or an event arrives.
    void RunWindow(double seconds = std::numeric_limits<double>::infinity());
    // A headless run (or one without drawing) takes a new screen size from the next frame on:
    // the canvases and their layouts follow it. False for a window, which follows its own size.
    bool ResizeScreen(int width, int height);
    // The next frame is drawn and kept: Screenshot after it returns it.
    void RequestScreenshot();
    SurfacePtr TakeScreenshot();
    bool quit() const { return quit_; }

  private:
    void PollEvents();

    Runtime& runtime_;
    std::unique_ptr<Screen> screen_;
    std::unique_ptr<InputSystem> input_;
    std::unique_ptr<UiSystem> ui_;
    std::unique_ptr<AnimationSystem> animation_;
    std::unique_ptr<Renderer> renderer_;
    std::string error_;
    bool quit_ = false;
    bool background_ = false;
};

}  // namespace platform
