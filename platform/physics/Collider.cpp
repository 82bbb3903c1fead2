/*
 * Keeps a collider registered with its scene's physics world only while it is enabled.
 */
#include "platform/physics/Collider.h"

#include "platform/physics/PhysicsWorld.h"
#include "platform/scene/Scene.h"

void Collider::OnEnable() { scene().physics().AddCollider(*this); }
void Collider::OnDisable() { scene().physics().RemoveCollider(*this); }
