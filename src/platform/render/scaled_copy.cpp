#include "platform/render/scaled_copy.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace platform {

namespace {

// How far a copy must be stretched to a size, the worse of its two sides: 1 is not at all.
float Stretch(int fromWidth, int fromHeight, int width, int height) {
    auto side = [](int from, int to) {
        const float r = static_cast<float>(to) / static_cast<float>(std::max(from, 1));
        return r >= 1 ? r : 1 / std::max(r, 1e-6f);
    };
    return std::max(side(fromWidth, width), side(fromHeight, height));
}

}  // namespace

void ScaledCopy::Clear() {
    good_.Clear();
    standIn_.Clear();
    making_.reset();
    chosen_ = {};
}

bool ScaledCopy::Still(const DrawContext& context, Size size, const SDL_Surface* standIn) const {
    if (!context.afterDrawnFrame) {
        return true;
    }
    // Measured this frame already: the size before is the one of the frame before.
    const bool thisFrame = measured_ && lastFrame_ == context.frame;
    if (thisFrame ? measuredBefore_ : measured_) {
        return (thisFrame ? priorSize_ : lastSize_) == size;
    }
    // Never drawn before: still, unless it comes up squashed to less than half its own shape (a
    // face appearing in the middle of a turn), at a size it will not keep.
    if (standIn == nullptr) {
        return true;
    }
    const float squash = static_cast<float>(size.width) * static_cast<float>(standIn->h) /
                         (static_cast<float>(size.height) * static_cast<float>(standIn->w));
    return squash >= 0.5f && squash <= 2.0f;
}

bool ScaledCopy::Choose(DrawContext& context, uint64_t recipe, Size size, bool opaque,
                        SDL_Surface* standIn) {
    if (context.measuring()) {
        if (!measured_ || lastFrame_ != context.frame) {
            priorSize_ = lastSize_;
            measuredBefore_ = measured_;
            lastFrame_ = context.frame;
            measured_ = true;
        }
        lastSize_ = size;
    }
    SDL_Renderer* renderer = context.renderer();
    const bool good = good_.Holds(renderer, good_.key()) && goodRecipe_ == recipe;
    if (good && goodSize_ == size) {
        chosen_ = {&good_, size.width, size.height, true};
        return false;
    }
    if (Still(context, size, standIn)) {
        return true;
    }
    // Still changing size: the nearest copy of this picture at hand, stretched.
    return !Nearest(context, recipe, size, opaque, standIn);
}

bool ScaledCopy::Nearest(DrawContext& context, uint64_t recipe, Size size, bool opaque,
                         SDL_Surface* standIn) {
    SDL_Renderer* renderer = context.renderer();
    const bool good = good_.Holds(renderer, good_.key()) && goodRecipe_ == recipe;
    Copy best;
    float least = INFINITY;
    if (good) {
        best = {&good_, goodSize_.width, goodSize_.height, false};
        least = Stretch(goodSize_.width, goodSize_.height, size.width, size.height);
    }
    if (standIn != nullptr && Stretch(standIn->w, standIn->h, size.width, size.height) < least) {
        const uint64_t key = KeyHash().Add('s').Add(recipe).Add(standIn->w).Add(standIn->h).value();
        if (!standIn_.Holds(renderer, key) && !standIn_.Share(renderer, key, opaque)) {
            standIn_.Set(renderer, context.life(), standIn, key, opaque, true);
        }
        if (standIn_.texture() != nullptr) {
            best = {&standIn_, standIn->w, standIn->h, false};
        }
    }
    if (best.texture == nullptr) {
        return false;
    }
    chosen_ = best;
    if (context.measuring()) {
        ++context.stretched;
        stretchedFrame_ = context.frame;
    }
    return true;
}

SDL_Surface* ScaledCopy::Band(DrawContext& context, uint64_t recipe, Size size, bool opaque,
                              SDL_Surface* standIn, int* top, int* bottom) {
    const bool same = making_ && makingRecipe_ == recipe && makingSize_ == size;
    if (!same) {
        const int64_t pixels = standIn == nullptr ? 0
                                                  : std::max(int64_t{standIn->w} * standIn->h,
                                                             int64_t{size.width} * size.height);
        // Settling: frames follow one another and it was drawn stretched in the one before.
        const bool settling =
            context.afterDrawnFrame && context.measuring() &&
            (stretchedFrame_ == context.frame || stretchedFrame_ + 1 == context.frame);
        making_ = NewSurface(size.width, size.height);
        makingRecipe_ = recipe;
        makingSize_ = size;
        madeRows_ = 0;
        bandFrame_ = UINT64_MAX;
        if (!making_) {
            KeepGood(context, recipe, size, nullptr, standIn, opaque);
            return nullptr;
        }
        if (!settling || pixels <= kBandPixels) {
            return making_.get();  // whole, now
        }
        const auto rows =
            static_cast<int>((int64_t{size.height} * kBandPixels + pixels - 1) / pixels);
        bandRows_ = std::max(rows, 1);
    }
    if (!context.measuring() || bandFrame_ == context.frame) {
        // This frame's band is made: the nearest copy meanwhile.
        if (!Nearest(context, recipe, size, opaque, standIn)) {
            chosen_ = {};
        }
        return nullptr;
    }
    *top = madeRows_;
    *bottom = std::min(size.height, madeRows_ + bandRows_);
    bandFrame_ = context.frame;
    return making_.get();
}

void ScaledCopy::Banded(DrawContext& context, uint64_t recipe, Size size, bool opaque,
                        SDL_Surface* standIn, int bottom) {
    madeRows_ = bottom;
    if (madeRows_ >= size.height) {
        KeepGood(context, recipe, size, std::move(making_), standIn, opaque);
        return;
    }
    if (!Nearest(context, recipe, size, opaque, standIn)) {
        chosen_ = {};
    }
}

namespace {

uint64_t GoodKey(uint64_t recipe, ScaledCopy::Size size) {
    return KeyHash().Add(recipe).Add(size.width).Add(size.height).Add(size.detail).value();
}

}  // namespace

bool ScaledCopy::ShareGood(DrawContext& context, uint64_t recipe, Size size, bool opaque) {
    if (!good_.Share(context.renderer(), GoodKey(recipe, size), opaque)) {
        return false;
    }
    goodRecipe_ = recipe;
    goodSize_ = size;
    standIn_.Clear();
    making_.reset();  // a copy being made in bands is not needed either
    chosen_ = {&good_, size.width, size.height, true};
    return true;
}

void ScaledCopy::KeepGood(DrawContext& context, uint64_t recipe, Size size, SurfacePtr made,
                          SDL_Surface* standIn, bool opaque) {
    const uint64_t key = GoodKey(recipe, size);
    if (made) {
        good_.Take(context.renderer(), context.life(), std::move(made), key, opaque, true);
    } else {
        good_.Set(context.renderer(), context.life(), standIn, key, opaque, true);
    }
    goodRecipe_ = recipe;
    goodSize_ = size;
    // Made while the size holds still: the stand-in is not needed until it moves again.
    standIn_.Clear();
    chosen_ = {good_.texture() != nullptr ? &good_ : nullptr, size.width, size.height, true};
}

}  // namespace platform
