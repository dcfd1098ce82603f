#include "platform/render/draw_context.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <mutex>
#include <span>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/render/blend.h"

namespace platform {

namespace {

// Pixels of kPixelFormat at a stride (in pixels), as a surface or a kept buffer holds them.
struct PixelBlock {
    Uint32* pixels;
    int stride;
    int w;
    int h;
    Uint32* Row(int y) const { return pixels + static_cast<size_t>(y) * stride; }
};

PixelBlock BlockOf(SDL_Surface* s) {
    return {static_cast<Uint32*>(s->pixels), s->pitch / 4, s->w, s->h};
}

// The largest rectangle of opaque pixels around the centre found by growing its centre row
// sideways and then the span up and down (wide), or its centre column up and down and then the
// span sideways (tall). A rounded rectangle is the two together, a cross.
SDL_Rect OpaqueSpan(const PixelBlock& s, bool wide) {
    // a along the axis grown first (x when wide), b across it.
    auto opaque = [&](int a, int b) { return (s.Row(wide ? b : a)[wide ? a : b] >> 24) == 255; };
    const int along = wide ? s.w : s.h, across = wide ? s.h : s.w;
    const int ca = along / 2, cb = across / 2;
    if (!opaque(ca, cb)) {
        return {};
    }
    int a0 = ca, a1 = ca + 1;
    while (a0 > 0 && opaque(a0 - 1, cb)) {
        --a0;
    }
    while (a1 < along && opaque(a1, cb)) {
        ++a1;
    }
    auto lineOpaque = [&](int b) {
        for (int a = a0; a < a1; ++a) {
            if (!opaque(a, b)) {
                return false;
            }
        }
        return true;
    };
    int b0 = cb, b1 = cb + 1;
    while (b0 > 0 && lineOpaque(b0 - 1)) {
        --b0;
    }
    while (b1 < across && lineOpaque(b1)) {
        ++b1;
    }
    return wide ? SDL_Rect{a0, b0, a1 - a0, b1 - b0} : SDL_Rect{b0, a0, b1 - b0, a1 - a0};
}

SDL_Rect OpaqueCore(const PixelBlock& s) {
    if (s.w < 16 || s.h < 16) {
        return {};
    }
    const SDL_Rect core = OpaqueSpan(s, true);
    // Five copies instead of one only pay off when most of the picture is solid.
    return core.w * core.h * 2 > s.w * s.h ? core : SDL_Rect{};
}

// See-through pixels next to visible ones take their neighbour's colour (still see-through): a
// turned copy samples smoothly across the edge, and would otherwise mix in the black of the empty
// pixels as a dark seam. A pixel changed here stays see-through, so it is never taken as a
// neighbour: the picture changed in place is the one a separate copy would be.
void ColourEdges(const PixelBlock& s) {
    auto seen = [](Uint32 pixel) { return (pixel >> 24) != 0; };
    for (int y = 0; y < s.h; ++y) {
        Uint32* row = s.Row(y);
        const Uint32* above = y > 0 ? s.Row(y - 1) : nullptr;
        const Uint32* below = y + 1 < s.h ? s.Row(y + 1) : nullptr;
        for (int x = 0; x < s.w; ++x) {
            if (seen(row[x])) {
                continue;
            }
            // The neighbour to the left, the right, above, below: the first one seen.
            const Uint32 near = x > 0 && seen(row[x - 1])            ? row[x - 1]
                                : x + 1 < s.w && seen(row[x + 1])    ? row[x + 1]
                                : above != nullptr && seen(above[x]) ? above[x]
                                : below != nullptr && seen(below[x]) ? below[x]
                                                                     : 0;
            if (near != 0) {
                row[x] = near & 0x00ffffffu;
            }
        }
    }
}

// A copy with its edges coloured; null when the picture is not in the usual format.
SurfacePtr WithEdgeColours(SDL_Surface* s) {
    if (s->format->format != kPixelFormat) {
        return nullptr;
    }
    SurfacePtr copy = NewSurface(s->w, s->h);
    if (!copy) {
        return nullptr;
    }
    for (int y = 0; y < s->h; ++y) {
        std::copy_n(PixelRow(s, y), s->w, PixelRow(copy.get(), y));
    }
    ColourEdges(BlockOf(copy.get()));
    return copy;
}

// Whether pixels of the renderer's textures and output can be read and written in memory.
bool Software(SDL_Renderer* renderer) {
    SDL_RendererInfo info;
    return SDL_GetRendererInfo(renderer, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0;
}

}  // namespace

namespace {

// The textures offered to others, by renderer, key and opaqueness: each entry is alive while a
// holder has it.
struct SharedKey {
    SDL_Renderer* renderer;
    uint64_t key;
    bool opaque;
    bool operator==(const SharedKey&) const = default;
};
struct SharedKeyHash {
    size_t operator()(const SharedKey& k) const {
        return static_cast<size_t>(KeyHash().Add(k.renderer).Add(k.key).Add(k.opaque).value());
    }
};
// (A template only so that it may name the texture's private entry type.) Runtimes on threads of
// their own each draw with their own renderer, but share this table.
template <class Entry>
std::unordered_map<SharedKey, Entry*, SharedKeyHash>& SharedTextures() {
    static std::unordered_map<SharedKey, Entry*, SharedKeyHash> textures;
    return textures;
}
std::mutex sharedTexturesLock;
std::atomic<size_t> heldBytes{0};

size_t BytesOf(int width, int height) {
    return static_cast<size_t>(width) * static_cast<size_t>(height) * 4;
}

}  // namespace

size_t CachedTexture::HeldBytes() {
    return heldBytes.load();
}

CachedTexture::Shared::~Shared() {
    {
        const std::lock_guard lock(sharedTexturesLock);
        auto& textures = SharedTextures<Shared>();
        const auto at = textures.find({renderer, key, opaque});
        if (at != textures.end() && at->second == this) {
            textures.erase(at);
        }
    }
    if (texture != nullptr && !life.expired()) {
        SDL_DestroyTexture(texture);
    }
    heldBytes -= BytesOf(width, height);
}

CachedTexture::~CachedTexture() {
    Clear();
}

bool CachedTexture::Holds(SDL_Renderer* renderer, uint64_t key) const {
    return shared_ && shared_->texture != nullptr && renderer == shared_->renderer &&
           key == shared_->key && !shared_->life.expired();
}

void CachedTexture::Clear() {
    ClearTurned();
    shared_.reset();
}

bool CachedTexture::Share(SDL_Renderer* renderer, uint64_t key, bool opaque) {
    Clear();
    const std::lock_guard lock(sharedTexturesLock);
    auto& textures = SharedTextures<Shared>();
    const auto at = textures.find({renderer, key, opaque});
    if (at == textures.end() || at->second->life.expired()) {
        return false;
    }
    // An entry is owned by its holders (it leaves the table as the last lets go): the table
    // only points at it.
    shared_ = at->second->shared_from_this();
    return true;
}

bool CachedTexture::Set(SDL_Renderer* renderer, const std::weak_ptr<void>& life,
                        SDL_Surface* pixels, uint64_t key, bool opaque, bool offer) {
    Clear();
    if (pixels == nullptr) {
        return false;
    }
    SurfacePtr edged = opaque ? nullptr : WithEdgeColours(pixels);
    return Make(renderer, life, edged ? edged.get() : pixels, key, opaque, offer);
}

bool CachedTexture::Take(SDL_Renderer* renderer, const std::weak_ptr<void>& life, SurfacePtr pixels,
                         uint64_t key, bool opaque, bool offer) {
    Clear();
    if (pixels == nullptr) {
        return false;
    }
    if (!opaque && pixels->format->format == kPixelFormat) {
        ColourEdges(BlockOf(pixels.get()));
    }
    return Make(renderer, life, pixels.get(), key, opaque, offer);
}

bool CachedTexture::Make(SDL_Renderer* renderer, const std::weak_ptr<void>& life,
                         SDL_Surface* pixels, uint64_t key, bool opaque, bool offer) {
    SDL_Texture* texture = nullptr;
    void* readable = nullptr;
    int pitch = 0;
    if (kBlendsDirectly && !opaque && pixels->format->format == kPixelFormat &&
        Software(renderer)) {
        // A texture whose pixels can be read, so that they can be blended straight into the
        // output; the software renderer keeps them as they are and hands them over unchanged.
        texture = SDL_CreateTexture(renderer, kPixelFormat, SDL_TEXTUREACCESS_STREAMING, pixels->w,
                                    pixels->h);
        if (texture != nullptr &&
            SDL_UpdateTexture(texture, nullptr, pixels->pixels, pixels->pitch) == 0 &&
            SDL_LockTexture(texture, nullptr, &readable, &pitch) == 0) {
            SDL_UnlockTexture(texture);
        } else if (texture != nullptr) {
            SDL_DestroyTexture(texture);
            texture = nullptr;
            readable = nullptr;
        }
    }
    if (texture == nullptr) {
        texture = SDL_CreateTextureFromSurface(renderer, pixels);
    }
    if (texture == nullptr) {
        return false;
    }
    auto made = std::make_shared<Shared>();
    made->texture = texture;
    made->pixels = static_cast<const Uint32*>(readable);
    made->pitch = pitch;
    made->renderer = renderer;
    made->life = life;
    made->key = key;
    made->width = pixels->w;
    made->height = pixels->h;
    made->opaque = opaque;
    const bool usual = pixels->format->format == kPixelFormat;
    made->core = opaque || !usual ? SDL_Rect{} : OpaqueCore(BlockOf(pixels));
    made->tall = made->core.w > 0 ? OpaqueSpan(BlockOf(pixels), false) : SDL_Rect{};
    heldBytes += BytesOf(made->width, made->height);
    if (offer) {
        const std::lock_guard lock(sharedTexturesLock);
        SharedTextures<Shared>()[{renderer, key, opaque}] = made.get();
        made->offered = true;
    }
    shared_ = std::move(made);
    return true;
}

bool CachedTexture::Set(SDL_Renderer* renderer, const std::weak_ptr<void>& life, Uint32* pixels,
                        int pitch, int width, int height, uint64_t key) {
    const PixelBlock block{pixels, pitch / 4, width, height};
    // Written over only when this holder alone has it and nobody could look it up by its key.
    const bool reuse = shared_ && shared_.use_count() == 1 && !shared_->offered &&
                       shared_->texture != nullptr && renderer == shared_->renderer &&
                       !shared_->life.expired() && width == shared_->width &&
                       height == shared_->height && !shared_->opaque;
    if (reuse) {
        ClearTurned();
    } else {
        Clear();
        if (pixels == nullptr || width <= 0 || height <= 0) {
            return false;
        }
        SDL_Texture* texture =
            SDL_CreateTexture(renderer, kPixelFormat, SDL_TEXTUREACCESS_STATIC, width, height);
        if (texture == nullptr) {
            return false;
        }
        SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
        auto made = std::make_shared<Shared>();
        made->texture = texture;
        made->renderer = renderer;
        made->life = life;
        made->width = width;
        made->height = height;
        heldBytes += BytesOf(width, height);
        shared_ = std::move(made);
    }
    ColourEdges(block);
    if (SDL_UpdateTexture(shared_->texture, nullptr, pixels, pitch) != 0) {
        Clear();
        return false;
    }
    shared_->key = key;
    shared_->core = OpaqueCore(block);
    shared_->tall = shared_->core.w > 0 ? OpaqueSpan(block, false) : SDL_Rect{};
    return true;
}

void CachedTexture::ClearTurned() const {
    if (turned_.texture != nullptr) {
        if (shared_ && !shared_->life.expired()) {
            SDL_DestroyTexture(turned_.texture);
        }
        heldBytes -= BytesOf(turned_.size.w, turned_.size.h);
    }
    turned_ = {};
}

SDL_Texture* CachedTexture::Turned(int width, int height, double angle, int flip,
                                   SDL_Rect& size) const {
    SDL_Texture* source = texture();
    if (source == nullptr || shared_->life.expired()) {
        return nullptr;
    }
    if (turned_.texture != nullptr && turned_.width == width && turned_.height == height &&
        turned_.angle == angle && turned_.flip == flip) {
        size = turned_.size;
        return turned_.texture;
    }
    ClearTurned();
    const double turn = angle * 3.14159265358979 / 180.0;
    const double c = std::abs(std::cos(turn)), s = std::abs(std::sin(turn));
    const int w = static_cast<int>(std::ceil(width * c + height * s)) + 2;
    const int h = static_cast<int>(std::ceil(width * s + height * c)) + 2;
    SDL_Renderer* renderer = shared_->renderer;
    SDL_Texture* made =
        SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, w, h);
    if (made == nullptr) {
        return nullptr;
    }
    SDL_Texture* target = SDL_GetRenderTarget(renderer);
    if (SDL_SetRenderTarget(renderer, made) != 0) {
        SDL_DestroyTexture(made);
        return nullptr;
    }
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 0);
    SDL_RenderClear(renderer);
    SDL_SetTextureColorMod(source, 255, 255, 255);
    SDL_SetTextureAlphaMod(source, 255);
    SDL_SetTextureBlendMode(source, SDL_BLENDMODE_NONE);
    // Turned pixels are sampled smoothly, so edges and digits stay clean at any angle.
    SDL_ScaleMode mode = SDL_ScaleModeNearest;
    SDL_GetTextureScaleMode(source, &mode);
    SDL_SetTextureScaleMode(source, SDL_ScaleModeLinear);
    const SDL_FRect box{(static_cast<float>(w) - static_cast<float>(width)) / 2,
                        (static_cast<float>(h) - static_cast<float>(height)) / 2,
                        static_cast<float>(width), static_cast<float>(height)};
    SDL_RenderCopyExF(renderer, source, nullptr, &box, angle, nullptr,
                      static_cast<SDL_RendererFlip>(flip));
    SDL_SetTextureScaleMode(source, mode);
    SDL_SetRenderTarget(renderer, target);
    SDL_SetTextureBlendMode(made, SDL_BLENDMODE_BLEND);
    turned_ = {made, width, height, flip, angle, SDL_Rect{0, 0, w, h}};
    heldBytes += BytesOf(w, h);
    size = turned_.size;
    return made;
}

KeyHash& KeyHash::Add(const void* data, size_t size) {
    const auto* bytes = static_cast<const unsigned char*>(data);
    for (size_t i = 0; i < size; ++i) {
        // The product wraps modulo 2^64, which is well defined for unsigned numbers and part of
        // the hash.
        hash_ = (hash_ ^ bytes[i]) * 1099511628211ull;
    }
    return *this;
}

Placement DrawContext::Place(const Affine& world, const Rect& local) const {
    Placement p;
    // The lengths of the transformed axes give the scale whatever the turn: a width of 50 with a =
    // 2, b = 0 and a context scale of 1.5 lands 150 pixels wide.
    const float sx = std::hypot(world.a, world.b), sy = std::hypot(world.c, world.d);
    const Vec2 centre = ToPixels(world.Apply(local.centre()));
    p.centre = {centre.x, centre.y};
    p.width = local.w * sx * scale_;
    p.height = local.h * sy * scale_;
    // Mirroring is read from the signs just when the axis has no turn in it. A half turn therefore
    // comes out as both flips with no angle, and still counts as upright.
    p.flipX = world.a < 0 && world.b == 0;
    p.flipY = world.d < 0 && world.c == 0;
    p.upright = world.b == 0 && world.c == 0;
    if (!p.upright) {
        // Canvas y grows upward and output y downward, so a counter-clockwise turn of 90 degrees
        // becomes -90.
        p.angle = -std::atan2(world.b, world.a) * 180.0 / 3.14159265358979;
    }
    const Vec2 a = ToPixels(world.Apply(local.min()));
    const Vec2 b = ToPixels(world.Apply(local.max()));
    // The edges are rounded rather than the size, so rectangles that share an edge meet without a
    // gap. Edges at 10.4 and 20.6 become 10 and 21, a width of 11. For a turned rectangle the box
    // merely spans two opposite corners, which is why Fill and Blit work out their own bounds for
    // that case.
    const int x0 = static_cast<int>(std::lround(std::min(a.x, b.x)));
    const int x1 = static_cast<int>(std::lround(std::max(a.x, b.x)));
    const int y0 = static_cast<int>(std::lround(std::min(a.y, b.y)));
    const int y1 = static_cast<int>(std::lround(std::max(a.y, b.y)));
    p.box = {x0, y0, x1 - x0, y1 - y0};
    // An upright size follows the rounded box, so that a texture made at this size can match the
    // box pixel for pixel in Blit.
    if (p.upright) {
        p.width = static_cast<float>(p.box.w);
        p.height = static_cast<float>(p.box.h);
    }
    return p;
}

Placement DrawContext::PlacePicture(const Affine& world, const Rect& local) const {
    Placement p = Place(world, local);
    if (p.upright) {
        // A size taken from two moved edges differs in its last bits from place to place: rounded
        // to 1/256 of a pixel first, one that lies on a half pixel (150 units at 0.93) stays there.
        auto pixels = [](float size) {
            return static_cast<int>(std::lround(std::round(size * 256.0f) / 256.0f));
        };
        p.box.w = pixels(local.w * std::abs(world.a) * scale_);
        p.box.h = pixels(local.h * std::abs(world.d) * scale_);
        p.width = static_cast<float>(p.box.w);
        p.height = static_cast<float>(p.box.h);
    }
    return p;
}

namespace {

Uint8 Byte(float v) {
    // Adding a half rounds to the nearest step, so 0.5 becomes 128; clamping first keeps the cast
    // in range.
    return static_cast<Uint8>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f);
}

// The box around points in output pixels, out to whole pixels.
SDL_Rect BoxAround(const Vec2* points, int count) {
    // Needs at least one point, as the first one seeds the bounds.
    float x0 = points[0].x, x1 = x0, y0 = points[0].y, y1 = y0;
    for (int i = 1; i < count; ++i) {
        x0 = std::min(x0, points[i].x);
        x1 = std::max(x1, points[i].x);
        y0 = std::min(y0, points[i].y);
        y1 = std::max(y1, points[i].y);
    }
    const int left = static_cast<int>(std::floor(x0)), top = static_cast<int>(std::floor(y0));
    // The extra 1 is slack: from 10.2 to 20.7 the box starts at 10 and is 21 - 10 + 1 = 12 wide.
    return {left, top, static_cast<int>(std::ceil(x1)) - left + 1,
            static_cast<int>(std::ceil(y1)) - top + 1};
}

// A turned copy's box: its rectangle's size turned about the centre.
SDL_Rect TurnedBox(const Placement& where) {
    const double turn = where.angle * 3.14159265358979 / 180.0;
    const float c = static_cast<float>(std::abs(std::cos(turn)));
    const float s = static_cast<float>(std::abs(std::sin(turn)));
    const float hw = (where.width * c + where.height * s) / 2 + 2;
    const float hh = (where.width * s + where.height * c) / 2 + 2;
    const Vec2 corners[2] = {{where.centre.x - hw, where.centre.y - hh},
                             {where.centre.x + hw, where.centre.y + hh}};
    return BoxAround(corners, 2);
}

}  // namespace

void DrawContext::Cover(SDL_Rect box, bool whole) {
    // Rounding in the renderer may reach a pixel past the computed edges.
    constexpr int kPad = 2;
    box = {box.x - kPad, box.y - kPad, box.w + 2 * kPad, box.h + 2 * kPad};
    // SDL leaves an empty rectangle out of a union, so the first call after BeginMeasure yields
    // just its own box. This needs a footprint to be set, so callers check measuring() first.
    SDL_UnionRect(&footprint_->box, &box, &footprint_->box);
    footprint_->whole = footprint_->whole || whole;
}

void DrawContext::Opaque(const SDL_Rect& box) {
    auto area = [](const SDL_Rect& r) { return static_cast<int64_t>(r.w) * r.h; };
    SDL_Rect* kept = footprint_->opaque;
    if (area(box) > area(kept[0])) {
        kept[1] = kept[0];
        kept[0] = box;
    } else if (area(box) > area(kept[1])) {
        kept[1] = box;
    }
}

void DrawContext::Fill(const Affine& world, const Rect& local, Color color) {
    const float a = color.a * alpha;
    if (a <= 0) {
        return;
    }
    const Placement p = Place(world, local);
    const Vec2 corners[4] = {
        local.min(), {local.x + local.w, local.y}, local.max(), {local.x, local.y + local.h}};
    if (measuring()) {
        hash_.Add('F').Add(p.box).Add(color).Add(a);
        if (p.upright) {
            Cover(p.box, false);
            if (a >= 1) {
                Opaque(p.box);  // filled without blending
            }
            return;
        }
        Vec2 px[4];
        for (int i = 0; i < 4; ++i) {
            px[i] = ToPixels(world.Apply(corners[i]));
            hash_.Add(px[i]);
        }
        Cover(BoxAround(px, 4), true);
        return;
    }
    SDL_SetRenderDrawBlendMode(renderer_, a >= 1 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawColor(renderer_, Byte(color.r), Byte(color.g), Byte(color.b), Byte(a));
    if (p.upright) {
        SDL_RenderFillRect(renderer_, &p.box);
        return;
    }
    SDL_Vertex v[6];
    const int order[6] = {0, 1, 2, 0, 2, 3};
    for (int i = 0; i < 6; ++i) {
        const Vec2 px = ToPixels(world.Apply(corners[order[i]]));
        v[i] = {{px.x, px.y}, {Byte(color.r), Byte(color.g), Byte(color.b), Byte(a)}, {0, 0}};
    }
    SDL_RenderGeometry(renderer_, nullptr, v, 6, nullptr, 0);
}

void DrawContext::Blit(const CachedTexture& texture, const Placement& where, Color tint,
                       bool additive) {
    SDL_Texture* t = texture.texture();
    const float a = tint.a * alpha;
    if (t == nullptr || a <= 0 || where.width <= 0 || where.height <= 0) {
        return;
    }
    const int flip =
        (where.flipX ? SDL_FLIP_HORIZONTAL : 0) | (where.flipY ? SDL_FLIP_VERTICAL : 0);
    if (where.upright) {
        texture.ClearTurned();  // at rest again after a turn
    }
    if (measuring()) {
        hash_.Add('B').Add(texture.key()).Add(t).Add(where.box).Add(where.centre);
        hash_.Add(where.width).Add(where.height).Add(where.angle).Add(where.upright);
        hash_.Add(where.flipX).Add(where.flipY).Add(tint).Add(a).Add(additive);
        if (where.upright) {
            const bool scaled = where.box.w != texture.width() || where.box.h != texture.height();
            Cover(where.box, scaled || where.flipX || where.flipY);
            // Copied unscaled without blending: the whole picture, or its solid middle.
            if (!scaled && flip == 0 && a >= 1 && !additive) {
                const SDL_Rect& core = texture.opaqueCore();
                if (texture.opaque()) {
                    Opaque(where.box);
                } else if (core.w > 0) {
                    const SDL_Rect& tall = texture.opaqueTall();
                    Opaque({where.box.x + core.x, where.box.y + core.y, core.w, core.h});
                    Opaque({where.box.x + tall.x, where.box.y + tall.y, tall.w, tall.h});
                }
            }
            return;
        }
        // A turned copy is copied upright and unscaled, which a clip leaves exact.
        const int w = static_cast<int>(std::lround(where.width));
        const int h = static_cast<int>(std::lround(where.height));
        SDL_Rect size{};
        if (texture.Turned(w, h, where.angle, flip, size)) {
            const int x =
                static_cast<int>(std::floor(where.centre.x - static_cast<float>(size.w) / 2));
            const int y =
                static_cast<int>(std::floor(where.centre.y - static_cast<float>(size.h) / 2));
            Cover({x, y, size.w + 1, size.h + 1}, false);
        } else {
            Cover(TurnedBox(where), true);
        }
        return;
    }
    if (output != nullptr && texture.pixels() != nullptr && where.upright && flip == 0 &&
        !additive && Byte(a) == 255 && Byte(tint.r) == 255 && Byte(tint.g) == 255 &&
        Byte(tint.b) == 255 && where.box.w == texture.width() && where.box.h == texture.height() &&
        output->format->format == kPixelFormat && SDL_GetRenderTarget(renderer_) == nullptr) {
        BlendInto(texture, where.box);
        return;
    }
    SDL_SetTextureColorMod(t, Byte(tint.r), Byte(tint.g), Byte(tint.b));
    SDL_SetTextureAlphaMod(t, Byte(a));
    // Opaque pixels at full alpha are copied straight, the renderer's fastest path.
    SDL_SetTextureBlendMode(t, additive                     ? SDL_BLENDMODE_ADD
                               : texture.opaque() && a >= 1 ? SDL_BLENDMODE_NONE
                                                            : SDL_BLENDMODE_BLEND);
    const SDL_Rect& core = texture.opaqueCore();
    if (where.upright && flip == 0 && a >= 1 && !additive && core.w > 0 &&
        where.box.w == texture.width() && where.box.h == texture.height()) {
        // The solid cross is copied (the core, and the tall core's columns above and below it);
        // the rest around it is blended.
        const int w = texture.width(), h = texture.height();
        const SDL_Rect& tall = texture.opaqueTall();
        const int top = std::min(tall.y, core.y);
        const int bottom = std::max(tall.y + tall.h, core.y + core.h);
        const int right = tall.x + tall.w, below = core.y + core.h;
        const struct {
            SDL_Rect src;
            bool solid;
        } parts[11] = {{{0, 0, w, top}, false},
                       {{0, top, tall.x, core.y - top}, false},
                       {{tall.x, top, tall.w, core.y - top}, true},
                       {{right, top, w - right, core.y - top}, false},
                       {{0, core.y, core.x, core.h}, false},
                       {core, true},
                       {{core.x + core.w, core.y, w - core.x - core.w, core.h}, false},
                       {{0, below, tall.x, bottom - below}, false},
                       {{tall.x, below, tall.w, bottom - below}, true},
                       {{right, below, w - right, bottom - below}, false},
                       {{0, bottom, w, h - bottom}, false}};
        for (const auto& [src, solid] : parts) {
            if (src.w <= 0 || src.h <= 0) {
                continue;
            }
            SDL_SetTextureBlendMode(t, solid ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
            const SDL_Rect dst{where.box.x + src.x, where.box.y + src.y, src.w, src.h};
            SDL_RenderCopy(renderer_, t, &src, &dst);
        }
        return;
    }
    if (where.upright && flip == 0) {
        SDL_RenderCopy(renderer_, t, nullptr, &where.box);
        return;
    }
    if (where.upright) {
        SDL_RenderCopyEx(renderer_, t, nullptr, &where.box, 0, nullptr,
                         static_cast<SDL_RendererFlip>(flip));
        return;
    }
    // Turned: the turned copy made once is copied upright, with this draw's tint.
    const int w = static_cast<int>(std::lround(where.width));
    const int h = static_cast<int>(std::lround(where.height));
    SDL_Rect size{};
    if (SDL_Texture* turned = texture.Turned(w, h, where.angle, flip, size)) {
        SDL_SetTextureColorMod(turned, Byte(tint.r), Byte(tint.g), Byte(tint.b));
        SDL_SetTextureAlphaMod(turned, Byte(a));
        SDL_SetTextureBlendMode(turned, additive ? SDL_BLENDMODE_ADD : SDL_BLENDMODE_BLEND);
        const SDL_FRect box{where.centre.x - static_cast<float>(size.w) / 2,
                            where.centre.y - static_cast<float>(size.h) / 2,
                            static_cast<float>(size.w), static_cast<float>(size.h)};
        SDL_RenderCopyF(renderer_, turned, nullptr, &box);
        return;
    }
    const SDL_FRect box{where.centre.x - where.width / 2, where.centre.y - where.height / 2,
                        where.width, where.height};
    SDL_RenderCopyExF(renderer_, t, nullptr, &box, where.angle, nullptr,
                      static_cast<SDL_RendererFlip>(flip));
}

void DrawContext::BlendInto(const CachedTexture& texture, const SDL_Rect& box) {
    SDL_Rect area{0, 0, output->w, output->h};
    if (SDL_RenderIsClipEnabled(renderer_)) {
        SDL_Rect clip;
        SDL_RenderGetClipRect(renderer_, &clip);
        SDL_IntersectRect(&area, &clip, &area);
    }
    SDL_Rect drawn;
    if (!SDL_IntersectRect(&box, &area, &drawn)) {
        return;
    }
    // What the renderer was asked to draw before lies beneath.
    SDL_RenderFlush(renderer_);
    for (int y = drawn.y; y < drawn.y + drawn.h; ++y) {
        const Uint32* from =
            reinterpret_cast<const Uint32*>(reinterpret_cast<const Uint8*>(texture.pixels()) +
                                            static_cast<ptrdiff_t>(y - box.y) * texture.pitch()) +
            (drawn.x - box.x);
        BlendRow(from, PixelRow(output, y) + drawn.x, drawn.w);
    }
}

void DrawContext::Triangles(SDL_Texture* texture, const Affine& world, SDL_Vertex* vertices,
                            int count) {
    if (measuring()) {
        if (count <= 0) {
            return;
        }
        SDL_BlendMode mode = SDL_BLENDMODE_NONE;
        if (texture != nullptr) {
            SDL_GetTextureBlendMode(texture, &mode);
        }
        hash_.Add('T').Add(texture).Add(mode).Add(alpha);
        float x0 = INFINITY, y0 = INFINITY, x1 = -INFINITY, y1 = -INFINITY;
        for (int i = 0; i < count; ++i) {
            const Vec2 px = ToPixels(world.Apply({vertices[i].position.x, vertices[i].position.y}));
            hash_.Add(px).Add(vertices[i].color).Add(vertices[i].tex_coord);
            x0 = std::min(x0, px.x);
            y0 = std::min(y0, px.y);
            x1 = std::max(x1, px.x);
            y1 = std::max(y1, px.y);
        }
        const Vec2 ends[2] = {{x0, y0}, {x1, y1}};
        Cover(BoxAround(ends, 2), true);
        return;
    }
    for (SDL_Vertex& v : std::span(vertices, static_cast<size_t>(count))) {
        const Vec2 px = ToPixels(world.Apply({v.position.x, v.position.y}));
        v.position = {px.x, px.y};
        v.color.a =
            static_cast<Uint8>(static_cast<float>(v.color.a) * std::clamp(alpha, 0.0f, 1.0f));
    }
    if (texture == nullptr) {
        // Untextured triangles blend by the draw mode, which the last fill may have left off:
        // their colours' alpha (a spark fading out) must count.
        SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    }
    SDL_RenderGeometry(renderer_, texture, vertices, count, nullptr, 0);
}

}  // namespace platform
