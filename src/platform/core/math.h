/*
 * Value types for the flat scene's geometry and colours, kept in a header with no shared state. A
 * position, rotation and scale go through Affine::Compose into a matrix; multiplying parent by
 * child chains them, Apply maps a point out of local space, and Inverse builds the way back.
 * Equality is exact float comparison, without a tolerance.
 */
#pragma once

#include <cmath>
#include <cstdint>

namespace platform {

struct Vec2 {
    float x = 0;
    float y = 0;
    friend Vec2 operator+(Vec2 a, Vec2 b) { return {a.x + b.x, a.y + b.y}; }
    friend Vec2 operator-(Vec2 a, Vec2 b) { return {a.x - b.x, a.y - b.y}; }
    friend Vec2 operator*(Vec2 a, float s) { return {a.x * s, a.y * s}; }
    friend bool operator==(Vec2 a, Vec2 b) = default;
    float Length() const { return std::sqrt(x * x + y * y); }
};

struct Vec3 {
    float x = 0;
    float y = 0;
    float z = 0;
    friend Vec3 operator+(Vec3 a, Vec3 b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
    friend Vec3 operator-(Vec3 a, Vec3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
    friend Vec3 operator*(Vec3 a, float s) { return {a.x * s, a.y * s, a.z * s}; }
    friend bool operator==(Vec3 a, Vec3 b) = default;
    Vec2 xy() const { return {x, y}; }
};

// An axis-aligned rectangle in canvas units, y growing upward: (x, y) is the lower-left corner.
struct Rect {
    float x = 0;
    float y = 0;
    float w = 0;
    float h = 0;
    Vec2 min() const { return {x, y}; }
    Vec2 max() const { return {x + w, y + h}; }
    Vec2 size() const { return {w, h}; }
    Vec2 centre() const { return {x + w * 0.5f, y + h * 0.5f}; }
    // All four edges count as inside, so a point on the border shared by two adjacent rectangles
    // is in both. A negative w or h contains nothing.
    bool Contains(Vec2 p) const { return p.x >= x && p.x <= x + w && p.y >= y && p.y <= y + h; }
    friend bool operator==(const Rect&, const Rect&) = default;
};

// A colour with components from 0 to 1.
struct Color {
    float r = 1;
    float g = 1;
    float b = 1;
    float a = 1;
    friend bool operator==(Color a, Color b) = default;
    friend Color operator*(Color p, Color q) {
        return {p.r * q.r, p.g * q.g, p.b * q.b, p.a * q.a};
    }
    // t is not clamped: going from 0 to 1, a t of 1.5 gives 1.5, outside the component range.
    static Color Lerp(Color from, Color to, float t) {
        return {from.r + (to.r - from.r) * t, from.g + (to.g - from.g) * t,
                from.b + (to.b - from.b) * t, from.a + (to.a - from.a) * t};
    }
};

// A colour written 0xRRGGBB, as the art is.
constexpr Color Hex(uint32_t rgb, float alpha = 1) {
    return {static_cast<float>((rgb >> 16) & 255) / 255.0f,
            static_cast<float>((rgb >> 8) & 255) / 255.0f, static_cast<float>(rgb & 255) / 255.0f,
            alpha};
}

// A 2-D affine transform (the scene is flat; z only orders drawing):
// | a c tx |
// | b d ty |
struct Affine {
    float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

    // Scales first, then rotates counter-clockwise, then moves. With 90 degrees and scale (2, 1)
    // the columns are about (0, 2) and (-1, 0), so the point (1, 0) lands 2 above position.
    static Affine Compose(Vec2 position, float rotationDegrees, Vec2 scale) {
        const float radians = rotationDegrees * 3.14159265358979f / 180.0f;
        const float cs = std::cos(radians), sn = std::sin(radians);
        return {cs * scale.x, sn * scale.x, -sn * scale.y, cs * scale.y, position.x, position.y};
    }
    // The product applies q first and p second, so a chain is written parent * local.
    friend Affine operator*(const Affine& p, const Affine& q) {
        return {p.a * q.a + p.c * q.b,          p.b * q.a + p.d * q.b,
                p.a * q.c + p.c * q.d,          p.b * q.c + p.d * q.d,
                p.a * q.tx + p.c * q.ty + p.tx, p.b * q.tx + p.d * q.ty + p.ty};
    }
    Vec2 Apply(Vec2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
    Affine Inverse() const {
        const float det = a * d - b * c;
        // A scale of 0 on either axis has no inverse; the identity comes back instead of a
        // division by zero.
        if (det == 0) {
            return {};
        }
        const float ia = d / det, ib = -b / det, ic = -c / det, id = a / det;
        // The offset is negated and passed through the inverted linear part, so the result maps
        // (tx, ty) back to the origin.
        return {ia, ib, ic, id, -(ia * tx + ic * ty), -(ib * tx + id * ty)};
    }
};

}  // namespace platform
