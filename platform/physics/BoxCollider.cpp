/*
 * Builds the box's outline as four corners in order around the offset. The offset is added before
 * scaling, so it scales too.
 */
#include "platform/physics/BoxCollider.h"

ColliderShape BoxCollider::ScaledShape(Vec2 scale) const {
    ColliderShape shape;
    Vec2 c = offset;
    float hx = size.x / 2, hy = size.y / 2;
    shape.points[0] = ScaledPoint(c + Vec2{-hx, -hy}, scale);
    shape.points[1] = ScaledPoint(c + Vec2{hx, -hy}, scale);
    shape.points[2] = ScaledPoint(c + Vec2{hx, hy}, scale);
    shape.points[3] = ScaledPoint(c + Vec2{-hx, hy}, scale);
    shape.count = 4;
    return shape;
}
