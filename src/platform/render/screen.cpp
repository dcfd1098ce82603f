#include "platform/render/screen.h"

#include <algorithm>
#include <cmath>

#ifdef __EMSCRIPTEN__
// web/library.js: puts the given rectangles of a 32-bit RGBX frame onto the page's canvas.
extern "C" void halvorn_present(const void* pixels, int pitch, int width, int height,
                                const SDL_Rect* areas, int count);
#endif

namespace platform {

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
        screen->target_ = NewSurface(options.width, options.height);
        if (!screen->target_) {
            return fail("no off-screen surface of that size");
        }
        screen->renderer_ = SDL_CreateSoftwareRenderer(screen->target_.get());
        if (screen->renderer_ == nullptr) {
            return fail("no software renderer");
        }
    } else {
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
#ifdef __EMSCRIPTEN__
        // In a page the window is the canvas, sized in the screen's own pixels by the page
        // (which scales it to fill the viewport): SDL's drawing into a canvas knows no density.
        const Uint32 flags = 0;
#else
        const Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
#endif
        screen->window_ =
            SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                             options.width, options.height, flags);
        if (screen->window_ == nullptr) {
            return fail("no window");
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
}

bool Screen::Resize(int width, int height) {
    if (window_ != nullptr || width <= 0 || height <= 0) {
        return false;
    }
    if (width == width_ && height == height_) {
        return true;
    }
    SurfacePtr target = NewSurface(width, height);
    SDL_Renderer* renderer = target ? SDL_CreateSoftwareRenderer(target.get()) : nullptr;
    if (renderer == nullptr) {
        return false;
    }
    life_ = std::make_shared<int>(0);
    SDL_DestroyRenderer(renderer_);
    renderer_ = renderer;
    target_ = std::move(target);
    options_.width = width;
    options_.height = height;
    Measure();
    return true;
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
