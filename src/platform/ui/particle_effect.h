#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/core/random.h"
#include "platform/render/draw_context.h"
#include "platform/render/material.h"
#include "platform/ui/graphic.h"

namespace platform {

// Sparks that fly out of the object's place and fade: Rate per second while Playing, or Emit(n)
// at once (a burst when two cards match). Each lives Lifetime seconds, starts at Speed in a
// direction within Spread degrees of Direction, falls with Gravity, and goes from StartSize and
// StartColor to EndSize and EndColor. Painted with the material's picture (sizes in canvas
// units). Game time; its own seeded random source keeps runs repeatable. A spark is copied from
// its picture made well at the whole pixel size it is drawn at (kept for each size while it plays
// or sparks are left), to the nearest pixel; on a turned or squashed object sparks are drawn as
// textured triangles instead.
//
// With reduced motion (the player's choice, kept by the animation system) a spark of a burst
// does not fly: it appears where its flight would have carried it, part way through its life,
// stays there and fades in and out, so a burst of confetti becomes a scatter that fades. The
// steady stream of a playing effect is the look of the thing it belongs to and flows as ever;
// sparks already flying when the choice changes fly on.
class ParticleEffect : public Graphic {
    PLATFORM_COMPONENT(ParticleEffect);

    const ::platform::Material* Material = nullptr;
    bool Playing = true;
    float Rate = 20;
    float Lifetime = 1;
    float Speed = 300;
    float Direction = 90;
    float Spread = 60;
    Vec2 Gravity{0, -400};
    float StartSize = 40;
    float EndSize = 10;
    ::platform::Color StartColor{1, 1, 1, 1};
    ::platform::Color EndColor{1, 1, 1, 0};
    int MaxParticles = 100;
    int Seed = 1;

    void Emit(int count);
    void SetMaterial(const ::platform::Material* material) {
        Material = material;
        MarkChanged();
    }
    int ParticleCount() { return static_cast<int>(particles_.size()); }

    void Awake() override;
    void Update() override;
    void Draw(DrawContext& context) override;

  private:
    struct Particle {
        Vec2 position;
        Vec2 velocity;
        float age = 0;
        bool still = false;  // placed along its flight and left there, only fading
    };
    // How strongly a still spark shows at t, its part of its life: in, held, out.
    static float StillFade(float t);
    void Place(int count, bool still);
    // Each spark's size and colour at its age.
    struct Look {
        float size = 0;
        ::platform::Color color;
    };
    Look LookOf(const Particle& p, const ::platform::Material::Data& m) const;
    // Draws each spark as a copy of its picture at its pixel size; false, having drawn nothing,
    // when it cannot (a turned or squashed object, sparks too large to keep copies of).
    bool DrawCopies(DrawContext& context, const Affine& world, const ::platform::Material::Data& m);
    // The picture made well at n x n pixels, kept; null when it cannot be made. Copies of every
    // size up to largest are made at once, so later frames make none.
    const CachedTexture* CopyAt(DrawContext& context, const ::platform::Picture& picture, int n,
                                int largest);
    std::vector<Particle> particles_;
    float carry_ = 0;
    Random random_{1};
    CachedTexture cache_;
    std::vector<SDL_Vertex> vertices_;
    std::unique_ptr<CachedTexture[]> copies_;  // by pixel size
    int copyCount_ = 0;
};

}  // namespace platform
