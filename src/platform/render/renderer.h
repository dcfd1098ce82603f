#pragma once

#include <cstdint>
#include <vector>

#include "platform/core/math.h"
#include "platform/core/runtime.h"
#include "platform/render/surface.h"
#include "platform/ui/ui_system.h"

namespace platform {

class Screen;
class UiSystem;

// Draws the canvases into the screen in the toolkit's order. A headless frame is only drawn when
// someone reads its pixels: a sequence waiting for the end of the frame (it may capture), or a
// requested capture; other headless frames cost no drawing at all.
class Renderer : public FrameSystem {
  public:
    Renderer(Screen& screen, UiSystem& ui);

    // The next frame is drawn and kept as a picture, for TakeCapture after it.
    void RequestCapture() { captureRequested_ = true; }
    SurfacePtr TakeCapture() { return std::move(capture_); }
    // The frame just drawn (during end-of-frame sequences), or null when this frame was skipped.
    SurfacePtr CaptureNow() const;
    // Draws every frame, even headless (a benchmark measures drawing).
    void SetAlwaysDraw(bool always) { alwaysDraw_ = always; }
    bool drewThisFrame() const { return drewFrame_ == frame_; }
    uint64_t framesDrawn() const { return framesDrawn_; }
    // The colour of the bands outside the canvases' aspect.
    Color letterboxColor{0.06f, 0.05f, 0.1f, 1};

    void Draw(Runtime& runtime) override;
    // Draws unconditionally now (used by Draw and benchmarks).
    void DrawFrame();
    // Draws the scene as it stands, outside the frame loop, and returns the picture (the
    // console's screenshot of a headless run whose last frame was skipped).
    SurfacePtr DrawAndCapture();

  private:
    bool CoveredByFirstItem(const std::vector<UiSystem::Batch>& batches) const;

    Screen& screen_;
    UiSystem& ui_;
    bool captureRequested_ = false;
    bool alwaysDraw_ = false;
    SurfacePtr capture_;
    uint64_t frame_ = 0;
    uint64_t drewFrame_ = UINT64_MAX;
    uint64_t framesDrawn_ = 0;
};

}  // namespace platform
