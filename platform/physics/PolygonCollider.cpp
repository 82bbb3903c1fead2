/*
 * Shifts each point by offset before scaling; more than maxPoints points give an empty shape.
 */
#include "platform/physics/PolygonCollider.h"

ColliderShape PolygonCollider::ScaledShape(Vec2 scale) const {
    ColliderShape shape;
    if (points.size() > static_cast<size_t>(ColliderShape::maxPoints)) return shape;
    for (const Vec2& p : points) shape.points[shape.count++] = ScaledPoint(p + offset, scale);
    return shape;
}
