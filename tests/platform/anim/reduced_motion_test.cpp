// A player who asks for reduced motion still sees every answer the interface gives, but as a
// fade: each motion the games ship moves nothing then and changes only how strongly things show,
// and a burst of sparks or confetti stays where it appears and fades instead of flying. With the
// choice off, the same motions and bursts move.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "platform/anim/animation_system.h"
#include "platform/anim/animator.h"
#include "platform/anim/animator_controller.h"
#include "platform/anim/motion.h"
#include "platform/anim/motion_player.h"
#include "platform/render/material.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/particle_effect.h"
#include "platform/ui/toolkit_fixture.h"

namespace platform {
namespace {

using testing::Toolkit;

constexpr float kFrame = 1.0f / 60.0f;

// How far a played motion took its object (and the card shadow some motions move) from rest.
struct Reach {
    float moved = 0;  // position, scale and rotation, in their own units
    float faded = 0;  // alpha
};

struct Piece {
    explicit Piece(Toolkit& ui) {
        card = ui.runtime.CreateObject("Card");
        card->SetLocalPosition({100, 40, 0});
        cardImage = card->AddComponent<Image>();
        Object* body = ui.runtime.CreateObject("Body", card);
        shadow = ui.runtime.CreateObject("Shadow", body);
        shadowImage = shadow->AddComponent<Image>();
        player = card->AddComponent<MotionPlayer>();
    }
    void Measure(Reach& reach) const {
        for (const Object* o : {card, shadow}) {
            const Vec3 p = o->localPosition();
            const Vec3 rest = o == card ? Vec3{100, 40, 0} : Vec3{};
            reach.moved = std::max({reach.moved, std::abs(p.x - rest.x), std::abs(p.y - rest.y),
                                    std::abs(o->localScale().x - 1),
                                    std::abs(o->localScale().y - 1), std::abs(o->localRotation())});
        }
        reach.faded = std::max(
            {reach.faded, std::abs(cardImage->Color.a - 1), std::abs(shadowImage->Color.a - 1)});
    }
    Object* card;
    Object* shadow;
    Image* cardImage;
    Image* shadowImage;
    MotionPlayer* player;
};

Reach Play(const std::string& name, bool reduced) {
    Toolkit ui;
    AnimationSystem::Of(ui.runtime)->SetReducedMotion(reduced);
    Piece piece(ui);
    std::string error;
    const Motion* motion = ui.runtime.assets().Find<Motion>(name, &error);
    EXPECT_NE(motion, nullptr) << error;
    Reach reach;
    piece.player->PlayMotion(motion);
    for (int i = 0; i < 180 && piece.player->IsPlaying(); ++i) {
        piece.Measure(reach);
        ui.driver.RunFrame(kFrame);
    }
    piece.Measure(reach);
    EXPECT_FALSE(piece.player->IsPlaying()) << name << " ends within three seconds";
    return reach;
}

TEST(ReducedMotionTest, EveryShippedMotionMovesWhenAllowedAndOnlyFadesWhenReduced) {
    struct Case {
        const char* motion;
        bool movesWhenAllowed;  // false: a fade in any case
    };
    const Case cases[] = {
        {"banner-in", true},      {"board-in", true},  {"board-out", true}, {"button-press", true},
        {"button-release", true}, {"card-turn", true}, {"check-on", true},  {"float-up", true},
        {"overlay-in", false},    {"pop", true},       {"screen-in", true}, {"stamp-in", true},
        {"tile-in", true},
    };
    std::set<std::string> covered;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.motion);
        covered.insert(c.motion);
        const Reach allowed = Play(c.motion, false);
        if (c.movesWhenAllowed) {
            EXPECT_GT(allowed.moved, 0.01f);
        } else {
            EXPECT_GT(allowed.faded, 0.1f);
        }
        const Reach reduced = Play(c.motion, true);
        EXPECT_EQ(reduced.moved, 0) << "reduced motion moves nothing";
        EXPECT_GT(reduced.faded, 0.1f) << "reduced motion still answers with a fade";
    }
    // A motion added later gets a row here, and so a fade for the players who asked for one.
    for (const auto& file : std::filesystem::directory_iterator(
             std::filesystem::path(HALVORN_SOURCE_ASSETS) / "motions")) {
        EXPECT_TRUE(covered.count(file.path().stem().string()))
            << file.path().filename() << " has no row";
    }
}

// The notices pop in through an animator of their own: with reduced motion they only fade.
TEST(ReducedMotionTest, ANoticesAnimatorPopsWhenAllowedAndOnlyFadesWhenReduced) {
    for (const char* controller : {"achievement-notice", "player-notice"}) {
        for (const bool reduced : {false, true}) {
            SCOPED_TRACE(std::string(controller) + (reduced ? ", reduced" : ", allowed"));
            Toolkit ui;
            AnimationSystem::Of(ui.runtime)->SetReducedMotion(reduced);
            Piece piece(ui);
            auto* animator = piece.card->AddComponent<Animator>();
            std::string error;
            animator->Controller = ui.runtime.assets().Find<AnimatorController>(controller, &error);
            ASSERT_NE(animator->Controller, nullptr) << error;
            animator->UnscaledTime = true;
            animator->FadesWhenReduced = true;
            animator->Play("Show", -1, 0);
            Reach reach;
            for (int i = 0; i < 6 * 60; ++i) {
                ui.driver.RunFrame(kFrame);
                piece.Measure(reach);
            }
            EXPECT_GT(reach.faded, 0.5f);
            if (reduced) {
                EXPECT_EQ(reach.moved, 0);
            } else {
                EXPECT_GT(reach.moved, 0.02f);
            }
        }
    }
}

// The lit pixels of a frame and how bright they are in all.
struct Lit {
    std::vector<int> where;  // pixel indices
    double brightness = 0;
};

Lit LitPixels(Toolkit& ui) {
    ui.driver.RequestScreenshot();
    ui.driver.RunFrame(kFrame);
    SurfacePtr shot = ui.driver.TakeScreenshot();
    Lit lit;
    if (!shot) {
        ADD_FAILURE() << "no screenshot";
        return lit;
    }
    const auto* pixels = static_cast<const uint8_t*>(shot->pixels);
    for (int y = 0; y < shot->h; ++y) {
        for (int x = 0; x < shot->w; ++x) {
            const uint8_t* p = pixels + y * shot->pitch + x * 3;
            const int sum = p[0] + p[1] + p[2];
            if (sum > 0) {
                lit.where.push_back(y * shot->w + x);
                lit.brightness += sum;
            }
        }
    }
    return lit;
}

// Frames of a burst at 10 %, 30 %, 50 % and 90 % of its sparks' life (2 s).
std::vector<Lit> Burst(float gravity, float spread, bool reduced) {
    Toolkit ui(true, HALVORN_SOURCE_ASSETS, 540, 960);
    AnimationSystem::Of(ui.runtime)->SetReducedMotion(reduced);
    Object* canvas = ui.runtime.CreateObject("UI");
    canvas->AddComponent<RectTransform>();
    canvas->AddComponent<Canvas>()->ScreenMatchMode = "Expand";
    Object* spot = ui.runtime.CreateObject("Burst", canvas);
    auto* rect = spot->AddComponent<RectTransform>();
    rect->AnchorMin = rect->AnchorMax = {0.5f, 0.3f};
    auto* sparks = spot->AddComponent<ParticleEffect>();
    std::string error;
    sparks->Material = ui.runtime.assets().Find<Material>("confetti", &error);
    EXPECT_NE(sparks->Material, nullptr) << error;
    sparks->Playing = false;
    sparks->Lifetime = 2;
    sparks->Speed = 900;
    sparks->Spread = spread;
    sparks->Gravity = {0, gravity};
    sparks->StartSize = sparks->EndSize = 24;
    sparks->StartColor = sparks->EndColor = Color{1, 1, 1, 1};
    ui.Frames(2, kFrame);
    sparks->Emit(40);
    std::vector<Lit> frames;
    int frame = 0;
    for (int at : {12, 36, 60, 108}) {
        ui.Frames(at - frame - 1, kFrame);
        frames.push_back(LitPixels(ui));
        frame = at;
    }
    EXPECT_EQ(sparks->ParticleCount(), 40);
    return frames;
}

TEST(ReducedMotionTest, ABurstFliesWhenAllowedAndStaysWhereItAppearsAndFadesWhenReduced) {
    struct Case {
        const char* kind;
        float gravity;
        float spread;
    };
    const Case cases[] = {{"confetti thrown up", -1500, 28}, {"sparkle all round", -250, 180}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        const std::vector<Lit> flying = Burst(c.gravity, c.spread, false);
        EXPECT_NE(flying[1].where, flying[2].where) << "the sparks fly";

        const std::vector<Lit> still = Burst(c.gravity, c.spread, true);
        ASSERT_FALSE(still[1].where.empty()) << "the sparks show";
        EXPECT_EQ(still[1].where, still[2].where) << "in the same places";
        EXPECT_LT(still[0].brightness, still[1].brightness * 0.9) << "fading in";
        EXPECT_LT(still[3].brightness, still[2].brightness * 0.5) << "fading out";
        // Scattered over the place the flight would have covered, not heaped on the emitter.
        const auto [low, high] = std::minmax_element(still[1].where.begin(), still[1].where.end());
        EXPECT_GT((*high - *low) / 540, 80) << "rows between the highest and the lowest";
    }
}

}  // namespace
}  // namespace platform
