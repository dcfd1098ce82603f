#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>

#include <SDL.h>

#include "platform/core/math.h"
#include "platform/render/surface.h"

namespace platform {

// A texture a graphic keeps between frames, made at the pixel size it is drawn at (a scaled
// blended copy costs ten times an unscaled one in the software renderer). It belongs to one
// renderer; when that renderer is gone the texture went with it and is simply made again.
// A texture may be offered to others by key: graphics that draw the same content (cards of one
// face at one size) hold one texture between them, kept while any of them holds it.
class CachedTexture {
  public:
    CachedTexture() = default;
    ~CachedTexture();
    CachedTexture(const CachedTexture&) = delete;
    CachedTexture& operator=(const CachedTexture&) = delete;

    // Whether the texture holds the content with this key for this renderer.
    bool Holds(SDL_Renderer* renderer, uint64_t key) const;
    // Replaces the content; false when the renderer cannot take it. offer: others may share it.
    bool Set(SDL_Renderer* renderer, const std::weak_ptr<void>& life, SDL_Surface* pixels,
             uint64_t key, bool opaque, bool offer = false);
    // The same with a picture made for this texture alone, which it changes as it takes it
    // (instead of changing a copy: a full-screen picture is 8 MB).
    bool Take(SDL_Renderer* renderer, const std::weak_ptr<void>& life, SurfacePtr pixels,
              uint64_t key, bool opaque, bool offer = false);
    // Takes the texture another holder offered with this key and opaqueness for this renderer;
    // false, holding nothing, when there is none.
    bool Share(SDL_Renderer* renderer, uint64_t key, bool opaque);
    // The same from see-through pixels in kPixelFormat, rows `pitch` bytes apart, whose edges are
    // coloured in place: a texture of the same size held by this holder alone is written over,
    // not made again. Never offered.
    bool Set(SDL_Renderer* renderer, const std::weak_ptr<void>& life, Uint32* pixels, int pitch,
             int width, int height, uint64_t key);
    void Clear();
    SDL_Texture* texture() const { return shared_ ? shared_->texture : nullptr; }
    int width() const { return shared_ ? shared_->width : 0; }
    int height() const { return shared_ ? shared_->height : 0; }
    bool opaque() const { return shared_ && shared_->opaque; }
    // The see-through picture's own pixels, rows pitch bytes apart, where the renderer lets them
    // be read (its software textures); null otherwise.
    const Uint32* pixels() const { return shared_ ? shared_->pixels : nullptr; }
    int pitch() const { return shared_ ? shared_->pitch : 0; }
    // The key of the content it holds (what Set was given).
    uint64_t key() const { return shared_ ? shared_->key : 0; }
    // The largest rectangle around the centre with no see-through pixel (empty when small): it is
    // copied without blending, several times faster, and only the rim around it is blended.
    const SDL_Rect& opaqueCore() const { return shared_ ? shared_->core : kNoRect; }
    // With a core, the largest such rectangle grown from the centre column instead (taller and
    // narrower where the corners are round): what is between the two is copied too.
    const SDL_Rect& opaqueTall() const { return shared_ ? shared_->tall : kNoRect; }
    // The texture turned by angle degrees at a pixel size, on a transparent rectangle that holds
    // it, kept for the next frame (by this holder alone): the software renderer would otherwise
    // turn every pixel anew on each copy. Null when the renderer cannot make it.
    SDL_Texture* Turned(int width, int height, double angle, int flip, SDL_Rect& size) const;
    // Drops the turned copy (drawn upright again, it is not needed).
    void ClearTurned() const;

    // The bytes of pixels all kept textures hold at once, turned copies included, each shared
    // texture counted once.
    static size_t HeldBytes();

  private:
    // One texture and what is known of it, destroyed with its last holder.
    struct Shared : std::enable_shared_from_this<Shared> {
        ~Shared();
        SDL_Texture* texture = nullptr;
        const Uint32* pixels = nullptr;
        int pitch = 0;
        SDL_Renderer* renderer = nullptr;
        std::weak_ptr<void> life;
        uint64_t key = 0;
        int width = 0;
        int height = 0;
        bool opaque = false;
        bool offered = false;  // others may look it up by its key
        SDL_Rect core{};
        SDL_Rect tall{};
    };
    struct TurnedCopy {
        SDL_Texture* texture = nullptr;
        int width = 0, height = 0, flip = 0;
        double angle = 0;
        SDL_Rect size{};
    };
    // Makes the texture of pixels whose see-through edges are coloured already (or opaque ones).
    bool Make(SDL_Renderer* renderer, const std::weak_ptr<void>& life, SDL_Surface* pixels,
              uint64_t key, bool opaque, bool offer);
    static constexpr SDL_Rect kNoRect{};

    std::shared_ptr<Shared> shared_;
    mutable TurnedCopy turned_;  // a cache of what the shared texture shows
};

// A 64-bit FNV-1a hash for cache keys.
class KeyHash {
  public:
    KeyHash& Add(const void* data, size_t size);
    template <class T>
    KeyHash& Add(const T& value) {
        static_assert(std::is_trivially_copyable_v<T>);
        return Add(&value, sizeof value);
    }
    KeyHash& Add(std::string_view text) { return Add(text.data(), text.size()); }
    KeyHash& Add(const std::string& text) { return Add(std::string_view(text)); }
    uint64_t value() const { return hash_; }

  private:
    uint64_t hash_ = 1469598103934665603ull;
};

// Where a rectangle of a graphic lands on the output.
struct Placement {
    SDL_Rect box{};       // whole output pixels, for shapes drawn upright
    SDL_FPoint centre{};  // the rectangle's centre, for turned shapes
    float width = 0;      // pixel size along the rectangle's own axes
    float height = 0;
    double angle = 0;     // degrees clockwise on the output
    bool upright = true;  // no turn: drawn into box exactly
    bool flipX = false;
    bool flipY = false;
};

// What one graphic's drawing covers and shows, gathered by a measuring context without drawing:
// the renderer compares it with the frame it drew last to find what changed.
struct Footprint {
    SDL_Rect box{};  // the output pixels it may touch (a little generous); empty: draws nothing
    uint64_t signature = 0;  // every draw call's inputs; equal signatures draw equal pixels
    // Drawn in a way a clip rectangle could change (a scaled, flipped or turned copy, triangles):
    // whenever part of it is redrawn, all of it is.
    bool whole = false;
    // Output pixels it paints fully opaque whatever lies beneath (the two largest such rectangles
    // of its draw calls, or empty ones): what is drawn before it there cannot show.
    SDL_Rect opaque[2]{};
};

class PictureCache;

// What a graphic needs to draw itself: the renderer, how canvas units map to output pixels, the
// alpha of the canvas groups above it and where pictures made by code are kept between runs.
class DrawContext {
  public:
    DrawContext(SDL_Renderer* renderer, std::weak_ptr<void> life, SDL_Rect viewport, float scale)
        : renderer_(renderer), life_(std::move(life)), viewport_(viewport), scale_(scale) {}

    SDL_Renderer* renderer() const { return renderer_; }
    const std::weak_ptr<void>& life() const { return life_; }
    float scale() const { return scale_; }
    float alpha = 1;
    // The frame being drawn (the runtime's frame count), and whether the frame before it was drawn
    // too: only then can a graphic tell that its size changed since, and is still changing.
    uint64_t frame = 0;
    bool afterDrawnFrame = false;
    // Graphics measured this frame that drew a copy stretched to a size still changing: the
    // renderer draws the next frame too, where they settle into their good copies.
    int stretched = 0;
    // Null: what is made is made anew on every run.
    PictureCache* pictures = nullptr;
    // The surface the renderer draws into, when see-through pictures copied at their size may be
    // blended straight into it (far faster than the software renderer's blend, the same bytes).
    SDL_Surface* output = nullptr;

    // A canvas point to output pixels (y down).
    Vec2 ToPixels(Vec2 canvas) const {
        return {static_cast<float>(viewport_.x) + canvas.x * scale_,
                static_cast<float>(viewport_.y + viewport_.h) - canvas.y * scale_};
    }
    Placement Place(const Affine& world, const Rect& local) const;
    // The same for a picture copied at its own size: upright, its box starts at the pixel nearest
    // its corner and its size is rounded once, so that moved by part of a pixel (a list scrolled)
    // it keeps its size and stays the same copy, instead of one pixel taller at every other step.
    Placement PlacePicture(const Affine& world, const Rect& local) const;

    // While measuring, draw calls only add to the footprint; caches are still brought up to date.
    void BeginMeasure(Footprint* into) {
        footprint_ = into;
        *into = {};
        hash_ = KeyHash();
    }
    void EndMeasure() {
        footprint_->signature = hash_.value();
        footprint_ = nullptr;
    }
    bool measuring() const { return footprint_ != nullptr; }

    // A flat rectangle.
    void Fill(const Affine& world, const Rect& local, Color color);
    // A cached texture stretched over the rectangle, tinted by a colour.
    void Blit(const CachedTexture& texture, const Placement& where, Color tint,
              bool additive = false);
    // Triangles of a mesh in canvas coordinates, through the world transform. The vertices are
    // turned into output pixels in place (the caller builds them anew for each draw).
    void Triangles(SDL_Texture* texture, const Affine& world, SDL_Vertex* vertices, int count);

  private:
    void Cover(SDL_Rect box, bool whole);
    void Opaque(const SDL_Rect& box);
    // Blends the texture's pixels into output at box (their own size), within the clip.
    void BlendInto(const CachedTexture& texture, const SDL_Rect& box);

    SDL_Renderer* renderer_;
    std::weak_ptr<void> life_;
    Footprint* footprint_ = nullptr;
    KeyHash hash_;
    SDL_Rect viewport_;
    float scale_;
};

}  // namespace platform
