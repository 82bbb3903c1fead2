#include "platform/physics/Collider.h"

#include <cmath>

#include "platform/physics/PhysicsWorld.h"
#include "platform/scene/Scene.h"

namespace {
Vec2 Scaled(Vec2 p, Vec2 scale) { return {p.x * scale.x, p.y * scale.y}; }
}  // namespace

void Collider::OnEnable() { scene().physics().AddCollider(*this); }
void Collider::OnDisable() { scene().physics().RemoveCollider(*this); }

ColliderShape CircleCollider::ScaledShape(Vec2 scale) const {
    ColliderShape shape;
    shape.circle = true;
    shape.centre = Scaled(offset, scale);
    shape.radius = radius * std::fmax(std::fabs(scale.x), std::fabs(scale.y));
    return shape;
}

ColliderShape BoxCollider::ScaledShape(Vec2 scale) const {
    ColliderShape shape;
    Vec2 c = offset;
    float hx = size.x / 2, hy = size.y / 2;
    shape.points[0] = Scaled(c + Vec2{-hx, -hy}, scale);
    shape.points[1] = Scaled(c + Vec2{hx, -hy}, scale);
    shape.points[2] = Scaled(c + Vec2{hx, hy}, scale);
    shape.points[3] = Scaled(c + Vec2{-hx, hy}, scale);
    shape.count = 4;
    return shape;
}

ColliderShape PolygonCollider::ScaledShape(Vec2 scale) const {
    ColliderShape shape;
    if (points.size() > static_cast<size_t>(ColliderShape::maxPoints)) return shape;
    for (const Vec2& p : points) shape.points[shape.count++] = Scaled(p + offset, scale);
    return shape;
}

void Rigidbody2D::OnEnable() { scene().physics().AddRigidbody(*this); }
void Rigidbody2D::OnDisable() { scene().physics().RemoveRigidbody(*this); }
