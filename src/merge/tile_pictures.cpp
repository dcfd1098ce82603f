#include "merge/tile_pictures.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <mutex>
#include <vector>

#include "platform/render/draw.h"
#include "platform/render/picture.h"
#include "platform/render/text_render.h"

namespace {

using platform::Color;
using platform::SurfacePtr;
using platform::Vec2;
namespace draw = platform::draw;

constexpr int kTileSize = 220;
constexpr float kTurn = 45.0f;  // the board's turn on screen; the digits are turned back by it
constexpr float kPi = 3.14159265f;

using platform::Hex;

// Each step has its own lightness as well as its own hue, so neighbours in the sequence stay
// apart for players who tell colours apart poorly; the border style changes every few steps.
struct TileLook {
    uint32_t top;
    uint32_t bottom;
    uint32_t digits;
};

const TileLook kLooks[] = {
    {0xfbf6ee, 0xf0e6d6, 0x5a4a3a},  // 2
    {0xf6e7c8, 0xecd3a6, 0x5a4a3a},  // 4
    {0xf6c38e, 0xee9f5c, 0x4a2a12},  // 8
    {0xf19a62, 0xe4723a, 0xffffff},  // 16
    {0xe8755a, 0xd14f3a, 0xffffff},  // 32
    {0xc9443f, 0xa82a32, 0xffffff},  // 64
    {0xe9d36a, 0xd8b83c, 0x3a3010},  // 128
    {0xa8d86a, 0x7cbf44, 0x1e3410},  // 256
    {0x4fa3c7, 0x2f7aa6, 0xffffff},  // 512
    {0x5a5fc8, 0x3b3d9a, 0xffffff},  // 1024
    {0x2a9d8f, 0x17655c, 0xffffff},  // 2048: the first special tile
    {0xffe27a, 0xd99a1c, 0x4a2c00},  // 4096: the golden one
    {0x3a2f5c, 0x231b3d, 0xffffff},  // beyond: dark, told apart by their pips
};

const TileLook& LookOf(int step) {
    const int last = static_cast<int>(std::size(kLooks)) - 1;
    return kLooks[std::min(step, last)];
}

std::vector<Vec2> StarPoints(Vec2 c, float outer, float inner, int points, float turnDegrees) {
    std::vector<Vec2> v;
    const float turn = turnDegrees * kPi / 180.0f;
    for (int i = 0; i < points * 2; ++i) {
        const float r = i % 2 == 0 ? outer : inner;
        const float angle =
            turn - kPi / 2 + static_cast<float>(i) * kPi / static_cast<float>(points);
        v.push_back({c.x + r * std::cos(angle), c.y + r * std::sin(angle)});
    }
    return v;
}

// The source turned clockwise on screen by `degrees` (surfaces run y down), bilinear, into a new
// surface large enough for every corner.
SurfacePtr Turned(SDL_Surface* source, float degrees) {
    const float rad = degrees * kPi / 180.0f;
    const float cs = std::cos(rad), sn = std::sin(rad);
    const int w = source->w, h = source->h;
    const int size = static_cast<int>(std::ceil(std::hypot(w, h))) + 2;
    SurfacePtr out = platform::NewSurface(size, size);
    if (!out) {
        return out;
    }
    const float cx = static_cast<float>(w) / 2, cy = static_cast<float>(h) / 2;
    const float oc = static_cast<float>(size) / 2;
    auto at = [&](int x, int y) -> Color {
        if (x < 0 || y < 0 || x >= w || y >= h) {
            return {0, 0, 0, 0};
        }
        Color c = platform::UnpackPixel(platform::PixelRow(source, y)[x]);
        return {c.r * c.a, c.g * c.a, c.b * c.a, c.a};  // premultiplied, so edges stay clean
    };
    for (int y = 0; y < size; ++y) {
        Uint32* row = platform::PixelRow(out.get(), y);
        for (int x = 0; x < size; ++x) {
            const float dx = static_cast<float>(x) + 0.5f - oc,
                        dy = static_cast<float>(y) + 0.5f - oc;
            const float sx = dx * cs + dy * sn + cx - 0.5f, sy = -dx * sn + dy * cs + cy - 0.5f;
            const int x0 = static_cast<int>(std::floor(sx)), y0 = static_cast<int>(std::floor(sy));
            const float fx = sx - static_cast<float>(x0), fy = sy - static_cast<float>(y0);
            Color p[4] = {at(x0, y0), at(x0 + 1, y0), at(x0, y0 + 1), at(x0 + 1, y0 + 1)};
            const float wt[4] = {(1 - fx) * (1 - fy), fx * (1 - fy), (1 - fx) * fy, fx * fy};
            Color sum{0, 0, 0, 0};
            for (int i = 0; i < 4; ++i) {
                sum.r += p[i].r * wt[i];
                sum.g += p[i].g * wt[i];
                sum.b += p[i].b * wt[i];
                sum.a += p[i].a * wt[i];
            }
            if (sum.a > 0) {
                sum.r /= sum.a;
                sum.g /= sum.a;
                sum.b /= sum.a;
            }
            row[x] = platform::PackPixel(sum);
        }
    }
    return out;
}

// Centred text, turned back by the board's angle so that it reads upright on screen.
void Digits(SDL_Surface* target, const std::string& text, int pixelSize, Color face, Color shadow) {
    platform::TextStyle style;
    style.fontFile = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";  // the sans-bold font
    style.pixelSize = pixelSize;
    style.face = face;
    style.shadowColor = shadow;
    style.shadowY = shadow.a > 0 ? 3 : 0;
    SurfacePtr rendered = platform::RenderText(text, style);
    if (!rendered) {
        return;
    }
    if (shadow.a <= 0) {
        // One colour throughout: the glyphs' soft edges carry only coverage, so turning them
        // cannot bring up a lighter fringe.
        for (int y = 0; y < rendered->h; ++y) {
            Uint32* row = platform::PixelRow(rendered.get(), y);
            for (int x = 0; x < rendered->w; ++x) {
                Color c = platform::UnpackPixel(row[x]);
                row[x] = platform::PackPixel({face.r, face.g, face.b, c.a});
            }
        }
    }
    SurfacePtr turned = Turned(rendered.get(), kTurn);
    if (!turned) {
        return;
    }
    draw::Blend(target, turned.get(), (target->w - turned->w) / 2, (target->h - turned->h) / 2,
                {1, 1, 1, 1});
}

int DigitSize(const std::string& text) {
    switch (text.size()) {
        case 1:
        case 2:
            return 92;
        case 3:
            return 76;
        case 4:
            return 60;
        case 5:
            return 50;
        default:
            return 42;
    }
}

SurfacePtr Tile(int step) {
    SurfacePtr s = platform::NewSurface(kTileSize, kTileSize);
    if (!s) {
        return s;
    }
    const float size = static_cast<float>(kTileSize);
    const Vec2 centre{size / 2, size / 2};
    const TileLook& look = LookOf(step);
    const auto body = draw::RoundedRect(8, 8, size - 16, size - 16, 30);
    draw::Shadow(s.get(), draw::RoundedRect(10, 14, size - 20, size - 20, 30), 6,
                 Hex(0x000000, 0.25f));
    draw::Fill(s.get(), body,
               draw::Paint::Linear(Hex(look.top), Hex(look.bottom), {0, 0}, {size, size}));

    if (step >= 4 && step <= 9) {
        // A ring from the mid steps on; two from the eighth.
        draw::Stroke(s.get(), draw::RoundedRect(22, 22, size - 44, size - 44, 20), 4,
                     draw::Paint::Solid(Hex(0xffffff, 0.45f)));
        if (step >= 8) {
            draw::Stroke(s.get(), draw::RoundedRect(34, 34, size - 68, size - 68, 14), 3,
                         draw::Paint::Solid(Hex(0xffffff, 0.3f)));
        }
    }
    if (step == 10) {
        // The first special tile: a bright rim and a star behind the digits.
        draw::Stroke(s.get(), body, 10, draw::Paint::Solid(Hex(0xe8fff9)));
        const auto star = StarPoints(centre, 92, 40, 8, kTurn);
        draw::Fill(s.get(), draw::Polygon(star), draw::Paint::Solid(Hex(0xffffff, 0.22f)));
    }
    if (step == 11) {
        // The golden one: a dark rim, rays and a glowing star.
        draw::Stroke(s.get(), body, 10, draw::Paint::Solid(Hex(0x7a4a00)));
        draw::Stroke(s.get(), draw::RoundedRect(24, 24, size - 48, size - 48, 20), 3,
                     draw::Paint::Solid(Hex(0xfff6c8)));
        const auto star = StarPoints(centre, 96, 30, 12, kTurn);
        draw::Fill(s.get(), draw::Polygon(star), draw::Paint::Solid(Hex(0xffffff, 0.45f)));
    }
    if (step >= 12) {
        // Past the golden tile the colour stays; one pip more for each step tells them apart.
        const int pips = step - 11;
        for (int i = 0; i < pips; ++i) {
            const float t = (static_cast<float>(i) + 0.5f) / static_cast<float>(pips);
            const Vec2 at{30 + t * (size - 60), size - 30};
            draw::Fill(s.get(), draw::Circle(at, 7), draw::Paint::Solid(Hex(0xffd166)));
        }
        draw::Stroke(s.get(), body, 6, draw::Paint::Solid(Hex(0xffd166)));
    }

    const std::string number = std::to_string(1LL << (step + 1));
    const bool lightDigits = (look.digits & 0xffffff) == 0xffffff;
    Digits(s.get(), number, DigitSize(number), Hex(look.digits),
           lightDigits ? Hex(0x000000, 0.35f) : Hex(0xffffff, 0.0f));
    return s;
}

SurfacePtr Cell() {
    SurfacePtr s = platform::NewSurface(kTileSize, kTileSize);
    if (s) {
        const float size = static_cast<float>(kTileSize);
        draw::Fill(s.get(), draw::RoundedRect(8, 8, size - 16, size - 16, 30),
                   draw::Paint::Solid(Hex(0xcdc1b4, 0.9f)));
    }
    return s;
}

SurfacePtr Mark() {
    SurfacePtr s = platform::NewSurface(kTileSize, kTileSize);
    if (s) {
        const float size = static_cast<float>(kTileSize);
        draw::Stroke(s.get(), draw::RoundedRect(4, 4, size - 8, size - 8, 32), 8,
                     draw::Paint::Solid(Hex(0x00e5ff)));
        draw::Fill(s.get(), draw::RoundedRect(4, 4, size - 8, size - 8, 32),
                   draw::Paint::Solid(Hex(0x00e5ff, 0.12f)));
    }
    return s;
}

// A lightning bolt on a disc; on: bright on dark, off: muted on light.
SurfacePtr PhaserIcon(bool on) {
    constexpr int kSize = 200;
    SurfacePtr s = platform::NewSurface(kSize, kSize);
    if (!s) {
        return s;
    }
    const Vec2 c{kSize / 2.0f, kSize / 2.0f};
    draw::Fill(s.get(), draw::Circle(c, 92),
               draw::Paint::Solid(on ? Hex(0x1b2a4a) : Hex(0xe9e3da)));
    draw::Stroke(s.get(), draw::Circle(c, 92), 8,
                 draw::Paint::Solid(on ? Hex(0x00e5ff) : Hex(0xa39b90)));
    const Vec2 bolt[] = {{112, 26}, {56, 112}, {94, 112}, {80, 174},
                         {144, 82}, {104, 82}, {124, 26}};
    draw::Fill(s.get(), draw::Polygon(bolt),
               draw::Paint::Solid(on ? Hex(0x00e5ff) : Hex(0x8a8278)));
    return s;
}

// A soft vertical wash; the easy one warmer, for play.
SurfacePtr Background(uint32_t top, uint32_t bottom) {
    constexpr int kW = 270, kH = 480;  // stretched over the screen; gradients scale cleanly
    SurfacePtr s = platform::NewSurface(kW, kH);
    if (s) {
        draw::Fill(s.get(), draw::RoundedRect(-10, -10, kW + 20, kH + 20, 0),
                   draw::Paint::Linear(Hex(top), Hex(bottom), {0, 0}, {0, kH}));
    }
    return s;
}

// Faint diamonds scattered over the play background, echoing the turned board.
SurfacePtr Decor() {
    constexpr int kW = 540, kH = 960;
    SurfacePtr s = platform::NewSurface(kW, kH);
    if (!s) {
        return s;
    }
    const Vec2 spots[] = {{70, 120}, {470, 90}, {40, 520}, {500, 600}, {120, 880}, {430, 900}};
    float size = 34;
    for (const Vec2 c : spots) {
        const Vec2 diamond[] = {
            {c.x, c.y - size}, {c.x + size, c.y}, {c.x, c.y + size}, {c.x - size, c.y}};
        draw::Fill(s.get(), draw::Polygon(diamond), draw::Paint::Solid(Hex(0xedc22e, 0.18f)));
        size = size > 40 ? 26 : size + 8;
    }
    return s;
}

// The mastery portraits: a medal whose rim and star count grow with the tier.
SurfacePtr Portrait(int tier) {
    constexpr int kSize = 200;
    SurfacePtr s = platform::NewSurface(kSize, kSize);
    if (!s) {
        return s;
    }
    const Vec2 c{kSize / 2.0f, kSize / 2.0f};
    const uint32_t rims[] = {0xb08d57, 0xc0c6cc, 0xe8b923};
    const uint32_t faces[] = {0xf3e1c6, 0xeef2f5, 0xfff2b8};
    draw::Fill(s.get(), draw::Circle(c, 92), draw::Paint::Solid(Hex(rims[tier])));
    draw::Fill(s.get(), draw::Circle(c, 74), draw::Paint::Solid(Hex(faces[tier])));
    for (int i = 0; i <= tier; ++i) {
        const float x = c.x + (static_cast<float>(i) - static_cast<float>(tier) / 2) * 46;
        const auto star = StarPoints({x, c.y}, 26, 11, 5, 0);
        draw::Fill(s.get(), draw::Polygon(star), draw::Paint::Solid(Hex(0x776e65)));
    }
    return s;
}

// Drawing by signed distances is slow enough to notice when every runtime (each test, each scene
// load) draws the same art again: each picture is drawn once per process and its pixels shared.
platform::PictureRecipe Cached(platform::PictureRecipe draw) {
    struct Cache {
        std::mutex mutex;
        SurfacePtr master;
        bool drawn = false;
    };
    auto cache = std::make_shared<Cache>();
    return [cache, draw = std::move(draw)]() -> SurfacePtr {
        std::lock_guard lock(cache->mutex);
        if (!cache->drawn) {
            cache->master = draw();
            cache->drawn = true;
        }
        return platform::SharePixels(cache->master.get());
    };
}

}  // namespace

std::string MergeTilePictureName(int step) {
    return "merge-tile-" + std::to_string(step);
}

void AddMergePictures() {
    // Registering is called by every registry made in the process; the art is added once.
    static std::once_flag once;
    std::call_once(once, [] {
        auto add = [](std::string name, platform::PictureRecipe draw) {
            platform::AddPictureRecipe(std::move(name), Cached(std::move(draw)));
        };
        for (int step = 0; step < kMergeTileSteps; ++step) {
            add(MergeTilePictureName(step), [step] { return Tile(step); });
        }
        add("merge-cell", [] { return Cell(); });
        add("merge-mark", [] { return Mark(); });
        add("merge-phaser-on", [] { return PhaserIcon(true); });
        add("merge-phaser-off", [] { return PhaserIcon(false); });
        add("merge-bg-default", [] { return Background(0xfaf8ef, 0xefe6d8); });
        add("merge-bg-easy", [] { return Background(0xfdf3e1, 0xf3dcc0); });
        add("merge-decor", [] { return Decor(); });
        for (int tier = 0; tier < 3; ++tier) {
            add("merge-portrait-" + std::to_string(tier), [tier] { return Portrait(tier); });
        }
    });
}
