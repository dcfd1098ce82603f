#pragma once

#include <memory>
#include <optional>
#include <span>
#include <string>

#include <SDL.h>

#include "platform/core/math.h"
#include "platform/render/surface.h"
#include "platform/window/window_placement.h"

namespace platform {

struct ScreenOptions {
    bool headless = true;
    int width = 1080;  // the window's size in points, or the off-screen picture's in pixels
    int height = 1920;
    // A window: width and height are the preferred size, fitted to the display (FirstWindow);
    // off, they are taken as they are and the window is centred.
    bool fitDisplay = false;
    // A window kept from an earlier run: opened where it was (RestoredWindow), fullscreen if it
    // was. It wins over the size above.
    std::optional<WindowState> kept;
    std::string title = "Halvorn";
    SDL_Surface* icon = nullptr;  // the window's icon, when there is one
    // The canvases keep the reference aspect, the bands beside or above them stay dark. Off by
    // default: the canvases fill every shape of screen and adapt their layouts to it.
    bool letterbox = false;
    Vec2 referenceAspect{1080, 1920};
};

// Where frames are drawn: a resizable window that knows high-density screens, or an off-screen
// surface. Both draw with SDL's software renderer, so a window and a headless run give the same
// pixels (a hardware renderer would round blending differently).
class Screen {
  public:
    // Null with a reason when SDL cannot make it. Headless needs no video driver at all.
    static std::unique_ptr<Screen> Open(const ScreenOptions& options, std::string* error = nullptr);
    ~Screen();
    Screen(const Screen&) = delete;
    Screen& operator=(const Screen&) = delete;

    bool headless() const { return window_ == nullptr; }
    SDL_Window* window() const { return window_; }
    SDL_Renderer* renderer() const { return renderer_; }
    // The picture the renderer draws into (read or written only after SDL_RenderFlush).
    SDL_Surface* surface() const;
    // Textures made by this screen's renderer check it, so they never outlive it.
    const std::shared_ptr<void>& life() const { return life_; }

    // The output in pixels.
    int width() const { return width_; }
    int height() const { return height_; }
    // The part of the output (y down) that shows the canvases.
    SDL_Rect viewport() const { return viewport_; }
    // Window points to pixels (2 on a high-density screen).
    Vec2 pixelsPerPoint() const;
    // Follows a resized window.
    void Refresh();
    // A headless screen takes a new size (a window follows its own); false when it cannot. Every
    // texture made for the old size is dropped, since the drawing surface is made anew.
    bool Resize(int width, int height);

    // Fullscreen on the window's display and back (a headless screen has neither).
    bool fullscreen() const;
    void ToggleFullscreen();
    // What the next run needs to open the window as it is now: its place and size out of
    // fullscreen (the last ones before, while fullscreen), and whether it is fullscreen.
    WindowState windowState() const;

    // The frame drawn so far, as 24-bit RGB without alpha.
    SurfacePtr Capture() const;
    // The same into a picture the screen keeps and reuses (made again only for a new size):
    // good until the next call. Null when it cannot be read.
    const SDL_Surface* CaptureKept();
    // Shows the whole frame in the window.
    void Present();
    // Shows just these output rectangles of the frame (the rest of the window keeps what it
    // showed); nothing at all when there are none.
    void Present(std::span<const SDL_Rect> areas);

  private:
    Screen() = default;
    void Measure();

    ScreenOptions options_;
    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    struct FreePixels {
        void operator()(void* p) const;
    };
    std::unique_ptr<void, FreePixels> pixels_;  // headless: the pixels of target_
    SurfacePtr target_;                         // headless
    SurfacePtr kept_;                           // CaptureKept's picture
    std::shared_ptr<void> life_;
    bool videoStarted_ = false;
    WindowRect windowed_;  // the window out of fullscreen, kept while fullscreen
    int width_ = 0;
    int height_ = 0;
    SDL_Rect viewport_{};
};

}  // namespace platform
