#pragma once

#include <cmath>
#include <cstdint>

// The small value types every subsystem shares. Positions are world units, y points up,
// the game plays in the x-y plane.

struct Vec2 {
    float x = 0, y = 0;
    friend Vec2 operator+(Vec2 a, Vec2 b) { return {a.x + b.x, a.y + b.y}; }
    friend Vec2 operator-(Vec2 a, Vec2 b) { return {a.x - b.x, a.y - b.y}; }
    friend Vec2 operator*(Vec2 a, float s) { return {a.x * s, a.y * s}; }
    friend bool operator==(Vec2 a, Vec2 b) = default;
};

struct Vec3 {
    float x = 0, y = 0, z = 0;
    friend Vec3 operator+(Vec3 a, Vec3 b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
    friend Vec3 operator-(Vec3 a, Vec3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
    friend Vec3 operator*(Vec3 a, float s) { return {a.x * s, a.y * s, a.z * s}; }
    friend Vec3 operator*(float s, Vec3 a) { return a * s; }
    friend bool operator==(Vec3 a, Vec3 b) = default;
    Vec3& operator+=(Vec3 b) { return *this = *this + b; }
    // This vector with one coordinate replaced.
    Vec3 WithX(float v) const { return {v, y, z}; }
    Vec3 WithY(float v) const { return {x, v, z}; }
    float Length() const { return std::sqrt(x * x + y * y + z * z); }
    static float Distance(Vec3 a, Vec3 b) { return (a - b).Length(); }
    // Component-wise product, as a scale applies to a position.
    static Vec3 Scale(Vec3 a, Vec3 b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
};

// A rotation quaternion. Euler angles are in degrees, applied z, then x, then y (the order
// the game's authored data uses); the game itself only turns about z.
struct Quat {
    float x = 0, y = 0, z = 0, w = 1;
    friend bool operator==(Quat a, Quat b) = default;

    static Quat Identity() { return {}; }
    static Quat Euler(Vec3 degrees);
    static Quat Euler(float x, float y, float z) { return Euler(Vec3{x, y, z}); }
    Vec3 EulerAngles() const;  // each angle in 0 .. 360
    Quat operator*(Quat b) const;
    Vec3 Rotate(Vec3 v) const;
    Quat Inverse() const { return {-x, -y, -z, w}; }
    // Normalised linear interpolation, t clamped to 0 .. 1, taking the short way round.
    static Quat Nlerp(Quat a, Quat b, float t);
};

struct Colour {
    float r = 1, g = 1, b = 1, a = 1;
    friend bool operator==(Colour p, Colour q) = default;
    static Colour White(float alpha = 1) { return {1, 1, 1, alpha}; }
};

inline float Clamp01(float v) { return v < 0 ? 0 : (v > 1 ? 1 : v); }
// A colour channel as the 0 to 255 byte the renderers take.
inline uint8_t ChannelByte(float v) { return static_cast<uint8_t>(std::lround(Clamp01(v) * 255)); }
inline float Lerp(float a, float b, float t) { return a + (b - a) * t; }
