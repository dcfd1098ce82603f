#include "platform/render/renderer.h"

#include "platform/render/draw_context.h"
#include "platform/render/screen.h"
#include "platform/ui/graphic.h"
#include "platform/ui/ui_system.h"

namespace platform {

Renderer::Renderer(Screen& screen, UiSystem& ui) : screen_(screen), ui_(ui) {}

SurfacePtr Renderer::CaptureNow() const {
    return drewThisFrame() ? screen_.Capture() : nullptr;
}

void Renderer::Draw(Runtime& runtime) {
    frame_ = runtime.time().frameCount;
    const bool wanted =
        !screen_.headless() || alwaysDraw_ || captureRequested_ || runtime.HasEndOfFrameWaiters();
    if (!wanted) {
        return;
    }
    DrawFrame();
    drewFrame_ = frame_;
    if (captureRequested_) {
        captureRequested_ = false;
        capture_ = screen_.Capture();
    }
}

SurfacePtr Renderer::DrawAndCapture() {
    DrawFrame();
    drewFrame_ = frame_;
    return screen_.Capture();
}

void Renderer::DrawFrame() {
    SDL_Renderer* r = screen_.renderer();
    ui_.SetScreen(screen_.width(), screen_.height(), screen_.viewport());
    ui_.RefreshLayout();
    auto byte = [](float v) { return static_cast<Uint8>(v * 255.0f + 0.5f); };
    SDL_RenderSetClipRect(r, nullptr);
    const SDL_Rect viewport = screen_.viewport();
    // One pass over the output when the canvases cover all of it.
    if (viewport.w == screen_.width() && viewport.h == screen_.height()) {
        SDL_SetRenderDrawColor(r, 0, 0, 0, 255);
        SDL_RenderClear(r);
    } else {
        SDL_SetRenderDrawColor(r, byte(letterboxColor.r), byte(letterboxColor.g),
                               byte(letterboxColor.b), 255);
        SDL_RenderClear(r);
        SDL_SetRenderDrawColor(r, 0, 0, 0, 255);
        SDL_RenderFillRect(r, &viewport);
    }
    SDL_RenderSetClipRect(r, &viewport);
    for (const UiSystem::Batch& batch : ui_.CollectBatches()) {
        DrawContext context(r, screen_.life(), viewport, batch.scale);
        for (const UiSystem::DrawItem& item : batch.items) {
            context.alpha = item.alpha;
            if (item.alpha > 0) {
                item.graphic->Draw(context);
            }
        }
    }
    SDL_RenderSetClipRect(r, nullptr);
    ++framesDrawn_;
}

}  // namespace platform
