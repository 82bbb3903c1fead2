#pragma once

#include <algorithm>
#include <cctype>
#include <string>
#include <string_view>

#include "platform/physics/Collider.h"
#include "platform/scene/GameObject.h"

// The player's body and its pickup radius are both tagged "Player"; the radius lies on the
// "collectiblecollider" layer. Pickups, mine arming and the level end look at the tag alone,
// so the wider radius reaches them first; anything that costs a life must see the body.
namespace PlayerContact {
inline bool IsPlayer(const Collider& other) { return other.gameObject().tag == "Player"; }

inline bool IsPlayerBody(const Collider& other) {
    if (!IsPlayer(other)) return false;
    // Compared without a lowered copy: contacts come every frame and should not allocate.
    constexpr std::string_view pickupLayer = "collectiblecollider";
    const std::string& layer = other.gameObject().layer;
    return !std::equal(layer.begin(), layer.end(), pickupLayer.begin(), pickupLayer.end(),
                       [](unsigned char a, unsigned char b) { return std::tolower(a) == b; });
}
}  // namespace PlayerContact
