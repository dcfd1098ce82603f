#include "frame/app_icon.h"

#include <array>
#include <cmath>
#include <mutex>

#include "platform/render/draw.h"
#include "platform/render/picture.h"

namespace {

using platform::Color;
using platform::Hex;
using platform::Vec2;
namespace draw = platform::draw;

// The corners of a w × h rectangle turned by `angle` radians about its centre.
std::array<Vec2, 4> TurnedRect(Vec2 centre, float w, float h, float angle) {
    const float c = std::cos(angle);
    const float s = std::sin(angle);
    std::array<Vec2, 4> corners{};
    const Vec2 half[4] = {{-w / 2, -h / 2}, {w / 2, -h / 2}, {w / 2, h / 2}, {-w / 2, h / 2}};
    for (int i = 0; i < 4; ++i) {
        corners[i] = {centre.x + half[i].x * c - half[i].y * s,
                      centre.y + half[i].x * s + half[i].y * c};
    }
    return corners;
}

std::array<Vec2, 10> Star(Vec2 centre, float outer, float inner) {
    std::array<Vec2, 10> points{};
    for (int i = 0; i < 10; ++i) {
        const float angle = -1.5707963f + static_cast<float>(i) * 0.6283185f;
        const float r = i % 2 == 0 ? outer : inner;
        points[i] = {centre.x + r * std::cos(angle), centre.y + r * std::sin(angle)};
    }
    return points;
}

}  // namespace

platform::SurfacePtr DrawAppIcon(int size) {
    platform::SurfacePtr icon = platform::NewSurface(size, size);
    if (!icon) {
        return icon;
    }
    const float u = static_cast<float>(size) / 64.0f;  // drawn on a 64-unit grid
    const auto at = [u](float x, float y) { return Vec2{x * u, y * u}; };

    draw::Fill(icon.get(), draw::RoundedRect(2 * u, 2 * u, 60 * u, 60 * u, 13 * u),
               draw::Paint::Linear(Hex(0x3d3a6b), Hex(0x23395b), at(0, 2), at(0, 62)));

    // The merge tile, behind and to the right.
    const auto tile = draw::RoundedRect(30 * u, 28 * u, 26 * u, 26 * u, 5 * u);
    draw::Shadow(icon.get(), tile, 2.5f * u, Color{0, 0, 0, 0.35f});
    draw::Fill(icon.get(), tile,
               draw::Paint::Linear(Hex(0xffd166), Hex(0xf4a942), at(0, 28), at(0, 54)));

    // The card, leaning left over it, with its star.
    const auto corners = TurnedRect(at(25, 30), 24 * u, 34 * u, -0.22f);
    const auto card = draw::Polygon(corners);
    draw::Shadow(icon.get(), card, 2.5f * u, Color{0, 0, 0, 0.4f});
    draw::Fill(icon.get(), card,
               draw::Paint::Linear(Hex(0xfdfdfd), Hex(0xdfe6f2), at(0, 12), at(0, 48)));
    const auto star = Star(at(25, 30), 9 * u, 3.8f * u);
    draw::Fill(icon.get(), draw::Polygon(star), draw::Paint::Solid(Hex(0x6a4c93)));
    return icon;
}

void AddAppLogo() {
    // Registering is called by every registry made in the process; the picture is added once.
    static std::once_flag once;
    std::call_once(once,
                   [] { platform::AddPictureRecipe("app-logo", [] { return DrawAppIcon(320); }); });
}
