#include "platform/render/screen.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

#ifdef __EMSCRIPTEN__
// web/library.js: puts the given rectangles of a 32-bit RGBX frame onto the page's canvas.
extern "C" void halvorn_present(const void* pixels, int pitch, int width, int height,
                                const SDL_Rect* areas, int count);
#endif

namespace platform {

namespace {

// The usable area of every display, the first display first.
std::vector<WindowRect> UsableAreas() {
    std::vector<WindowRect> areas;
    for (int i = 0; i < SDL_GetNumVideoDisplays(); ++i) {
        SDL_Rect r;
        if (SDL_GetDisplayUsableBounds(i, &r) == 0 && r.w > 0 && r.h > 0) {
            areas.push_back({r.x, r.y, r.w, r.h});
        }
    }
    return areas;
}

// The desktop's own display server, so SDL does not probe the others and print their complaints
// (a missing Wayland runtime folder) on the player's terminal. A player's SDL_VIDEODRIVER wins.
// False when there is no display server to ask.
bool ChooseVideoDriver() {
#ifdef __EMSCRIPTEN__
    return true;  // the page is the display
#endif
    const auto set = [](const char* name) {
        const char* value = std::getenv(name);
        return value != nullptr && *value != 0;
    };
    if (set("SDL_VIDEODRIVER")) {
        return true;
    }
    if (set("WAYLAND_DISPLAY")) {
        SDL_SetHint(SDL_HINT_VIDEODRIVER, set("DISPLAY") ? "wayland,x11" : "wayland");
        return true;
    }
    if (set("DISPLAY")) {
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "x11");
        return true;
    }
    return false;
}

// Where the window is, as a new window is placed: a window manager puts the frame's corner, not
// the drawing area's, where it is asked to (so a kept place does not creep by the title bar's
// height from run to run); the size is the drawing area's.
WindowRect CurrentPlace(SDL_Window* window) {
    WindowRect place;
    SDL_GetWindowPosition(window, &place.x, &place.y);
    SDL_GetWindowSize(window, &place.width, &place.height);
    int top = 0, left = 0;
    if (SDL_GetWindowBordersSize(window, &top, &left, nullptr, nullptr) == 0) {
        place.x -= left;
        place.y -= top;
    }
    return place;
}

WindowRect PlaceWindow(const ScreenOptions& options) {
    const std::vector<WindowRect> areas = UsableAreas();
    if (options.kept) {
        return RestoredWindow(options.kept->rect, areas);
    }
    if (options.fitDisplay && !areas.empty()) {
        return FirstWindow(areas.front(), options.width, options.height);
    }
    return {static_cast<int>(SDL_WINDOWPOS_CENTERED), static_cast<int>(SDL_WINDOWPOS_CENTERED),
            options.width, options.height};
}

// A frame over zeroed pages of its own, which the system gives it only as they are first
// written: a headless frame that nobody draws holds no memory (8 MB at 1080 x 1920).
SurfacePtr UntouchedFrame(int width, int height, void*& pixels) {
    pixels = std::calloc(static_cast<size_t>(width) * static_cast<size_t>(height), 4);
    if (pixels == nullptr) {
        return nullptr;
    }
    SurfacePtr s(
        SDL_CreateRGBSurfaceWithFormatFrom(pixels, width, height, 32, width * 4, kPixelFormat));
    if (!s) {
        std::free(pixels);
        pixels = nullptr;
    }
    return s;
}

}  // namespace

void Screen::FreePixels::operator()(void* p) const {
    std::free(p);
}

std::unique_ptr<Screen> Screen::Open(const ScreenOptions& options, std::string* error) {
    std::unique_ptr<Screen> screen(new Screen());
    screen->options_ = options;
    auto fail = [&](const std::string& what) {
        if (error != nullptr) {
            *error = what + ": " + SDL_GetError();
        }
        return nullptr;
    };
    if (options.headless) {
        // No video driver: the software renderer draws into a surface of our own.
        void* pixels = nullptr;
        screen->target_ = UntouchedFrame(options.width, options.height, pixels);
        screen->pixels_.reset(pixels);
        if (!screen->target_) {
            return fail("no off-screen surface of that size");
        }
        screen->renderer_ = SDL_CreateSoftwareRenderer(screen->target_.get());
        if (screen->renderer_ == nullptr) {
            return fail("no software renderer");
        }
    } else {
        if (!ChooseVideoDriver()) {
            if (error != nullptr) {
                *error = "no display to open a window on (DISPLAY and WAYLAND_DISPLAY are unset)";
            }
            return nullptr;
        }
        // The frame is drawn in software: the window shows it as it is, sending only what a frame
        // repainted, rather than through a texture that is uploaded and drawn whole each time.
        SDL_SetHintWithPriority(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0", SDL_HINT_DEFAULT);
        if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
            return fail("no video");
        }
        screen->videoStarted_ = true;
        // Without a desktop SDL may settle for a driver that shows nothing; a window nobody can
        // see is worse than saying so.
        const std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
        if (driver == "offscreen" || driver == "dummy" || driver == "evdev") {
            return fail("no display to open a window on");
        }
        const WindowRect place = PlaceWindow(options);
#ifdef __EMSCRIPTEN__
        // In a page the window is the canvas, sized in the screen's own pixels by the page
        // (which scales it to fill the viewport): SDL's drawing into a canvas knows no density.
        const Uint32 flags = 0;
#else
        Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
        if (options.kept && options.kept->fullscreen) {
            flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
        }
#endif
        screen->window_ = SDL_CreateWindow(options.title.c_str(), place.x, place.y, place.width,
                                           place.height, flags);
        if (screen->window_ == nullptr) {
            return fail("no window");
        }
        screen->windowed_ = place;
        if (options.icon != nullptr) {
            SDL_SetWindowIcon(screen->window_, options.icon);
        }
        screen->renderer_ = SDL_CreateRenderer(screen->window_, -1, SDL_RENDERER_SOFTWARE);
        if (screen->renderer_ == nullptr) {
            return fail("no renderer for the window");
        }
    }
    screen->life_ = std::make_shared<int>(0);
    screen->Measure();
    return screen;
}

Screen::~Screen() {
    life_.reset();
    if (renderer_ != nullptr) {
        SDL_DestroyRenderer(renderer_);
    }
    if (window_ != nullptr) {
        SDL_DestroyWindow(window_);
    }
    if (videoStarted_) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    }
}

void Screen::Measure() {
    SDL_GetRendererOutputSize(renderer_, &width_, &height_);
    viewport_ = {0, 0, width_, height_};
    const float aspect = options_.referenceAspect.x / options_.referenceAspect.y;
    if (options_.letterbox && width_ > 0 && height_ > 0) {
        const float output = static_cast<float>(width_) / static_cast<float>(height_);
        if (output > aspect) {
            const int w = static_cast<int>(std::lround(static_cast<float>(height_) * aspect));
            viewport_ = {(width_ - w) / 2, 0, w, height_};
        } else if (output < aspect) {
            const int h = static_cast<int>(std::lround(static_cast<float>(width_) / aspect));
            viewport_ = {0, (height_ - h) / 2, width_, h};
        }
    }
}

void Screen::Refresh() {
    Measure();
    if (window_ != nullptr && !fullscreen()) {
        windowed_ = CurrentPlace(window_);
    }
}

bool Screen::fullscreen() const {
    return window_ != nullptr && (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN) != 0;
}

void Screen::ToggleFullscreen() {
    if (window_ == nullptr) {
        return;
    }
    if (!fullscreen()) {
        Refresh();  // the place to come back to
    }
    SDL_SetWindowFullscreen(window_, fullscreen() ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
    Measure();
}

WindowState Screen::windowState() const {
    WindowState state{windowed_, fullscreen()};
    if (window_ != nullptr && !state.fullscreen) {
        state.rect = CurrentPlace(window_);
    }
    return state;
}

bool Screen::Resize(int width, int height) {
    if (window_ != nullptr || width <= 0 || height <= 0) {
        return false;
    }
    if (width == width_ && height == height_) {
        return true;
    }
    void* made = nullptr;
    SurfacePtr target = UntouchedFrame(width, height, made);
    std::unique_ptr<void, FreePixels> pixels(made);
    SDL_Renderer* renderer = target ? SDL_CreateSoftwareRenderer(target.get()) : nullptr;
    if (renderer == nullptr) {
        return false;
    }
    life_ = std::make_shared<int>(0);
    SDL_DestroyRenderer(renderer_);
    renderer_ = renderer;
    target_ = std::move(target);
    pixels_ = std::move(pixels);
    options_.width = width;
    options_.height = height;
    Measure();
    return true;
}

SDL_Surface* Screen::surface() const {
    return window_ != nullptr ? SDL_GetWindowSurface(window_) : target_.get();
}

Vec2 Screen::pixelsPerPoint() const {
    if (window_ == nullptr) {
        return {1, 1};
    }
    int w = 0, h = 0;
    SDL_GetWindowSize(window_, &w, &h);
    return {w > 0 ? static_cast<float>(width_) / static_cast<float>(w) : 1.0f,
            h > 0 ? static_cast<float>(height_) / static_cast<float>(h) : 1.0f};
}

SurfacePtr Screen::Capture() const {
    SurfacePtr rgb(SDL_CreateRGBSurfaceWithFormat(0, width_, height_, 24, SDL_PIXELFORMAT_RGB24));
    if (!rgb) {
        return nullptr;
    }
    // Whole output pixels, whatever the logical size or viewport.
    const SDL_Rect all{0, 0, width_, height_};
    SDL_RenderSetViewport(renderer_, nullptr);
    if (SDL_RenderReadPixels(renderer_, &all, SDL_PIXELFORMAT_RGB24, rgb->pixels, rgb->pitch) !=
        0) {
        return nullptr;
    }
    return rgb;
}

const SDL_Surface* Screen::CaptureKept() {
    if (!kept_ || kept_->w != width_ || kept_->h != height_) {
        kept_.reset(SDL_CreateRGBSurfaceWithFormat(0, width_, height_, 24, SDL_PIXELFORMAT_RGB24));
        if (!kept_) {
            return nullptr;
        }
    }
    const SDL_Rect all{0, 0, width_, height_};
    SDL_RenderSetViewport(renderer_, nullptr);
    if (SDL_RenderReadPixels(renderer_, &all, SDL_PIXELFORMAT_RGB24, kept_->pixels, kept_->pitch) !=
        0) {
        return nullptr;
    }
    return kept_.get();
}

void Screen::Present() {
    SDL_RenderPresent(renderer_);
}

void Screen::Present(std::span<const SDL_Rect> areas) {
    if (areas.empty() || window_ == nullptr) {
        return;
    }
    if (areas.size() == 1 && areas[0].w >= width_ && areas[0].h >= height_) {
        Present();
        return;
    }
    // The software renderer draws into the window's own surface: once its queue is drawn, the
    // changed rectangles are all the window needs to be sent.
    SDL_RenderFlush(renderer_);
#ifdef __EMSCRIPTEN__
    // SDL would copy the whole frame into the canvas, whichever rectangles it is given.
    const SDL_Surface* frame = SDL_GetWindowSurface(window_);
    if (frame != nullptr) {
        halvorn_present(frame->pixels, frame->pitch, frame->w, frame->h, areas.data(),
                        static_cast<int>(areas.size()));
    }
#else
    SDL_UpdateWindowSurfaceRects(window_, areas.data(), static_cast<int>(areas.size()));
#endif
}

}  // namespace platform
