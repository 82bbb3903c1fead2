#pragma once

#include <array>

#include "platform/math/Vec.h"

// A collider's outline as its body carries it: scaled by the object's lossy scale and moved
// by the collider's offset; the physics world then turns it with the object (its bodies keep
// angle 0) and compares it with the one of the last step to see whether the fixture must change.
struct ColliderShape {
    static constexpr int maxPoints = 8;  // what one Box2D polygon holds

    bool circle = false;
    Vec2 centre;                           // circle
    float radius = 0;                      // circle
    std::array<Vec2, maxPoints> points{};  // polygon, the first `count` are used
    int count = 0;

    friend bool operator==(const ColliderShape&, const ColliderShape&) = default;
};

// A shape point of an object whose lossy scale is `scale`.
inline Vec2 ScaledPoint(Vec2 p, Vec2 scale) { return {p.x * scale.x, p.y * scale.y}; }
