#include "platform/ui/ui_system.h"

#include <algorithm>
#include <unordered_map>

#include "platform/core/log.h"
#include "platform/core/object.h"
#include "platform/input/input_system.h"
#include "platform/ui/back_key.h"
#include "platform/ui/canvas.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/graphic.h"
#include "platform/ui/grid_layout_group.h"
#include "platform/ui/layout_group.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/scale_to_fit.h"
#include "platform/ui/scroll_rect.h"

namespace platform {

namespace {

// One table for the whole process, so Of can find a system from its runtime alone. Being a
// function-local static, it is built on first use.
std::unordered_map<const Runtime*, UiSystem*>& Systems() {
    static std::unordered_map<const Runtime*, UiSystem*> systems;
    return systems;
}

// What a group on the object decides for its children. Grids that fit their height to their rows
// are measured first, so a group here stacks them at their new height in the same pass.
void ArrangeChildren(Object& object, const RectTransform& rt) {
    for (size_t i = 0; i < object.childCount(); ++i) {
        Object& child = *object.child(i);
        auto* grid = child.GetComponent<GridLayoutGroup>();
        // Inactive children and disabled grids keep the height they have.
        if (grid == nullptr || !grid->FitHeight || !grid->enabled() || !child.activeSelf()) {
            continue;
        }
        if (auto* childRect = child.GetComponent<RectTransform>()) {
            grid->FitOwnHeight(*childRect, rt.rect());
        }
    }
    if (auto* group = object.GetComponent<LayoutGroup>(); group && group->enabled()) {
        group->Arrange(rt);
    }
    if (auto* grid = object.GetComponent<GridLayoutGroup>(); grid && grid->enabled()) {
        grid->Arrange(rt);
    }
}

}  // namespace

UiSystem::UiSystem(Runtime& runtime, InputSystem* input) : runtime_(runtime), input_(input) {
    Systems()[&runtime] = this;
}

UiSystem::~UiSystem() {
    // A later system for the same runtime replaces the table entry, so this one erases it only if
    // it is still its own.
    if (auto it = Systems().find(&runtime_); it != Systems().end() && it->second == this) {
        Systems().erase(it);
    }
}

UiSystem* UiSystem::Of(Runtime& runtime) {
    auto it = Systems().find(&runtime);
    return it == Systems().end() ? nullptr : it->second;
}

void UiSystem::SetScreen(int outputWidth, int outputHeight, SDL_Rect viewport) {
    outputWidth_ = outputWidth;
    outputHeight_ = outputHeight;
    viewport_ = viewport;
}

int UiSystem::SortingLayerIndex(const std::string& layer) const {
    const auto it = std::find(layers_.begin(), layers_.end(), layer);
    if (it == layers_.end()) {
        // An unknown layer draws with the first one, so a typo shows instead of hiding a canvas.
        return 0;
    }
    return static_cast<int>(it - layers_.begin());
}

void UiSystem::RefreshLayout() {
    LayOutCanvases(false);
}

void UiSystem::RelayoutEverything() {
    LayOutCanvases(true);
}

void UiSystem::LayOutCanvases(bool everything) {
    const Vec2 screen = viewportSize();
    for (Object* root : {&runtime_.sceneRoot(), &runtime_.keptRoot()}) {
        for (size_t i = 0; i < root->childCount(); ++i) {
            Object& object = *root->child(i);
            Canvas* canvas = object.GetComponent<Canvas>();
            if (canvas == nullptr || !object.activeSelf()) {
                continue;
            }
            const float scale = canvas->ScaleFactorFor(screen);
            const Vec2 size{screen.x / scale, screen.y / scale};
            const bool resized = !(canvas->laidOutSize() == size);
            canvas->SetLaidOutSize(size);
            // A root canvas's size comes from the screen and its own fields, so it is compared
            // every time instead of being marked.
            LayOut(object, {0, 0, size.x, size.y}, resized, everything, &size);
        }
    }
}

// Lays out one object and what below it needs it: everything when `everything`, else the object
// when it is marked or its parent's rectangle changed, and the marked paths below. `rootSize` is
// given for a root canvas, whose rectangle is the canvas itself.
void UiSystem::LayOut(Object& object, const Rect& parentRect, bool parentResized, bool everything,
                      const Vec2* rootSize) {
    if (!object.activeSelf()) {
        return;
    }
    const bool own = everything || parentResized || object.layoutStale();
    if (!own && !object.layoutStaleBelow()) {
        return;
    }
    Rect rect = parentRect;
    bool resized = parentResized;
    if (auto* rt = object.GetComponent<RectTransform>()) {
        if (own) {
            const Rect before = rt->rect();
            const uint64_t computed = rt->computeCount();
            if (rootSize != nullptr) {
                rt->RefreshAsRoot(*rootSize);
            } else {
                rt->Refresh(parentRect);
                if (auto* fit = object.GetComponent<ScaleToFit>(); fit && fit->enabled()) {
                    fit->Fit(*rt, parentRect);
                }
            }
            ArrangeChildren(object, *rt);
            ++laidOut_;
            // Children are placed in this rectangle's own space: they change only with its size
            // or pivot, not with where it sits. A first layout counts as a change.
            resized = !(rt->rect() == before) || (computed == 0 && rt->computeCount() > 0);
        } else {
            resized = false;
        }
        rect = rt->rect();
    }
    // What the layout wrote on the object itself so far was its own doing; marks set from here
    // on (by a group below that changed its rows) wait for the next layout.
    object.ClearLayoutStale();
    bool below = false;
    for (size_t i = 0; i < object.childCount(); ++i) {
        Object& child = *object.child(i);
        LayOut(child, rect, resized, everything, nullptr);
        below = below || (child.activeSelf() && (child.layoutStale() || child.layoutStaleBelow()));
    }
    object.SetLayoutStaleBelow(below);
}

// Walks one subtree into the batch at index `into`; a nested canvas with its own sorting opens a
// new batch that its descendants go to.
void UiSystem::Collect(Object& o, size_t into, GroupState state, float scale, size_t& used) const {
    // Returning here leaves out the whole subtree. Since Raycast uses these batches, objects with
    // the left-out tag take no taps either while it is set.
    if (!o.activeSelf() || (!leftOutTag_.empty() && o.tag() == leftOutTag_)) {
        return;
    }
    for (size_t i = 0; i < o.componentCount(); ++i) {
        if (auto* g = dynamic_cast<CanvasGroup*>(o.component(i)); g && g->enabled()) {
            // Groups multiply down the tree: 0.5 inside 0.5 gives 0.25. The state is passed by
            // value, so a group affects its own object and descendants but not its siblings.
            state.alpha *= g->Alpha;
            state.interactable = state.interactable && g->Interactable;
            state.blocksRaycasts = state.blocksRaycasts && g->BlocksRaycasts;
        }
    }
    if (Canvas* canvas = o.GetComponent<Canvas>(); canvas && canvas->enabled()) {
        // Only a root canvas sets the scale; a nested one keeps the scale handed down from its
        // root.
        if (o.parent() == nullptr) {
            scale = canvas->ScaleFactorFor(viewportSize());
        }
        if (o.parent() == nullptr || canvas->OverrideSorting) {
            // Grows only when this frame needs more batches than any before. Growing can move the
            // batches, so the recursion passes an index and not a reference.
            if (used == batches_.size()) {
                batches_.emplace_back();
            }
            Batch& batch = batches_[used];
            batch.canvas = canvas;
            batch.scale = scale;
            // Clearing keeps the vector's capacity, which lets the next frame refill it without
            // allocating.
            batch.items.clear();
            batch.layer = SortingLayerIndex(canvas->SortingLayer);
            batch.order = canvas->SortingOrder;
            // From here on, this object's own graphics and its descendants go to the new batch.
            into = used++;
        }
    }
    // SIZE_MAX means no canvas has been opened yet, so graphics outside an enabled canvas fail
    // this test and are not drawn.
    if (into < used) {
        for (size_t i = 0; i < o.componentCount(); ++i) {
            if (auto* g = dynamic_cast<Graphic*>(o.component(i)); g && g->isActiveAndEnabled()) {
                batches_[into].items.push_back({g, state.alpha, state.blocksRaycasts});
            }
        }
    }
    for (size_t i = 0; i < o.childCount(); ++i) {
        Collect(*o.child(i), into, state, scale, used);
    }
}

std::span<const UiSystem::Batch> UiSystem::CollectBatches() const {
    size_t used = 0;
    for (Object* root : {&runtime_.sceneRoot(), &runtime_.keptRoot()}) {
        for (size_t i = 0; i < root->childCount(); ++i) {
            Collect(*root->child(i), SIZE_MAX, GroupState{}, 1.0f, used);
        }
    }
    // A stable insertion sort: a handful of batches, and no buffer to allocate.
    for (size_t i = 1; i < used; ++i) {
        for (size_t j = i; j > 0; --j) {
            Batch& a = batches_[j - 1];
            Batch& b = batches_[j];
            // Stopping on equal keys keeps the order of collection, which is hierarchy order.
            // Layer and order pairs (0,5), (1,0), (0,2) end as (0,2), (0,5), (1,0).
            if (a.layer < b.layer || (a.layer == b.layer && a.order <= b.order)) {
                break;
            }
            std::swap(a, b);
        }
    }
    // The span ends at the used count; batches past it hold older contents and wait for reuse.
    return {batches_.data(), used};
}

Vec2 UiSystem::PixelToCanvas(Vec2 pixel, float scale) const {
    // The viewport counts y down but pixels count y up, so its lower edge has to be converted.
    // With an output 2000 high and a viewport at y 50, 1800 high, bottom is 150; pixel y 350 at
    // scale 2 is then canvas y 100.
    const float bottom = static_cast<float>(outputHeight_ - (viewport_.y + viewport_.h));
    return {(pixel.x - static_cast<float>(viewport_.x)) / scale, (pixel.y - bottom) / scale};
}

Vec2 UiSystem::CanvasToPixel(Vec2 canvasPoint, float scale) const {
    const float bottom = static_cast<float>(outputHeight_ - (viewport_.y + viewport_.h));
    return {canvasPoint.x * scale + static_cast<float>(viewport_.x),
            canvasPoint.y * scale + bottom};
}

std::optional<Vec2> UiSystem::CentrePixel(const RectTransform& rect) const {
    // The scale belongs to the canvas on the topmost object, so the search climbs to the root and
    // ignores nested canvases.
    const Object* root = &rect.object();
    while (root->parent() != nullptr) {
        root = root->parent();
    }
    const Canvas* canvas = root->GetComponent<Canvas>();
    if (canvas == nullptr) {
        return std::nullopt;
    }
    Vec2 corners[4];
    rect.WorldCorners(corners);
    // Corners 0 and 2 are used as opposite ones, so halfway between them is the centre.
    const Vec2 centre = (corners[0] + corners[2]) * 0.5f;
    return CanvasToPixel(centre, canvas->ScaleFactorFor(viewportSize()));
}

Graphic* UiSystem::Raycast(Vec2 pixel, Vec2* canvasPoint) const {
    const std::span<const Batch> batches = CollectBatches();
    // Batches and items are both read from last to first, so the graphic drawn on top is tested
    // first. The canvas point is written only on a hit and is left alone on a miss.
    for (auto b = batches.rbegin(); b != batches.rend(); ++b) {
        // The point is worked out per batch, because root canvases can have different scales.
        const Vec2 point = PixelToCanvas(pixel, b->scale);
        for (auto item = b->items.rbegin(); item != b->items.rend(); ++item) {
            Graphic* g = item->graphic;
            if (!item->blocksRaycasts || !g->RaycastTarget) {
                continue;
            }
            if (const RectTransform* rt = g->rectTransform(); rt && rt->ContainsWorldPoint(point)) {
                if (canvasPoint != nullptr) {
                    *canvasPoint = point;
                }
                return g;
            }
        }
    }
    return nullptr;
}

Selectable* UiSystem::ControlAt(Vec2 pixel, Vec2* canvasPoint) const {
    Graphic* hit = Raycast(pixel, canvasPoint);
    // A disabled control is passed over and the search goes on to its parents. Interactability is
    // not tested here, so a control that is not interactable is still returned and keeps the tap
    // from those above it.
    for (Object* o = hit ? &hit->object() : nullptr; o != nullptr; o = o->parent()) {
        for (size_t i = 0; i < o->componentCount(); ++i) {
            auto* s = dynamic_cast<Selectable*>(o->component(i));
            if (s != nullptr && s->isActiveAndEnabled()) {
                return s;
            }
        }
    }
    return nullptr;
}

void UiSystem::SetSelected(Selectable* control) {
    // Selecting the same control again sends no calls; null clears the selection.
    if (control == selected_) {
        return;
    }
    if (selected_ != nullptr) {
        selected_->SetSelected(false);
    }
    selected_ = control;
    if (selected_ != nullptr) {
        selected_->SetSelected(true);
    }
}

void UiSystem::Register(Selectable* control) {
    // Registering twice has no effect, so each control is refreshed once per frame.
    if (std::find(controls_.begin(), controls_.end(), control) == controls_.end()) {
        controls_.push_back(control);
    }
}

void UiSystem::Forget(Selectable* control) {
    std::erase(controls_, control);
    // One control can be held by several touches, so every matching press is removed. The control
    // itself gets no call.
    std::erase_if(pressed_, [&](const auto& p) { return p.second == control; });
    if (selected_ == control) {
        selected_ = nullptr;
    }
    if (hovered_ == control) {
        hovered_ = nullptr;
    }
}

void UiSystem::BeginFrame(Runtime&) {
    if (input_ == nullptr) {
        return;
    }
    Dispatch();
    DispatchWheel();
    DispatchKeys();
    Hover();
}

void UiSystem::AddBackKey(BackKey* key) {
    ForgetBackKey(key);
    backKeys_.push_back(key);
}

void UiSystem::ForgetBackKey(BackKey* key) {
    std::erase(backKeys_, key);
}

void UiSystem::DispatchWheel() {
    const auto wheel = input_->wheel();
    if (!wheel) {
        return;
    }
    // The list under the pointer: the nearest scrolling list at or above what is drawn there, so
    // a wheel over a row or a button of the list scrolls the list.
    Graphic* under = Raycast(wheel->position);
    for (Object* o = under != nullptr ? &under->object() : nullptr; o != nullptr; o = o->parent()) {
        if (auto* list = o->GetComponent<ScrollRect>();
            list != nullptr && list->isActiveAndEnabled()) {
            list->Scroll(wheel->notches);
            return;
        }
    }
}

void UiSystem::DispatchKeys() {
    // Once per key, on the back key answering when it went down: a press that opens a dialog
    // leaves the dialog's key for the next press.
    if (BackKey* key = backKey(); key != nullptr && input_->GetKeyDown(Key::Escape)) {
        key->GoBack();
    }
    if (BackKey* key = backKey(); key != nullptr && input_->GetKeyDown(Key::Enter)) {
        key->PressDefault();
    }
}

void UiSystem::Dispatch() {
    for (const Touch& touch : input_->touches()) {
        PointerEvent event{touch.id, touch.position, {}};
        Selectable* under = nullptr;
        // A resting touch needs no hit test, since its case below does nothing.
        if (touch.phase != TouchPhase::Stationary) {
            under = ControlAt(touch.position, &event.canvas);
        }
        auto pressed = pressed_.find(touch.id);
        Selectable* target = pressed == pressed_.end() ? nullptr : pressed->second;
        if (target != nullptr && under == nullptr) {
            // Off every control: the canvas point still matters to a slider being dragged.
            const std::span<const Batch> batches = CollectBatches();
            event.canvas =
                PixelToCanvas(touch.position, batches.empty() ? 1.0f : batches.front().scale);
        }
        switch (touch.phase) {
            case TouchPhase::Began:
                // Selection follows the touch even when the control is not interactable, and a
                // touch on no control clears it.
                SetSelected(under);
                if (under != nullptr && under->IsInteractable()) {
                    // Recorded before the call, so a Forget made during OnPointerDown finds the
                    // press and removes it.
                    pressed_[touch.id] = under;
                    under->OnPointerDown(event);
                }
                break;
            case TouchPhase::Moved:
                if (target != nullptr) {
                    // The pressed control keeps receiving drags after the finger leaves it; it is
                    // only told whether the finger is still over it.
                    target->SetPointerInside(under == target);
                    target->OnDrag(event);
                }
                break;
            case TouchPhase::Stationary:
                break;
            case TouchPhase::Ended:
            case TouchPhase::Cancelled:
                if (target != nullptr) {
                    // Removed before the handlers run, and the target is kept in a local for the
                    // calls below.
                    pressed_.erase(touch.id);
                    if (!(touch.delta == Vec2{})) {
                        // The last movement arrived with the release; a drag still follows it.
                        target->OnDrag(event);
                    }
                    target->OnPointerUp(event);
                    // A click needs a real release over the control that was pressed. Its state is
                    // checked again because the calls just made may have disabled it; a cancelled
                    // touch gets OnPointerUp but no click.
                    if (touch.phase == TouchPhase::Ended && under == target &&
                        target->isActiveAndEnabled() && target->IsInteractable()) {
                        target->OnPointerClick(event);
                    }
                }
                break;
        }
    }
}

void UiSystem::Hover() {
    Selectable* now = nullptr;
    // With no hover position, now stays null and the control hovered before is told so.
    if (const auto mouse = input_->hoverPosition()) {
        now = ControlAt(*mouse);
    }
    if (now == hovered_) {
        return;
    }
    if (hovered_ != nullptr) {
        hovered_->SetHovered(false);
    }
    hovered_ = now;
    if (hovered_ != nullptr) {
        hovered_->SetHovered(true);
    }
}

void UiSystem::LateUpdate(Runtime&) {
    // Layout comes first, so the state refresh sees this frame's rectangles.
    RefreshLayout();
    // A copy kept between frames: a state change may enable or disable controls.
    refreshing_.assign(controls_.begin(), controls_.end());
    for (Selectable* s : refreshing_) {
        // An earlier RefreshState may have made this control leave the list, so its pointer is
        // looked up before use. Controls added during the loop wait for the next frame.
        if (std::find(controls_.begin(), controls_.end(), s) != controls_.end()) {
            s->RefreshState();
        }
    }
}

void UiSystem::SceneUnloading(Runtime&) {
    backKeys_.clear();
    pressed_.clear();
    selected_ = nullptr;
    hovered_ = nullptr;
}

}  // namespace platform
