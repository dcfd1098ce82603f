#pragma once

#include <cstdint>
#include <filesystem>
#include <span>
#include <vector>

#include "platform/core/math.h"
#include "platform/core/runtime.h"
#include "platform/render/picture_cache.h"
#include "platform/render/surface.h"
#include "platform/ui/ui_system.h"

namespace platform {

class DrawContext;
class Screen;
struct Footprint;

// Draws the canvases into the screen in the toolkit's order, repainting only what changed.
//
// Each frame it drew, it notes what every graphic drew (where, and a signature of its draw calls);
// the next frame measures them again without drawing and repaints, in drawing order, only the
// places where a graphic appeared, went, moved, changed or was marked changed, unless a graphic
// drawn later paints the place opaquely in both frames. The picture is the same as a full
// redraw's, pixel for pixel; a frame where nothing changed repaints nothing.
//
// The graphics that stay as they are (backgrounds, board frames, holders, cards at rest) are
// composed once into a kept picture, the backdrop: a full redraw copies it and draws afresh only
// the places of the graphics it leaves out (those that move) and those where a graphic it holds
// changed, went or moved in the drawing order since. It holds each graphic drawn the same way in
// the frame before it was composed; it is composed again when graphics settle, when such places
// grow too many, or when the output changes. A headless frame is only drawn when someone reads its
// pixels: a sequence waiting for the end of the frame (it may capture), or a requested capture;
// other headless frames cost no drawing.
class Renderer : public FrameSystem {
  public:
    // Pictures that graphics make by code are kept in pictureCache between runs (none when
    // empty).
    Renderer(Screen& screen, UiSystem& ui, std::filesystem::path pictureCache = {});

    // The next frame is drawn and kept as a picture, for TakeCapture after it.
    void RequestCapture() { captureRequested_ = true; }
    SurfacePtr TakeCapture() { return std::move(capture_); }
    // The frame just drawn (during end-of-frame sequences), or null when this frame was skipped.
    SurfacePtr CaptureNow() const;
    // Draws every frame, even headless (a benchmark measures drawing).
    void SetAlwaysDraw(bool always) { alwaysDraw_ = always; }
    // Off: every frame is drawn whole (the reference that change tracking is checked against).
    void SetChangeTracking(bool on) { tracking_ = on; }
    // The next frame repaints everything (the output was lost: a resized or exposed window).
    void Invalidate() { invalidated_ = true; }
    bool drewThisFrame() const { return drewFrame_ == frame_; }
    uint64_t framesDrawn() const { return framesDrawn_; }
    // The output rectangles the last drawn frame repainted: none when nothing changed, the whole
    // output after a full redraw. A window presents just these.
    std::span<const SDL_Rect> repainted() const { return repainted_; }
    // How many graphics the backdrop holds (0: there is none).
    size_t backdropGraphics() const;
    // How many places repaints have taken from the backdrop, and how many of those were mended in
    // it first (a graphic it holds changed or went there).
    uint64_t repaintsOverBackdrop() const { return repaintsOverBackdrop_; }
    uint64_t backdropMends() const { return backdropMends_; }
    PictureCache& pictures() { return pictures_; }
    // The colour of the bands outside the canvases' aspect.
    Color letterboxColor{0.06f, 0.05f, 0.1f, 1};

    void Draw(Runtime& runtime) override;
    // A picture drawn stretched while its size changed settles into its good copy in the next
    // frame, so that frame is drawn at once.
    bool WantsNextFrame(const Runtime&) const override { return stretched_ > 0; }
    // Draws unconditionally now (used by Draw and benchmarks).
    void DrawFrame();
    // Draws the scene as it stands, outside the frame loop, and returns the picture (the
    // console's screenshot of a headless run whose last frame was skipped).
    SurfacePtr DrawAndCapture();
    // The same, read into a picture the screen keeps and reuses: good until the next read.
    const SDL_Surface* DrawAndCaptureKept();

  private:
    struct Record {
        SDL_Rect box;        // what it may touch, in output pixels
        SDL_Rect opaque[2];  // what it paints opaquely over whatever lies beneath
        uint64_t signature;
        uint32_t steady;  // drawn frames in a row it drew the same way (0: new or changed now)
        bool whole;       // redrawn whole or not at all
        bool matched;     // found again in the next frame
        bool kept;        // in the backdrop
    };
    // A place that changed, where a graphic was (in the last drawn frame) or is (in this one).
    struct Change {
        SDL_Rect box;
        uint32_t index;  // the graphic's place in its frame's drawing order
        bool before;     // in the last drawn frame
    };
    // A context that draws one batch of this frame (its output left for the painters to set).
    DrawContext BatchContext(const UiSystem::Batch& batch, const SDL_Rect& viewport);
    void Measure(std::span<const UiSystem::Batch> batches, bool full);
    // Whether a graphic drawn later in the same frame paints all of box opaquely: what changed
    // there cannot show.
    static bool Hidden(const std::vector<Record>& records, const std::vector<uint32_t>& opaque,
                       uint32_t index, const SDL_Rect& box);
    // What of a changed box of the graphic at index no graphic drawn later in the same frame
    // paints opaquely: false when nothing is left, otherwise box is what is left (of a graphic
    // repainted whole or not at all, all of it unless it is hidden).
    static bool Uncovered(const std::vector<Record>& records, const std::vector<uint32_t>& opaque,
                          uint32_t index, SDL_Rect& box);
    // Joins the changed places (at most mostAreas of them); false when they cover more than
    // mostShare of the output, where one full redraw costs less.
    bool FindDamage(size_t mostAreas, float mostShare);
    void Damage(const SDL_Rect& box);
    // Clears the place and draws every graphic there, or only the backdrop's.
    void Paint(std::span<const UiSystem::Batch> batches, const SDL_Rect& area, bool full,
               bool keptOnly);
    // A full redraw from the backdrop (composed first when there is none or more graphics
    // settled): copied whole, then the places of the graphics it leaves out drawn afresh. False,
    // having drawn nothing, when it would not pay.
    bool RedrawOverBackdrop(std::span<const UiSystem::Batch> batches);
    // The first graphic of this frame, in drawing order, that touches area and is not in the
    // backdrop (records_.size() when there is none); kNoneAbove when one in the backdrop is drawn
    // after it there, so the backdrop cannot stand for what lies beneath it. planned: as if the
    // backdrop were composed now and took in every graphic that settled.
    size_t FirstAbove(const SDL_Rect& area, bool planned) const;
    static constexpr size_t kNoneAbove = SIZE_MAX;
    // Output pixels of this frame's damage that a backdrop, as it is or composed now, would spare.
    int64_t SparedByBackdrop(bool planned) const;
    // A repaint of area from the backdrop: copied from it (or the backdrop mended there first,
    // where a graphic it holds changed or went), then the graphics from `from` on drawn over it.
    void RepaintOverBackdrop(std::span<const UiSystem::Batch> batches, const SDL_Rect& area,
                             size_t from);
    // Draws, clipped to area, every graphic from `from` on that touches it, over what is there.
    void PaintFrom(std::span<const UiSystem::Batch> batches, const SDL_Rect& area, size_t from);
    // Chooses the backdrop's graphics: those it holds and those drawn the same way for `settled`
    // frames. Returns how many.
    size_t PlanBackdrop(uint32_t settled);
    // Whether the backdrop is kept and made for this output.
    bool BackdropHolds() const;
    // Notes a place where the backdrop no longer shows what is there.
    void Stale(const SDL_Rect& box);
    void DropBackdrop();
    // A picture for the backdrop of the output's size and format; false when none can be made.
    bool MakeBackdrop();
    // The output pixels the first item paints opaquely whatever lies beneath, or an empty box.
    SDL_Rect OpaqueCover(std::span<const UiSystem::Batch> batches) const;

    Screen& screen_;
    UiSystem& ui_;
    PictureCache pictures_;
    bool captureRequested_ = false;
    bool alwaysDraw_ = false;
    bool tracking_ = true;
    bool invalidated_ = true;
    SurfacePtr capture_;
    uint64_t frame_ = 0;
    uint64_t drewFrame_ = UINT64_MAX;
    uint64_t framesDrawn_ = 0;
    // The runtime frame drawn last, and whether the one before it was drawn too.
    uint64_t lastDrawn_ = 0;
    bool drewAny_ = false;
    bool afterDrawnFrame_ = false;
    int stretched_ = 0;  // graphics the last drawn frame showed stretched
    // The drawn frame's generation, unique among renderers, that graphics' notes refer to.
    uint64_t generation_ = 0;
    std::vector<Record> records_;   // this frame's, in drawing order
    std::vector<Record> previous_;  // the last drawn frame's
    // Which of records_ and previous_ paint something opaquely, in drawing order.
    std::vector<uint32_t> opaque_;
    std::vector<uint32_t> opaqueBefore_;
    std::vector<Change> changes_;
    std::vector<SDL_Rect> damage_;
    std::vector<SDL_Rect> repainted_;
    SurfacePtr backdrop_;  // the output as the kept graphics draw it over the clear
    bool backdropValid_ = false;
    std::vector<SDL_Rect> stale_;  // where it shows graphics that changed or went since
    uint64_t composedAt_ = 0;      // the frame it was last composed in, or tried for a repaint
    uint64_t repaintsOverBackdrop_ = 0;
    uint64_t backdropMends_ = 0;
    SDL_Rect backdropViewport_{};
    Color backdropLetterbox_;
    SDL_Rect lastViewport_{};
    int lastWidth_ = 0;
    int lastHeight_ = 0;
};

}  // namespace platform
