#include "steering/PathDrawPoint.h"

#include "platform/pool/Pool.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"

// The pool flags a copy as recycled before it switches it off, so the nested call that this
// makes while the pool is already recycling the dot does nothing.
void PathDrawPoint::OnDisable() { scene().pool().Recycle(gameObject()); }
void PathDrawPoint::OnDestroy() { scene().pool().Recycle(gameObject()); }
