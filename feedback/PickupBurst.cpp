/*
 * Answers the player's first touch with sparks, a flight to the counter and a ring, each left out
 * if its pointer is unset. OnEnable arms it again, OnContactBegin starts the ring and Update ends
 * it.
 */
#include "feedback/PickupBurst.h"

#include "platform/render/ParticleSystem.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "player/Collectible.h"
#include "player/PlayerContact.h"
#include "feedback/PickupFlight.h"

SpriteRenderer* PickupBurst::Look() { return gameObject().GetComponent<SpriteRenderer>(); }

void PickupBurst::OnEnable() {
    burst = false;
    ringAge = -1;
    // A used pickup is left with the ring or no sprite at all, so its picture must be put back.
    if (SpriteRenderer* look = Look(); look && restingSprite) look->sprite = restingSprite;
}

void PickupBurst::OnContactBegin(Collider& other) {
    // Contacts with anything but the player do not use up the burst.
    if (burst || !PlayerContact::IsPlayer(other)) return;
    burst = true;
    if (bursts) bursts->Emit(count, gameObject().WorldPosition());
    if (const Collectible* pickup = gameObject().GetComponent<Collectible>(); pickup && flight)
        flight->Launch(pickup->type, gameObject().WorldPosition());
    if (SpriteRenderer* look = Look(); look && ringSprite) {
        look->sprite = ringSprite;
        // Any age from 0 up makes Update count.
        ringAge = 0;
    }
}

void PickupBurst::Update() {
    if (ringAge < 0) return;
    ringAge += scene().time.FrameTime();
    if (ringAge < ringSeconds) return;
    ringAge = -1;
    // Drawn no more; the pickup itself goes on fading to its end unseen.
    if (SpriteRenderer* look = Look()) look->sprite = nullptr;
}
