/*
 * Raises OnExplode for the player's body; the pickup radius is ignored.
 */
#include "player/BombExplosion.h"

#include "player/PlayerContact.h"

void BombExplosion::OnContactBegin(Collider& other) {
    if (PlayerContact::IsPlayerBody(other)) OnExplode.Raise();
}
