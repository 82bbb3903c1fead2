/*
 * Emits sparks once at the pickup's position when the player first touches it; each enable rearms
 * it for reuse.
 */
#include "scene/PickupBurst.h"

#include "platform/render/ParticleSystem.h"
#include "platform/scene/GameObject.h"
#include "player/PlayerContact.h"

void PickupBurst::OnEnable() { burst = false; }

void PickupBurst::OnContactBegin(Collider& other) {
    if (burst || !bursts || !PlayerContact::IsPlayer(other)) return;
    burst = true;
    bursts->Emit(count, gameObject().WorldPosition());
}
