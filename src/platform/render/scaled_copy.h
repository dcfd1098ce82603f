#pragma once

#include <cstdint>

#include "platform/render/draw_context.h"
#include "platform/render/surface.h"

namespace platform {

// A graphic's picture at the pixel size it is drawn at. The good copy (box-filtered, or drawn by
// code at that size) is made only once the size holds still: while the size changes from frame
// to frame (a card turning or lifted, a tile popping in, a board shrinking away), the nearest copy
// at hand is stretched by the renderer instead, which costs no more than a blit. A picture at rest
// is always its good copy, the same pixels as when every size was made well.
//
// Whether the size holds still is told by the frames drawn, never by the clock, so that two
// renderers drawing the same frames choose the same copies: the size is still when it equals the
// one this graphic was drawn at in the last frame before, when that frame was not drawn (a
// headless run draws only the frames it reads), and when the graphic was never drawn before
// (unless it comes up squashed far out of its picture's shape, as a card's face halfway through a
// turn). A frame drawn again (a full redraw after a repaint) chooses as it did the first time.
//
// A picture that comes to rest after moving, in frames that follow one another, may have its good
// copy made a band of rows per drawn frame (AtInSteps), the nearest copy stretched meanwhile: a
// card's large face scaled well in one frame took longer than a frame has, and two cards settle
// within a few frames of each other.
class ScaledCopy {
  public:
    // What to draw: a texture holding the picture at width × height pixels (its texture may be
    // larger by a margin all round, a shape's shadow). exact: the good copy at the size drawn.
    struct Copy {
        const CachedTexture* texture = nullptr;
        int width = 0;
        int height = 0;
        bool exact = false;
    };

    // A size in pixels, and what else a good copy at that size depends on (a shape's radius in
    // pixels, which follows the scale more finely than whole pixels do).
    struct Size {
        int width = 0;
        int height = 0;
        uint64_t detail = 0;
        bool operator==(const Size&) const = default;
    };

    ScaledCopy() = default;
    ScaledCopy(const ScaledCopy&) = delete;
    ScaledCopy& operator=(const ScaledCopy&) = delete;

    // The copy to draw a picture at a size. recipe: a key of everything the picture is made from
    // but its size; graphics whose recipe, size and opaqueness agree share one good copy.
    // make(width, height) returns the picture made well at
    // that size, or null when the stand-in already is exactly that; a stand-in (the picture's own
    // pixels, or null when there are none) may be stretched while no good copy is near. The copy
    // has no texture when nothing could be made.
    template <class Make>
    Copy At(DrawContext& context, uint64_t recipe, Size size, bool opaque, SDL_Surface* standIn,
            Make&& make) {
        if (Choose(context, recipe, size, opaque, standIn) &&
            !ShareGood(context, recipe, size, opaque)) {
            KeepGood(context, recipe, size, make(size.width, size.height), standIn, opaque);
        }
        return chosen_;
    }

    // The same for a picture whose good copy can be made a band at a time: makeRows(out, top,
    // bottom) fills those rows of out (width × height, in kPixelFormat; all rows when it is made
    // whole). The stand-in is the picture the copy is made from.
    template <class MakeRows>
    Copy AtInSteps(DrawContext& context, uint64_t recipe, Size size, bool opaque,
                   SDL_Surface* standIn, MakeRows&& makeRows) {
        if (Choose(context, recipe, size, opaque, standIn) &&
            !ShareGood(context, recipe, size, opaque)) {
            int top = 0, bottom = size.height;
            if (SDL_Surface* out = Band(context, recipe, size, opaque, standIn, &top, &bottom)) {
                makeRows(out, top, bottom);
                Banded(context, recipe, size, opaque, standIn, bottom);
            }
        }
        return chosen_;
    }

    // The pixels (of the picture or the copy, whichever has more) one band of a good copy made in
    // steps stands for: about a millisecond and a half in a browser on a desktop machine. A copy
    // of fewer is made whole.
    static constexpr int64_t kBandPixels = int64_t{1} << 16;

    // Drops every copy (a graphic that no longer draws a picture).
    void Clear();

  private:
    // Notes the size (while measuring) and chooses a copy; true when the good copy at this size
    // has to be made first.
    bool Choose(DrawContext& context, uint64_t recipe, Size size, bool opaque,
                SDL_Surface* standIn);
    // Takes the good copy another graphic keeps of the same picture at the same size; false when
    // none does.
    bool ShareGood(DrawContext& context, uint64_t recipe, Size size, bool opaque);
    // Keeps the picture made (or, when none was, the stand-in) as the good copy.
    void KeepGood(DrawContext& context, uint64_t recipe, Size size, SurfacePtr made,
                  SDL_Surface* standIn, bool opaque);
    bool Still(const DrawContext& context, Size size, const SDL_Surface* standIn) const;
    // Chooses the nearest copy at hand to stretch to the size; false when there is none.
    bool Nearest(DrawContext& context, uint64_t recipe, Size size, bool opaque,
                 SDL_Surface* standIn);
    // The surface the next band of the good copy is made into and its rows, or null when this
    // frame makes none (the band of this frame is made; the nearest copy is chosen).
    SDL_Surface* Band(DrawContext& context, uint64_t recipe, Size size, bool opaque,
                      SDL_Surface* standIn, int* top, int* bottom);
    // The rows up to bottom are made: the good copy is kept when they are all there.
    void Banded(DrawContext& context, uint64_t recipe, Size size, bool opaque, SDL_Surface* standIn,
                int bottom);

    CachedTexture good_;
    uint64_t goodRecipe_ = 0;
    Size goodSize_;
    CachedTexture standIn_;  // the stand-in as it is, made when first stretched
    Copy chosen_;
    // The good copy being made in bands: for what, at what size, its rows made so far, and the
    // frame that made the last band.
    SurfacePtr making_;
    uint64_t makingRecipe_ = 0;
    Size makingSize_;
    int madeRows_ = 0;
    int bandRows_ = 0;
    uint64_t bandFrame_ = UINT64_MAX;
    // The last frame measured drawing a stretched copy.
    uint64_t stretchedFrame_ = UINT64_MAX;
    // The frame this graphic was last measured in and its size then, and the same for the frame
    // it was measured in before that one.
    uint64_t lastFrame_ = 0;
    Size lastSize_;
    bool measured_ = false;
    Size priorSize_;
    bool measuredBefore_ = false;
};

}  // namespace platform
