/*
 * Registers the component with its scene's PhysicsWorld while it is enabled and withdraws it when
 * disabled.
 */
#include "platform/physics/Rigidbody2D.h"

#include "platform/physics/PhysicsWorld.h"
#include "platform/scene/Scene.h"

void Rigidbody2D::OnEnable() { scene().physics().AddRigidbody(*this); }
void Rigidbody2D::OnDisable() { scene().physics().RemoveRigidbody(*this); }
