/*
 * Ties the subscription to the enabled state and emits at the object's position when a life is
 * lost.
 */
#include "feedback/HitBurst.h"

#include "platform/render/ParticleSystem.h"
#include "platform/scene/GameObject.h"
#include "player/PlayerLives.h"

void HitBurst::OnEnable() { Subscribe(PlayerLives::OnLoseLife, &HitBurst::Burst); }

void HitBurst::OnDisable() { Unsubscribe(PlayerLives::OnLoseLife, &HitBurst::Burst); }

void HitBurst::Burst() {
    if (bursts) bursts->Emit(count, gameObject().WorldPosition());
}
