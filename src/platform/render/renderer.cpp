/*
 * Decides each frame whether drawing is needed, and paints the collected batches in order, clipped
 * to the viewport. Draw and DrawAndCapture both go through DrawFrame and then set drewFrame_ to
 * frame_; CaptureNow compares the two to tell whether the screen holds this frame.
 */
#include "platform/render/renderer.h"

#include "platform/render/draw_context.h"
#include "platform/render/screen.h"
#include "platform/ui/graphic.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_system.h"

namespace platform {

Renderer::Renderer(Screen& screen, UiSystem& ui) : screen_(screen), ui_(ui) {}

SurfacePtr Renderer::CaptureNow() const {
    return drewThisFrame() ? screen_.Capture() : nullptr;
}

void Renderer::Draw(Runtime& runtime) {
    // Noted before the early return, so that a skipped frame no longer matches drewFrame_ and
    // CaptureNow gives null.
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

// Tells whether clearing can be left out. A false answer costs only a clear, while a wrong true
// would let old pixels show, so every doubtful case answers false.
bool Renderer::CoveredByFirstItem(const std::vector<UiSystem::Batch>& batches) const {
    if (batches.empty() || batches.front().items.empty()) {
        return false;
    }
    const UiSystem::DrawItem& first = batches.front().items.front();
    const RectTransform* rect = first.graphic->rectTransform();
    if (first.alpha < 1 || rect == nullptr || !first.graphic->FillsRectOpaquely()) {
        return false;
    }
    // The corners in output pixels must reach past every edge of the viewport.
    Vec2 corners[4];
    rect->WorldCorners(corners);
    const float scale = batches.front().scale;
    const SDL_Rect viewport = screen_.viewport();
    // Corners 0 and 2 describe the whole area only when the sides run along the axes; a turned
    // rectangle could leave gaps.
    const bool upright = corners[0].y == corners[1].y && corners[0].x == corners[3].x;
    // Half a pixel is allowed for rounding: in a viewport 1920 wide the right edge must reach
    // 1919.5.
    return upright && corners[0].x * scale <= 0.5f && corners[0].y * scale <= 0.5f &&
           corners[2].x * scale >= static_cast<float>(viewport.w) - 0.5f &&
           corners[2].y * scale >= static_cast<float>(viewport.h) - 0.5f;
}

// Leaves drewFrame_ alone, so a direct call does not make CaptureNow return a picture.
void Renderer::DrawFrame() {
    SDL_Renderer* r = screen_.renderer();
    ui_.SetScreen(screen_.width(), screen_.height(), screen_.viewport());
    ui_.RefreshLayout();
    // Rounds to the nearest step: 0.06 gives 15.8, cut to 15, and 1 gives 255.
    auto byte = [](float v) { return static_cast<Uint8>(v * 255.0f + 0.5f); };
    SDL_RenderSetClipRect(r, nullptr);
    const SDL_Rect viewport = screen_.viewport();
    const std::vector<UiSystem::Batch> batches = ui_.CollectBatches();
    // One pass over the output when the canvases cover all of it, and none when the first thing
    // drawn paints every pixel anyway (a full-screen background).
    if (viewport.w == screen_.width() && viewport.h == screen_.height()) {
        if (!CoveredByFirstItem(batches)) {
            SDL_SetRenderDrawColor(r, 0, 0, 0, 255);
            SDL_RenderClear(r);
        }
    } else {
        // The whole output takes the band colour first, then the viewport is painted black over
        // it, leaving only the bands coloured.
        SDL_SetRenderDrawColor(r, byte(letterboxColor.r), byte(letterboxColor.g),
                               byte(letterboxColor.b), 255);
        SDL_RenderClear(r);
        SDL_SetRenderDrawColor(r, 0, 0, 0, 255);
        SDL_RenderFillRect(r, &viewport);
    }
    SDL_RenderSetClipRect(r, &viewport);
    for (const UiSystem::Batch& batch : batches) {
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
