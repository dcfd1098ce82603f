/*
 * Moves a set of short-lived sparks in the object's own space and paints them with a material.
 * Emit and the steady stream in Update both add sparks through Place, and Update also ages, moves
 * and removes them. Draw first tries DrawCopies, which blits ready-scaled pictures, and falls back
 * to one batch of triangles; both take size and colour from LookOf. The scaled copies are made
 * while drawing and released in Update once a burst has died out.
 */
#include "platform/ui/particle_effect.h"

#include <algorithm>
#include <cmath>

#include "platform/anim/animation_system.h"
#include "platform/core/object.h"
#include "platform/core/runtime.h"
#include "platform/render/picture.h"
#include "platform/render/surface.h"
#include "platform/ui/rect_transform.h"

namespace platform {

void ParticleEffect::Describe(ClassBuilder<ParticleEffect>& c) {
    c.Base<Graphic>();
    c.Field("Material", &ParticleEffect::Material);
    c.Field("Playing", &ParticleEffect::Playing);
    c.Field("Rate", &ParticleEffect::Rate);
    // Sparks store their age and not an end time, so a change also shortens or stretches the lives
    // of those already flying.
    c.Field("Lifetime", &ParticleEffect::Lifetime);
    c.Field("Speed", &ParticleEffect::Speed);
    c.Field("Direction", &ParticleEffect::Direction);
    c.Field("Spread", &ParticleEffect::Spread);
    c.Field("Gravity", &ParticleEffect::Gravity);
    c.Field("StartSize", &ParticleEffect::StartSize);
    c.Field("EndSize", &ParticleEffect::EndSize);
    c.Field("StartColor", &ParticleEffect::StartColor);
    c.Field("EndColor", &ParticleEffect::EndColor);
    c.Field("MaxParticles", &ParticleEffect::MaxParticles);
    // Awake feeds this to the random source; a change after that does not reseed it.
    c.Field("Seed", &ParticleEffect::Seed);
    c.Operation("Emit", &ParticleEffect::Emit);
    c.Operation("SetMaterial", &ParticleEffect::SetMaterial);
    c.Operation("ParticleCount", &ParticleEffect::ParticleCount);
}

void ParticleEffect::Awake() {
    // Sparks may fly over buttons, so the effect does not offer itself as a tap target, whatever
    // was set before Awake.
    RaycastTarget = false;
    // The same seed gives the same sparks only while the random draws are made in the same order,
    // so adding or reordering draws in Place changes every later spark. The clamp below limits the
    // reserved room, not the number of sparks: with MaxParticles above 1024 the vector grows as
    // needed.
    random_.Seed(static_cast<uint64_t>(Seed));
    // Room for as many sparks as it may hold, so placing them allocates nothing.
    particles_.reserve(static_cast<size_t>(std::clamp(MaxParticles, 0, 1024)));
}

// The motion choice is read once per burst and stored in its sparks. Without an animation system
// they fly.
void ParticleEffect::Emit(int count) {
    const AnimationSystem* animation = AnimationSystem::Of(runtime());
    Place(count, animation != nullptr && animation->reducedMotion());
}

void ParticleEffect::Place(int count, bool still) {
    // Sparks beyond MaxParticles are dropped, not kept for later; a count of zero or less adds
    // none.
    for (int i = 0; i < count && static_cast<int>(particles_.size()) < MaxParticles; ++i) {
        // Spread is the full width of the fan: Direction 90 and Spread 60 give angles from 60 to
        // 120 degrees. Speed varies from 60 to 100 percent, so 300 gives 180 to 300.
        const float degrees = Direction + (random_.Value01() - 0.5f) * Spread;
        const float speed = Speed * (0.6f + 0.4f * random_.Value01());
        const float radians = degrees * 3.14159265f / 180.0f;
        const Vec2 velocity{std::cos(radians) * speed, std::sin(radians) * speed};
        if (!still) {
            particles_.push_back({{0, 0}, velocity, 0, false});
            continue;
        }
        // Where the flight would be somewhere between a fifth and three fifths of its life.
        const float t = Lifetime * (0.2f + 0.4f * random_.Value01());
        // The usual formula for a flight under steady gravity. With velocity (0, 300), gravity (0,
        // -400) and t = 0.4, the spark stands at 120 - 32 = 88 above the object's place. Its
        // stored velocity is zero, as Update does not move it.
        particles_.push_back({velocity * t + Gravity * (0.5f * t * t), {0, 0}, 0, true});
    }
}

float ParticleEffect::StillFade(float t) {
    constexpr float kIn = 0.2f;
    constexpr float kOut = 0.6f;
    if (t < kIn) {
        return t / kIn;
    }
    return t < kOut ? 1.0f : std::max(0.0f, (1.0f - t) / (1.0f - kOut));
}

void ParticleEffect::Update() {
    const float dt = runtime().time().deltaTime;
    for (Particle& p : particles_) {
        p.age += dt;
        if (p.still) {
            continue;
        }
        // Velocity is updated before position, so a step already uses the speed gravity has just
        // changed.
        p.velocity = p.velocity + Gravity * dt;
        p.position = p.position + p.velocity * dt;
    }
    // Runs before new sparks are placed, so those that have ended make room under MaxParticles in
    // the same frame.
    std::erase_if(particles_, [&](const Particle& p) { return p.age >= Lifetime; });
    if (particles_.empty() && !Playing && copyCount_ > 0) {
        // A burst is over: its copies are made again for the next one rather than kept.
        copies_.reset();
        // Has to be cleared together with copies_: CopyAt takes it as the array's length and would
        // otherwise index a null array.
        copyCount_ = 0;
    }
    if (Playing && Rate > 0) {
        // Carries the fraction of a spark over to the next frame. At Rate 20 and steps of 0.016
        // seconds each frame adds 0.32, so the fourth reaches 1.28, places one spark and keeps
        // 0.28.
        carry_ += Rate * dt;
        const int n = static_cast<int>(carry_);
        carry_ -= static_cast<float>(n);
        Place(n, false);
    }
}

namespace {

// Sparks larger than this many pixels across are drawn as triangles: copies kept of every size up
// to it cost at most about 256 KB.
constexpr int kLargestCopy = 128;

}  // namespace

ParticleEffect::Look ParticleEffect::LookOf(const Particle& p,
                                            const ::platform::Material::Data& m) const {
    // Clamped so that an age past Lifetime cannot carry size or colour beyond their end values.
    // Halfway through, sizes 40 and 10 give 25.
    const float t = std::clamp(p.age / Lifetime, 0.0f, 1.0f);
    if (p.still) {
        // The start's look throughout, faded in and out: no growing or shrinking either.
        Look look{StartSize, StartColor * m.Color * drawColor()};
        look.color.a *= StillFade(t);
        return look;
    }
    return {StartSize + (EndSize - StartSize) * t,
            ::platform::Color::Lerp(StartColor, EndColor, t) * m.Color * drawColor()};
}

// n must be at least 1. The returned pointer is into copies_ and holds only until the array is
// replaced by a larger one or released in Update, so use it at once.
const CachedTexture* ParticleEffect::CopyAt(DrawContext& context,
                                            const ::platform::Picture& picture, int n,
                                            int largest) {
    // Makes sure the slot for one size is filled, and does nothing if it already holds this
    // picture for this renderer. A picture that already has the wanted size is used without
    // scaling.
    auto made = [&](int size) {
        CachedTexture& copy = copies_[size];
        const uint64_t key = KeyHash().Add(&picture).Add(size).value();
        if (copy.Holds(context.renderer(), key)) {
            return true;
        }
        SDL_Surface* source = picture.surface();
        const SurfacePtr scaled =
            source->w == size && source->h == size ? nullptr : ScaleSurface(source, size, size);
        return copy.Set(context.renderer(), context.life(), scaled ? scaled.get() : source, key,
                        false);
    };
    // The bound is tested first because made(n) indexes the array. A slot holding another picture
    // or renderer is refilled by made(n) itself, so the block is entered when n lies past the
    // array or that copy fails.
    if (n >= copyCount_ || !made(n)) {
        // A larger size than before, another picture or another renderer: every size at once.
        if (std::max(n, largest) >= copyCount_) {
            // Slots are indexed by size, hence the extra one: a largest size of 40 needs slots 0
            // to 40, and slot 0 stays unused.
            copyCount_ = std::max(n, largest) + 1;
            copies_ = std::make_unique<CachedTexture[]>(static_cast<size_t>(copyCount_));
        }
        for (int size = 1; size < copyCount_; ++size) {
            made(size);
        }
        if (!made(n)) {
            return nullptr;
        }
    }
    return &copies_[n];
}

bool ParticleEffect::DrawCopies(DrawContext& context, const Affine& world,
                                const ::platform::Material::Data& m) {
    // Copies are upright squares, so they fit only an object that is not turned and is scaled
    // alike on both axes. The tolerance is relative: scales of 2 and 2.0001 still pass.
    const float across = std::abs(world.a), down = std::abs(world.d);
    if (m.Picture == nullptr || m.Picture->surface() == nullptr || world.b != 0 || world.c != 0 ||
        std::abs(across - down) > 1e-4f * across) {
        return false;
    }
    const float pixels = across * context.scale();  // output pixels per unit of size
    // Tested once for the whole effect, so one frame does not mix copies and triangles. A size of
    // 40 at 1.5 pixels per unit is 60 and is copied; 100 becomes 150 and goes to triangles.
    const float largest = std::max(StartSize, EndSize) * pixels;
    if (largest > static_cast<float>(kLargestCopy)) {
        return false;
    }
    for (const Particle& p : particles_) {
        const Look look = LookOf(p, m);
        const int n = static_cast<int>(std::lround(look.size * pixels));
        const CachedTexture* copy =
            n > 0 ? CopyAt(context, *m.Picture, n, static_cast<int>(std::ceil(largest))) : nullptr;
        // A spark that rounds to zero pixels, or whose copy could not be made, is left out alone;
        // the others are still drawn and the result stays true.
        if (copy == nullptr) {
            continue;
        }
        const Vec2 centre = context.ToPixels(world.Apply(p.position));
        // The box is snapped to whole pixels and the centre taken back from it, so the copy lands
        // pixel on pixel. With n = 25 and a centre at 100.3, the left edge rounds from 87.8 to 88
        // and the centre becomes 100.5.
        const float half = static_cast<float>(n) * 0.5f;
        Placement where;
        where.box = {static_cast<int>(std::lround(centre.x - half)),
                     static_cast<int>(std::lround(centre.y - half)), n, n};
        where.centre = {static_cast<float>(where.box.x) + half,
                        static_cast<float>(where.box.y) + half};
        where.width = where.height = static_cast<float>(n);
        context.Blit(*copy, where, look.color, m.Additive);
    }
    return true;
}

void ParticleEffect::Draw(DrawContext& context) {
    if (particles_.empty() || Material == nullptr) {
        return;
    }
    const Material::Data& m = Material->data();
    const Affine world = object().WorldMatrix();
    // A false result means nothing was drawn, so the triangles below do not paint any spark twice.
    if (DrawCopies(context, world, m)) {
        return;
    }
    SDL_Texture* texture = nullptr;
    if (m.Picture != nullptr) {
        const uint64_t key = KeyHash().Add(m.Picture).value();
        if (!cache_.Holds(context.renderer(), key)) {
            cache_.Set(context.renderer(), context.life(), m.Picture->surface(), key, false);
        }
        texture = cache_.texture();
        // Set at each draw, because the material can change between draws and the Triangles call
        // below is not told about additive blending.
        SDL_SetTextureBlendMode(texture, m.Additive ? SDL_BLENDMODE_ADD : SDL_BLENDMODE_BLEND);
    }
    // Adding a half rounds to the nearest step instead of cutting down: 0.5 becomes 128.
    auto byte = [](float v) {
        return static_cast<Uint8>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f);
    };
    // Kept between draws, so a steady frame allocates nothing.
    std::vector<SDL_Vertex>& vertices = vertices_;
    vertices.clear();
    for (const Particle& p : particles_) {
        const Look look = LookOf(p, m);
        const float half = look.size * 0.5f;
        const ::platform::Color& c = look.color;
        const SDL_Color color{byte(c.r), byte(c.g), byte(c.b), byte(c.a)};
        const float x0 = p.position.x - half, x1 = p.position.x + half;
        const float y0 = p.position.y - half, y1 = p.position.y + half;
        // Two triangles sharing a diagonal. The lower edge y0 takes texture row 1 and the upper
        // edge row 0, because y grows upwards here while the picture's rows run downwards.
        const SDL_Vertex quad[6] = {{{x0, y0}, color, {0, 1}}, {{x1, y0}, color, {1, 1}},
                                    {{x1, y1}, color, {1, 0}}, {{x0, y0}, color, {0, 1}},
                                    {{x1, y1}, color, {1, 0}}, {{x0, y1}, color, {0, 0}}};
        vertices.insert(vertices.end(), quad, quad + 6);
    }
    // The vertices stay in the object's space and world is applied here, so turned and squashed
    // objects come out right; all sparks go in one call.
    context.Triangles(texture, world, vertices.data(), static_cast<int>(vertices.size()));
}

}  // namespace platform
