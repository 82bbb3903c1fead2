#pragma once

#include <string>

#include "platform/math/Vec.h"

class GameObject;

// The game's one gesture for "this just happened": the object jumps to `factor` times its
// resting scale and settles back with a little overshoot. A new pop under the same tag starts
// over from the resting scale, so pops cut short never leave the object at a stray size.
namespace UiPop {
inline constexpr float seconds = 0.4f;

void Start(GameObject& object, Vec3 resting, float factor, const std::string& tag);
}  // namespace UiPop
