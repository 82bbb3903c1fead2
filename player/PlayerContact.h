#pragma once

#include "platform/physics/Collider.h"
#include "platform/scene/GameObject.h"
#include "platform/text/NoCase.h"

// The player's body and its pickup radius are both tagged "Player"; the radius lies on the
// "collectiblecollider" layer. Pickups, mine arming and the level end look at the tag alone,
// so the wider radius reaches them first; anything that costs a life must see the body.
namespace PlayerContact {
inline bool IsPlayer(const Collider& other) { return other.gameObject().tag == "Player"; }

inline bool IsPlayerBody(const Collider& other) {
    if (!IsPlayer(other)) return false;
    return !NoCase::Equal(other.gameObject().layer, "collectiblecollider");
}
}  // namespace PlayerContact
