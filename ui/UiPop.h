#pragma once

#include "platform/math/Vec.h"
#include "platform/tasks/Task.h"

class GameObject;

// The game's one gesture for "this just happened": the object jumps to `factor` times its
// resting scale and settles back with a little overshoot. Run it in a slot of the caller's
// (`popTag.Restart(UiPop::Run(...))`): a new pop restarted in the same slot starts over from
// the resting scale, so pops cut short never leave the object at a stray size.
namespace UiPop {
inline constexpr float seconds = 0.4f;

Task Run(GameObject& object, Vec3 resting, float factor);
}  // namespace UiPop
