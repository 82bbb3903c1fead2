/*
 * Scales a circle collider's centre per axis but its radius by a single factor.
 */
#include "platform/physics/CircleCollider.h"

#include <cmath>

ColliderShape CircleCollider::ScaledShape(Vec2 scale) const {
    ColliderShape shape;
    shape.circle = true;
    shape.centre = ScaledPoint(offset, scale);
    // Scale (-3, 2) takes radius 0.5 to 1.5.
    shape.radius = radius * std::fmax(std::fabs(scale.x), std::fabs(scale.y));
    return shape;
}
