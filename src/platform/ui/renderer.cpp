#include "platform/ui/renderer.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>

#include "platform/render/draw_context.h"
#include "platform/render/screen.h"
#include "platform/ui/graphic.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_system.h"

namespace platform {

namespace {

// Drawn frames are numbered across every renderer, so a graphic's note of the last frame that drew
// it never matches another renderer's frame.
std::atomic<uint64_t> drawnFrames{0};

// More separate places than this are joined, nearest first: each one costs a pass over the items.
constexpr size_t kMostAreas = 8;
// Over the backdrop the places are small and many (the sparkles of each card): painted apart, they
// cost less than the wide bands that joining them to eight would make.
constexpr size_t kMostAreasOverBackdrop = 64;
// Past this many changes, or this share of the output, one full redraw is cheaper.
constexpr size_t kMostChanges = 512;
constexpr float kMostShare = 0.6f;
// Repainted places are cheaper than a full redraw up to nearly the whole output: a later graphic
// painting a place opaquely hides all beneath it there (a scrolled list's rows repaint the list
// over its screen's background, not the scene beneath nor the header and banner above).
constexpr float kMostRepaintShare = 0.9f;
// A backdrop that holds is composed again, to take in more graphics, once they drew the same way
// this many frames: a graphic that changes now and then would otherwise have it composed anew at
// every full redraw.
constexpr uint32_t kSettledFrames = 30;
// Past this many places where the backdrop shows what is no longer so, it is composed anew.
constexpr size_t kMostStale = 64;
// A repaint is drawn whole over a backdrop composed for it when that backdrop would spare it this
// share of the output more than the one at hand (the merge board's plate and holders beneath its
// sliding tiles), at most once in kSettledFrames frames.
constexpr float kLeastSpared = 0.1f;

bool Contains(const SDL_Rect& outer, const SDL_Rect& inner) {
    return inner.x >= outer.x && inner.y >= outer.y && inner.x + inner.w <= outer.x + outer.w &&
           inner.y + inner.h <= outer.y + outer.h;
}

int64_t Area(const SDL_Rect& r) {
    return static_cast<int64_t>(r.w) * r.h;
}

SDL_Rect Union(const SDL_Rect& a, const SDL_Rect& b) {
    SDL_Rect u;
    SDL_UnionRect(&a, &b, &u);
    return u;
}

// Copies a rectangle of pixels between two surfaces of one size and format.
void CopyPixels(const SDL_Surface& from, SDL_Surface& to, const SDL_Rect& area) {
    SDL_Rect r;
    const SDL_Rect all{0, 0, from.w, from.h};
    if (!SDL_IntersectRect(&area, &all, &r)) {
        return;
    }
    const int bytes = from.format->BytesPerPixel;
    for (int y = r.y; y < r.y + r.h; ++y) {
        std::memcpy(static_cast<Uint8*>(to.pixels) + y * to.pitch + r.x * bytes,
                    static_cast<const Uint8*>(from.pixels) + y * from.pitch + r.x * bytes,
                    static_cast<size_t>(r.w) * bytes);
    }
}

}  // namespace

Renderer::Renderer(Screen& screen, UiSystem& ui, std::filesystem::path pictureCache)
    : screen_(screen), ui_(ui), pictures_(std::move(pictureCache)) {
    damage_.reserve(kMostChanges + 1);
    changes_.reserve(2 * (kMostChanges + 1));
    stale_.reserve(kMostStale);
}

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

const SDL_Surface* Renderer::DrawAndCaptureKept() {
    DrawFrame();
    drewFrame_ = frame_;
    return screen_.CaptureKept();
}

SDL_Rect Renderer::OpaqueCover(std::span<const UiSystem::Batch> batches) const {
    if (batches.empty() || batches.front().items.empty()) {
        return {};
    }
    const UiSystem::DrawItem& first = batches.front().items.front();
    const RectTransform* rect = first.graphic->rectTransform();
    if (first.alpha < 1 || rect == nullptr || !first.graphic->FillsRectOpaquely()) {
        return {};
    }
    Vec2 corners[4];
    rect->WorldCorners(corners);
    if (corners[0].y != corners[1].y || corners[0].x != corners[3].x) {
        return {};
    }
    // The pixels whose centres it surely covers, rounded inward.
    const float scale = batches.front().scale;
    const SDL_Rect viewport = screen_.viewport();
    const float left =
        static_cast<float>(viewport.x) + std::min(corners[0].x, corners[2].x) * scale;
    const float right =
        static_cast<float>(viewport.x) + std::max(corners[0].x, corners[2].x) * scale;
    const float bottom = static_cast<float>(viewport.y + viewport.h);
    const float top = bottom - std::max(corners[0].y, corners[2].y) * scale;
    const float low = bottom - std::min(corners[0].y, corners[2].y) * scale;
    const int x0 = static_cast<int>(std::ceil(left - 0.5f));
    const int y0 = static_cast<int>(std::ceil(top - 0.5f));
    const int x1 = static_cast<int>(std::floor(right + 0.5f));
    const int y1 = static_cast<int>(std::floor(low + 0.5f));
    return x1 > x0 && y1 > y0 ? SDL_Rect{x0, y0, x1 - x0, y1 - y0} : SDL_Rect{};
}

void Renderer::Damage(const SDL_Rect& box) {
    if (box.w > 0 && box.h > 0 && damage_.size() <= kMostChanges) {
        damage_.push_back(box);
    }
}

namespace {

// Takes off box what cover hides of it, where that leaves a rectangle (the cover spans it across
// or top to bottom, from one side); false when it hides all of it.
bool CutAway(SDL_Rect& box, const SDL_Rect& cover) {
    const bool across = cover.x <= box.x && cover.x + cover.w >= box.x + box.w;
    const bool down = cover.y <= box.y && cover.y + cover.h >= box.y + box.h;
    if (across && down) {
        return false;
    }
    // Along one axis: the box from start for size, the cover from c0 to c1 (not both ends).
    auto cut = [](int& start, int& size, int c0, int c1) {
        const int end = start + size;
        if (c0 <= start && c1 > start) {  // its first part
            start = c1;
            size = end - c1;
        } else if (c0 < end && c1 >= end) {  // its last part
            size = c0 - start;
        }
    };
    if (across) {
        cut(box.y, box.h, cover.y, cover.y + cover.h);
    } else if (down) {
        cut(box.x, box.w, cover.x, cover.x + cover.w);
    }
    return box.w > 0 && box.h > 0;
}

}  // namespace

bool Renderer::Hidden(const std::vector<Record>& records, const std::vector<uint32_t>& opaque,
                      uint32_t index, const SDL_Rect& box) {
    for (auto later = std::upper_bound(opaque.begin(), opaque.end(), index); later != opaque.end();
         ++later) {
        const Record& record = records[*later];
        if (Contains(record.opaque[0], box) || Contains(record.opaque[1], box)) {
            return true;
        }
    }
    return false;
}

bool Renderer::Uncovered(const std::vector<Record>& records, const std::vector<uint32_t>& opaque,
                         uint32_t index, SDL_Rect& box) {
    // A graphic repainted whole or not at all is only left out when it is hidden entirely.
    const bool cut = !records[index].whole;
    for (auto later = std::upper_bound(opaque.begin(), opaque.end(), index); later != opaque.end();
         ++later) {
        for (const SDL_Rect& cover : records[*later].opaque) {
            if (cut ? !CutAway(box, cover) : Contains(cover, box)) {
                return false;
            }
        }
    }
    return true;
}

DrawContext Renderer::BatchContext(const UiSystem::Batch& batch, const SDL_Rect& viewport) {
    DrawContext context(screen_.renderer(), screen_.life(), viewport, batch.scale);
    context.frame = frame_;
    context.afterDrawnFrame = afterDrawnFrame_;
    context.pictures = &pictures_;
    return context;
}

void Renderer::Measure(std::span<const UiSystem::Batch> batches, bool full) {
    const uint64_t previous = generation_;
    generation_ = ++drawnFrames;
    records_.clear();
    opaque_.clear();
    changes_.clear();
    damage_.clear();
    for (Record& old : previous_) {
        old.matched = false;
    }
    const SDL_Rect viewport = screen_.viewport();
    uint32_t index = 0;
    int64_t lastMatched = -1;
    stretched_ = 0;
    auto changed = [&](const SDL_Rect& box, uint32_t at, bool before) {
        if (!full && box.w > 0 && box.h > 0) {
            changes_.push_back({box, at, before});
        }
    };
    for (const UiSystem::Batch& batch : batches) {
        DrawContext context = BatchContext(batch, viewport);
        for (const UiSystem::DrawItem& item : batch.items) {
            Footprint footprint;
            if (item.alpha > 0) {
                context.alpha = item.alpha;
                context.BeginMeasure(&footprint);
                item.graphic->Draw(context);
                context.EndMeasure();
            }
            Record now{{}, {}, footprint.signature, 0, footprint.whole, false, false};
            SDL_IntersectRect(&footprint.box, &viewport, &now.box);
            bool opaque = false;
            for (int i = 0; i < 2; ++i) {
                opaque =
                    SDL_IntersectRect(&footprint.opaque[i], &viewport, &now.opaque[i]) || opaque;
            }
            if (opaque) {
                opaque_.push_back(index);
            }
            const bool marked = item.graphic->TakeChanged();
            Graphic::DrawnNote& note = item.graphic->drawn;
            if (note.frame == previous && note.index < previous_.size()) {
                Record& old = previous_[note.index];
                old.matched = true;
                // Drawn in another order than before: where it overlaps others, the picture
                // changes.
                const bool reordered = note.index < lastMatched;
                lastMatched = std::max<int64_t>(lastMatched, note.index);
                if (marked || reordered || old.signature != now.signature ||
                    !SDL_RectEquals(&old.box, &now.box)) {
                    changed(old.box, note.index, true);
                    changed(now.box, index, false);
                    if (old.kept) {
                        Stale(old.box);  // it shows the graphic as it was
                    }
                } else {
                    now.steady = old.steady + (old.steady < UINT32_MAX ? 1 : 0);
                    now.kept = old.kept;
                }
            } else {
                changed(now.box, index, false);
            }
            note = {generation_, index++};
            records_.push_back(now);
        }
        stretched_ += context.stretched;
    }
    for (uint32_t i = 0; i < previous_.size(); ++i) {
        const Record& old = previous_[i];
        if (!old.matched) {
            changed(old.box, i, true);
            if (old.kept) {
                Stale(old.box);  // it shows a graphic that is gone
            }
        }
    }
    // A change beneath what a later graphic paints opaquely, in the frame before and in this one,
    // leaves the picture as it was there: the card's sparkles under its body.
    for (const Change& change : changes_) {
        SDL_Rect box = change.box;
        if (change.before ? Uncovered(previous_, opaqueBefore_, change.index, box)
                          : Uncovered(records_, opaque_, change.index, box)) {
            Damage(box);
        }
    }
}

size_t Renderer::PlanBackdrop(uint32_t settled) {
    size_t kept = 0;
    for (Record& record : records_) {
        // A graphic that draws nothing needs no place in it.
        record.kept =
            (record.kept || record.steady >= settled) && record.box.w > 0 && record.box.h > 0;
        kept += record.kept ? 1 : 0;
    }
    return kept;
}

size_t Renderer::backdropGraphics() const {
    // Between frames, the last drawn frame's notes are the previous ones.
    return backdropValid_ ? static_cast<size_t>(
                                std::count_if(previous_.begin(), previous_.end(),
                                              [](const Record& record) { return record.kept; }))
                          : 0;
}

bool Renderer::BackdropHolds() const {
    const SDL_Rect viewport = screen_.viewport();
    const SDL_Surface* output = screen_.surface();
    return backdropValid_ && backdrop_ && output != nullptr && output->w == backdrop_->w &&
           output->h == backdrop_->h && output->format->format == backdrop_->format->format &&
           SDL_RectEquals(&viewport, &backdropViewport_) &&
           std::memcmp(&letterboxColor, &backdropLetterbox_, sizeof letterboxColor) == 0;
}

void Renderer::Stale(const SDL_Rect& box) {
    if (stale_.size() < kMostStale) {
        stale_.push_back(box);
    } else {
        backdropValid_ = false;
    }
}

void Renderer::DropBackdrop() {
    backdropValid_ = false;
    stale_.clear();
    for (Record& record : records_) {
        record.kept = false;
    }
}

bool Renderer::FindDamage(size_t mostAreas, float mostShare) {
    if (damage_.size() > kMostChanges) {
        return false;
    }
    // Join overlapping places, join the nearest while there are too many, and grow a place over
    // every item drawn whole that it touches; again until nothing grows.
    for (bool grew = true; grew;) {
        grew = false;
        for (size_t i = 0; i < damage_.size(); ++i) {
            for (size_t j = i + 1; j < damage_.size();) {
                if (SDL_HasIntersection(&damage_[i], &damage_[j])) {
                    damage_[i] = Union(damage_[i], damage_[j]);
                    damage_[j] = damage_.back();
                    damage_.pop_back();
                    j = i + 1;
                } else {
                    ++j;
                }
            }
        }
        while (damage_.size() > mostAreas) {
            size_t bestI = 0, bestJ = 1;
            int64_t bestGrowth = INT64_MAX;
            for (size_t i = 0; i < damage_.size(); ++i) {
                for (size_t j = i + 1; j < damage_.size(); ++j) {
                    const int64_t growth =
                        Area(Union(damage_[i], damage_[j])) - Area(damage_[i]) - Area(damage_[j]);
                    if (growth < bestGrowth) {
                        bestGrowth = growth;
                        bestI = i;
                        bestJ = j;
                    }
                }
            }
            damage_[bestI] = Union(damage_[bestI], damage_[bestJ]);
            damage_[bestJ] = damage_.back();
            damage_.pop_back();
            grew = true;
        }
        for (const Record& record : records_) {
            if (!record.whole || record.box.w <= 0 || record.box.h <= 0) {
                continue;
            }
            for (SDL_Rect& area : damage_) {
                if (SDL_HasIntersection(&area, &record.box) && !Contains(area, record.box)) {
                    area = Union(area, record.box);
                    grew = true;
                }
            }
        }
    }
    int64_t total = 0;
    for (const SDL_Rect& area : damage_) {
        total += Area(area);
    }
    const SDL_Rect viewport = screen_.viewport();
    return static_cast<float>(total) <= mostShare * static_cast<float>(Area(viewport));
}

void Renderer::Paint(std::span<const UiSystem::Batch> batches, const SDL_Rect& area, bool full,
                     bool keptOnly) {
    SDL_Renderer* r = screen_.renderer();
    const SDL_Rect viewport = screen_.viewport();
    const SDL_Rect& clip = full ? viewport : area;
    // A graphic whose part of the place a later one paints over opaquely is not drawn: a screen's
    // opaque background hides the screens and the scene's picture beneath it. When one paints all
    // of the place, it needs no clearing either. (Composing the backdrop, only what it holds
    // draws, so only that hides.)
    SDL_Rect cover = OpaqueCover(batches);
    if (!keptOnly) {
        for (const uint32_t i : opaque_) {
            const Record& record = records_[i];
            if (Contains(record.opaque[0], clip) || Contains(record.opaque[1], clip)) {
                cover = clip;
                break;
            }
        }
    }
    SDL_RenderSetClipRect(r, nullptr);
    SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_NONE);
    if (full) {
        auto byte = [](float v) { return static_cast<Uint8>(v * 255.0f + 0.5f); };
        // One pass over the output when the canvases cover all of it, and none when the first
        // thing drawn paints every pixel anyway (a full-screen background).
        if (viewport.w == screen_.width() && viewport.h == screen_.height()) {
            if (!Contains(cover, viewport)) {
                SDL_SetRenderDrawColor(r, 0, 0, 0, 255);
                SDL_RenderClear(r);
            }
        } else {
            SDL_SetRenderDrawColor(r, byte(letterboxColor.r), byte(letterboxColor.g),
                                   byte(letterboxColor.b), 255);
            SDL_RenderClear(r);
            SDL_SetRenderDrawColor(r, 0, 0, 0, 255);
            SDL_RenderFillRect(r, &viewport);
        }
    } else if (!Contains(cover, area)) {
        SDL_SetRenderDrawColor(r, 0, 0, 0, 255);
        SDL_RenderFillRect(r, &area);
    }
    SDL_RenderSetClipRect(r, &clip);
    uint32_t index = 0;
    for (const UiSystem::Batch& batch : batches) {
        DrawContext context = BatchContext(batch, viewport);
        context.output = screen_.surface();
        for (const UiSystem::DrawItem& item : batch.items) {
            const Record& record = records_[index++];
            SDL_Rect shown;
            if (item.alpha > 0 && (record.kept || !keptOnly) &&
                SDL_IntersectRect(&record.box, &clip, &shown) &&
                (keptOnly || !Hidden(records_, opaque_, index - 1, shown))) {
                context.alpha = item.alpha;
                item.graphic->Draw(context);
            }
        }
    }
    SDL_RenderSetClipRect(r, nullptr);
}

bool Renderer::MakeBackdrop() {
    const SDL_Surface* output = screen_.surface();
    if (output == nullptr) {
        return false;
    }
    if (!backdrop_ || backdrop_->w != output->w || backdrop_->h != output->h ||
        backdrop_->format->format != output->format->format) {
        backdrop_.reset(SDL_CreateRGBSurfaceWithFormat(
            0, output->w, output->h, output->format->BitsPerPixel, output->format->format));
    }
    backdropViewport_ = screen_.viewport();
    backdropLetterbox_ = letterboxColor;
    return backdrop_ != nullptr;
}

bool Renderer::RedrawOverBackdrop(std::span<const UiSystem::Batch> batches) {
    // Composing costs a copy of the output on top of drawing what it holds: done when there is
    // none, or when more graphics settled since it was composed.
    const auto held = std::count_if(records_.begin(), records_.end(),
                                    [](const Record& record) { return record.kept; });
    const size_t planned = PlanBackdrop(backdropValid_ ? kSettledFrames : 1);
    const bool compose = planned > static_cast<size_t>(held);
    // The places of the graphics it leaves out are drawn afresh over it. Many of them, or more
    // pixels than a full redraw's share (a new screen), are not worth the joining.
    damage_.clear();
    int64_t pixels = 0;
    auto afresh = [&](const SDL_Rect& box) {
        if (box.w > 0 && box.h > 0) {
            Damage(box);
            pixels += Area(box);
        }
    };
    // Not those that a later graphic paints over opaquely: the backdrop shows that one there.
    for (uint32_t i = 0; i < records_.size(); ++i) {
        SDL_Rect box = records_[i].box;
        if (!records_[i].kept && Uncovered(records_, opaque_, i, box)) {
            afresh(box);
        }
    }
    if (!compose) {
        // Where graphics it holds changed or went since it was composed.
        for (const SDL_Rect& box : stale_) {
            afresh(box);
        }
    }
    const SDL_Rect viewport = screen_.viewport();
    const bool worth =
        planned > 0 && damage_.size() <= 2 * kMostAreasOverBackdrop &&
        static_cast<float>(pixels) <= kMostShare * static_cast<float>(Area(viewport));
    if (!worth || !FindDamage(kMostAreasOverBackdrop, kMostShare) || (compose && !MakeBackdrop())) {
        if (compose || planned == 0) {
            DropBackdrop();  // what it was planned to take in is not in it
        }
        return false;
    }
    SDL_Renderer* r = screen_.renderer();
    const SDL_Rect whole{0, 0, screen_.width(), screen_.height()};
    if (compose) {
        Paint(batches, viewport, true, true);
        SDL_RenderFlush(r);
        CopyPixels(*screen_.surface(), *backdrop_, whole);
        backdropValid_ = true;
        stale_.clear();
        composedAt_ = frame_;
    } else {
        SDL_RenderFlush(r);
        CopyPixels(*backdrop_, *screen_.surface(), whole);
    }
    for (const SDL_Rect& area : damage_) {
        Paint(batches, area, false, false);
    }
    return true;
}

size_t Renderer::FirstAbove(const SDL_Rect& area, bool planned) const {
    size_t first = kNoneAbove;
    bool beneath = false;
    for (size_t i = 0; i < records_.size(); ++i) {
        const Record& record = records_[i];
        if (!SDL_HasIntersection(&record.box, &area)) {
            continue;
        }
        const bool kept = record.kept || (planned && record.steady >= kSettledFrames);
        if (first != kNoneAbove) {
            if (kept) {
                return kNoneAbove;
            }
        } else if (kept) {
            beneath = true;
        } else {
            first = i;
        }
    }
    // With nothing of the backdrop beneath, it spares nothing.
    if (!beneath) {
        return kNoneAbove;
    }
    return first == kNoneAbove ? records_.size() : first;
}

int64_t Renderer::SparedByBackdrop(bool planned) const {
    int64_t spared = 0;
    for (const SDL_Rect& area : damage_) {
        if (FirstAbove(area, planned) != kNoneAbove) {
            spared += Area(area);
        }
    }
    return spared;
}

void Renderer::RepaintOverBackdrop(std::span<const UiSystem::Batch> batches, const SDL_Rect& area,
                                   size_t from) {
    SDL_Renderer* r = screen_.renderer();
    const bool stale = std::any_of(stale_.begin(), stale_.end(), [&](const SDL_Rect& box) {
        return SDL_HasIntersection(&box, &area);
    });
    if (stale) {
        // It shows graphics here that changed or went since it was composed: drawn again from
        // the graphics it holds now, it shows them as they are.
        Paint(batches, area, false, true);
        SDL_RenderFlush(r);
        CopyPixels(*screen_.surface(), *backdrop_, area);
        std::erase_if(stale_, [&](const SDL_Rect& box) { return Contains(area, box); });
        ++backdropMends_;
    } else {
        SDL_RenderFlush(r);
        CopyPixels(*backdrop_, *screen_.surface(), area);
    }
    PaintFrom(batches, area, from);
    ++repaintsOverBackdrop_;
}

void Renderer::PaintFrom(std::span<const UiSystem::Batch> batches, const SDL_Rect& area,
                         size_t from) {
    SDL_Renderer* r = screen_.renderer();
    const SDL_Rect viewport = screen_.viewport();
    SDL_RenderSetClipRect(r, &area);
    size_t index = 0;
    for (const UiSystem::Batch& batch : batches) {
        DrawContext context = BatchContext(batch, viewport);
        context.output = screen_.surface();
        for (const UiSystem::DrawItem& item : batch.items) {
            const size_t at = index++;
            if (at >= from && item.alpha > 0 && SDL_HasIntersection(&records_[at].box, &area)) {
                context.alpha = item.alpha;
                item.graphic->Draw(context);
            }
        }
    }
    SDL_RenderSetClipRect(r, nullptr);
}

void Renderer::DrawFrame() {
    ui_.SetScreen(screen_.width(), screen_.height(), screen_.viewport());
    ui_.RefreshLayout();
    const SDL_Rect viewport = screen_.viewport();
    const std::span<const UiSystem::Batch> batches = ui_.CollectBatches();
    // A frame drawn again (a full redraw after a repaint, a capture) counts what came before it
    // as its first drawing did.
    if (!drewAny_ || frame_ != lastDrawn_) {
        afterDrawnFrame_ = drewAny_ && lastDrawn_ + 1 == frame_;
        lastDrawn_ = frame_;
        drewAny_ = true;
    }
    bool full = !tracking_ || invalidated_ || !SDL_RectEquals(&viewport, &lastViewport_) ||
                screen_.width() != lastWidth_ || screen_.height() != lastHeight_;
    Measure(batches, full);
    if (!full && !FindDamage(kMostAreas, kMostRepaintShare)) {
        full = true;
    }
    const bool holds = BackdropHolds();
    if (!holds) {
        DropBackdrop();
    }
    if (!full && tracking_ && frame_ >= composedAt_ + kSettledFrames) {
        const int64_t gain = SparedByBackdrop(true) - SparedByBackdrop(false);
        if (static_cast<float>(gain) >= kLeastSpared * static_cast<float>(Area(viewport))) {
            // Tried once, whether or not the full redraw finds it worth composing.
            full = true;
            composedAt_ = frame_;
        }
    }
    repainted_.clear();
    if (full) {
        if (!tracking_ || !RedrawOverBackdrop(batches)) {
            Paint(batches, viewport, true, false);
        }
        repainted_.push_back({0, 0, screen_.width(), screen_.height()});
    } else {
        for (const SDL_Rect& area : damage_) {
            const size_t from = FirstAbove(area, false);
            if (from != kNoneAbove) {
                RepaintOverBackdrop(batches, area, from);
            } else {
                Paint(batches, area, false, false);
            }
            repainted_.push_back(area);
        }
    }
    std::swap(records_, previous_);
    std::swap(opaque_, opaqueBefore_);
    invalidated_ = false;
    lastViewport_ = viewport;
    lastWidth_ = screen_.width();
    lastHeight_ = screen_.height();
    ++framesDrawn_;
}

}  // namespace platform
