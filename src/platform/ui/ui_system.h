#pragma once

#include <optional>

#include <map>
#include <span>
#include <string>
#include <vector>

#include <SDL.h>

#include "platform/core/math.h"
#include "platform/core/runtime.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/selectable.h"

namespace platform {

class BackKey;
class Canvas;
class Graphic;
class InputSystem;
class Object;
class RectTransform;

// The interface toolkit's turn in the frame: it lays canvases out, decides what is drawn in which
// order, finds what a tap lands on and hands taps to controls. It also keeps the selected control
// (the last one pressed), one per runtime.
//
// Order of drawing, and the reverse for taps: canvases by sorting layer (SortingLayers, "Default"
// then "UI" unless changed), then sorting order, then hierarchy order; inside a canvas, hierarchy
// order, parents before children.
class UiSystem : public FrameSystem {
  public:
    UiSystem(Runtime& runtime, InputSystem* input);
    ~UiSystem() override;
    static UiSystem* Of(Runtime& runtime);

    // The output in pixels and the part of it (y down) that shows the canvases.
    void SetScreen(int outputWidth, int outputHeight, SDL_Rect viewport);
    SDL_Rect viewport() const { return viewport_; }
    Vec2 viewportSize() const {
        return {static_cast<float>(viewport_.w), static_cast<float>(viewport_.h)};
    }
    // While set, objects with this tag are left out of the drawing order with everything below
    // them (a screenshot for sharing leaves transient notices out); empty: none.
    void SetLeftOutTag(std::string tag) { leftOutTag_ = std::move(tag); }
    int SortingLayerIndex(const std::string& layer) const;

    // Brings every rectangle up to date. Only objects marked for the layout (see
    // Object::MarkLayoutStale), and those whose parent's rectangle changed size, are laid out:
    // a frame where nothing moved lays out nothing.
    void RefreshLayout();
    // Lays out every object whether marked or not, as if everything had changed: what a
    // RefreshLayout must agree with (tests compare the two).
    void RelayoutEverything();
    // How many times an object's own rectangle was laid out since the start.
    uint64_t laidOutCount() const { return laidOut_; }

    // A canvas with its own place in the drawing order, and what it draws in order.
    struct DrawItem {
        Graphic* graphic;
        float alpha;          // of the canvas groups above
        bool blocksRaycasts;  // every canvas group above lets taps land
    };
    struct Batch {
        Canvas* canvas = nullptr;
        float scale = 1;  // canvas units to pixels, of the root canvas
        std::vector<DrawItem> items;
        int layer = 0;  // sorting layer index and order, which sort the batches
        int order = 0;
    };
    // The drawing order right now, built anew on each call into storage kept between calls (so a
    // steady frame allocates nothing); good until the next call.
    std::span<const Batch> CollectBatches() const;

    // The point of a canvas under an output pixel (y up), and back.
    Vec2 PixelToCanvas(Vec2 pixel, float scale) const;
    Vec2 CanvasToPixel(Vec2 canvasPoint, float scale) const;
    // Where a tap lands on the middle of a rectangle: the output pixel (y up) under its centre,
    // or nothing when it is on no root canvas.
    std::optional<Vec2> CentrePixel(const RectTransform& rect) const;
    // The topmost graphic that takes taps at a pixel, or null.
    Graphic* Raycast(Vec2 pixel, Vec2* canvasPoint = nullptr) const;
    // The control that receives a tap at a pixel: the nearest one at or above the topmost graphic
    // there. A panel over a button keeps the tap from it.
    Selectable* ControlAt(Vec2 pixel, Vec2* canvasPoint = nullptr) const;

    Selectable* selected() const { return selected_; }
    void SetSelected(Selectable* control);

    void Register(Selectable* control);
    void Forget(Selectable* control);
    // The shown back keys, in the order they were shown; the last one answers Escape and Enter.
    void AddBackKey(BackKey* key);
    void ForgetBackKey(BackKey* key);
    BackKey* backKey() const { return backKeys_.empty() ? nullptr : backKeys_.back(); }

    void BeginFrame(Runtime& runtime) override;
    void LateUpdate(Runtime& runtime) override;
    void SceneUnloading(Runtime& runtime) override;

  private:
    void LayOutCanvases(bool everything);
    void LayOut(Object& object, const Rect& parentRect, bool parentResized, bool everything,
                const Vec2* rootSize);
    void Collect(Object& o, size_t into, GroupState state, float scale, size_t& used) const;
    void Dispatch();
    void DispatchWheel();
    void DispatchKeys();
    void Hover();

    Runtime& runtime_;
    InputSystem* input_;
    int outputWidth_ = 1080;
    int outputHeight_ = 1920;
    SDL_Rect viewport_{0, 0, 1080, 1920};
    std::vector<std::string> layers_{"Default", "UI"};
    std::string leftOutTag_;
    std::vector<Selectable*> controls_;
    std::vector<Selectable*> refreshing_;  // controls_ as LateUpdate found it
    mutable std::vector<Batch> batches_;
    std::vector<BackKey*> backKeys_;
    std::map<int, Selectable*> pressed_;  // by touch
    Selectable* selected_ = nullptr;
    Selectable* hovered_ = nullptr;
    uint64_t laidOut_ = 0;
};

}  // namespace platform
