/*
 * Holds the vector, colour, rectangle and angle arithmetic, working on plain values with no shared
 * state. Angles go in and come out in degrees and are turned into radians only around the
 * trigonometric calls. Colour channels are floats with 1 as full strength, converted from and to
 * 8-bit numbers at the edges. Interpolation does not clamp its factor; Clamp01 is there for
 * callers that need it.
 */
#pragma once
// Small value types shared by every layer: 2D vectors, colours, rectangles.
#include <algorithm>
#include <cmath>
#include <cstdint>

namespace engine
{

constexpr float PI = 3.14159265358979323846f;
constexpr float DEG2RAD = PI / 180.0f;
constexpr float RAD2DEG = 180.0f / PI;

struct Vec2
{
    float x = 0.0f;
    float y = 0.0f;

    constexpr Vec2() = default;
    constexpr Vec2(float x_, float y_) : x(x_), y(y_) {}

    constexpr Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
    constexpr Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
    constexpr Vec2 operator-() const { return {-x, -y}; }
    constexpr Vec2 operator*(float s) const { return {x * s, y * s}; }
    constexpr Vec2 operator/(float s) const { return {x / s, y / s}; }
    constexpr Vec2& operator+=(Vec2 o)
    {
        x += o.x;
        y += o.y;
        return *this;
    }
    constexpr Vec2& operator-=(Vec2 o)
    {
        x -= o.x;
        y -= o.y;
        return *this;
    }
    constexpr Vec2& operator*=(float s)
    {
        x *= s;
        y *= s;
        return *this;
    }
    constexpr bool operator==(const Vec2&) const = default;

    float Length() const { return std::sqrt(x * x + y * y); }
    // Saves the square root when lengths are only compared; compare it with a squared limit.
    constexpr float SqrLength() const { return x * x + y * y; }
    Vec2 Normalized() const
    {
        const float len = Length();
        // A length of 1e-6 or less gives the zero vector, which avoids dividing by zero; callers
        // must therefore not count on a result of length 1.
        return len > 1e-6f ? Vec2{x / len, y / len} : Vec2{};
    }
    static constexpr float Dot(Vec2 a, Vec2 b) { return a.x * b.x + a.y * b.y; }
    // The z part of the 3D cross product: positive when b lies counter-clockwise from a, so (1, 0)
    // and (0, 1) give 1.
    static constexpr float Cross(Vec2 a, Vec2 b) { return a.x * b.y - a.y * b.x; }
    static float Distance(Vec2 a, Vec2 b) { return (a - b).Length(); }
    static constexpr Vec2 Scale(Vec2 a, Vec2 b) { return {a.x * b.x, a.y * b.y}; }
    // With t outside 0 to 1 the result lies beyond a or b on the same line: t = 2 goes as far past
    // b as b is from a.
    static constexpr Vec2 Lerp(Vec2 a, Vec2 b, float t) { return a + (b - a) * t; }
    // Rotates counter-clockwise by the given degrees.
    static Vec2 Rotate(Vec2 v, float degrees)
    {
        const float r = degrees * DEG2RAD;
        const float c = std::cos(r);
        const float s = std::sin(r);
        return {v.x * c - v.y * s, v.x * s + v.y * c};
    }
    // Signed angle in degrees from a to b, counter-clockwise positive, in (-180, 180].
    static float SignedAngle(Vec2 a, Vec2 b) { return std::atan2(Cross(a, b), Dot(a, b)) * RAD2DEG; }
};

constexpr Vec2 operator*(float s, Vec2 v)
{
    return v * s;
}

struct Color
{
    float r = 1.0f;
    float g = 1.0f;
    float b = 1.0f;
    float a = 1.0f;

    constexpr bool operator==(const Color&) const = default;
    static constexpr Color White() { return {1, 1, 1, 1}; }
    static constexpr Color Black() { return {0, 0, 0, 1}; }
    static constexpr Color Clear() { return {0, 0, 0, 0}; }
    // Expects channels from 0 to 255 and does not clamp them.
    static constexpr Color Rgba8(int r, int g, int b, int a = 255)
    {
        return {r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f};
    }
    constexpr Color WithAlpha(float alpha) const { return {r, g, b, alpha}; }
    uint32_t ToRgba8() const
    {
        // Clamps first, because converting a negative or too large float to an unsigned integer is
        // undefined. Adding 0.5 rounds to nearest: 0.5 becomes 127.5 + 0.5 = 128.
        auto c = [](float v) { return static_cast<uint32_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); };
        // Red takes the top byte and alpha the lowest, so opaque red is 0xff0000ff.
        return (c(r) << 24) | (c(g) << 16) | (c(b) << 8) | c(a);
    }
};

struct Rect
{
    float x = 0.0f; // left
    float y = 0.0f; // bottom
    float width = 0.0f;
    float height = 0.0f;

    // All four edges belong to the rectangle, so a point on the border of two neighbours is in
    // both.
    constexpr bool Contains(Vec2 p) const { return p.x >= x && p.x <= x + width && p.y >= y && p.y <= y + height; }
    constexpr Vec2 Center() const { return {x + width * 0.5f, y + height * 0.5f}; }
    constexpr bool Overlaps(const Rect& o) const
    {
        // Rectangles that only touch count as overlapping. Width and height must not be negative.
        return x <= o.x + o.width && o.x <= x + width && y <= o.y + o.height && o.y <= y + height;
    }
};

inline float Clamp01(float v)
{
    return std::clamp(v, 0.0f, 1.0f);
}
inline float Lerp(float a, float b, float t)
{
    return a + (b - a) * t;
}
// Wraps an angle in degrees to (-180, 180].
inline float WrapAngle(float degrees)
{
    // fmod keeps the sign and leaves a value between -360 and 360, so one correction is enough:
    // -190 becomes 170, 540 becomes 180, and -180 becomes 180.
    float a = std::fmod(degrees, 360.0f);
    if (a > 180.0f)
        a -= 360.0f;
    else if (a <= -180.0f)
        a += 360.0f;
    return a;
}

} // namespace engine
