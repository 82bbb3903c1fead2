/*
 * Raises OnPlayerHit for the player's body; the pickup radius is ignored.
 */
#include "player/CollideDamager.h"

#include "player/PlayerContact.h"

void CollideDamager::OnContactBegin(Collider& other) {
    if (PlayerContact::IsPlayerBody(other)) OnPlayerHit.Raise();
}
