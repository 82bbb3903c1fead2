#pragma once

#include <functional>
#include <string>

#include "platform/math/Vec.h"
#include "platform/tasks/Task.h"
#include "tween/Ease.h"

class GameObject;
class RectTransform;

// Tweens written as tasks: start one in a component's slot, slot.Add(Auto::MoveTo(...)), or
// with scene.tasks().Start(Auto::MoveTo(...), tag).
//
// A timed tween reads its start value on its first step (not when it is made), writes an
// eased value every frame for the duration and the exact target one step later. A duration
// of 0 or less writes the target on the first step. Curves are not clamped, so Back and
// Elastic carry the value past the target and back; only the rotations clamp the curve to
// 0 .. 1, so they stop at their target instead of turning past it.
//
// Most families come in three forms: with an Easer, plain (linear) and with an EaseType. The
// plain and EaseType forms run the Easer form as a second task bound to the object, so that
// it stops when the object goes away, and end on the step after it is done. The second task
// runs under the tag given, or with an empty tag under the first task's own tag or slot.
// Killing a tag (or stopping a slot) stops a tween where it is; nothing puts the property back.
class Auto {
  public:
    using Predicate = std::function<bool()>;

    // --- local position ---
    static Task MoveTo(GameObject& transform, Vec3 target, float duration, Easer ease);
    static Task MoveTo(GameObject& transform, Vec3 target, float duration, std::string tag);
    static Task MoveTo(GameObject& transform, Vec3 target, float duration, EaseType ease,
                       std::string tag);

    // Jumps to `target` and moves back to where the object was.
    static Task MoveFrom(GameObject& transform, Vec3 target, float duration, Easer ease,
                         std::string tag);
    static Task MoveFrom(GameObject& transform, Vec3 target, float duration, std::string tag);
    static Task MoveFrom(GameObject& transform, Vec3 target, float duration, EaseType ease,
                         std::string tag);

    // Moves to the position `target` (not by an offset) at `speed` units per second.
    static Task MoveBy(GameObject& transform, Vec3 target, float speed, Easer ease);
    static Task MoveBy(GameObject& transform, Vec3 target, float speed);
    static Task MoveBy(GameObject& transform, Vec3 target, float speed, EaseType ease);

    // Drives the object's Rigidbody2D towards `target` by its velocity; the position is not
    // snapped at the end. The plain and EaseType forms run under "AutoRB2DMoveBy <hash code>".
    static Task RB2DMoveBy(GameObject& transform, Vec3 target, float speed, Easer ease);
    static Task RB2DMoveBy(GameObject& transform, Vec3 target, float speed);
    static Task RB2DMoveBy(GameObject& transform, Vec3 target, float speed, EaseType ease);

    // Along the quadratic curve from the current position through the pull of `control`.
    static Task CurveTo(GameObject& transform, Vec3 control, Vec3 target, float duration,
                        Easer ease);
    static Task CurveTo(GameObject& transform, Vec3 control, Vec3 target, float duration);
    static Task CurveTo(GameObject& transform, Vec3 control, Vec3 target, float duration,
                        EaseType ease);

    // Jumps to `start` and curves back to where the object was.
    static Task CurveFrom(GameObject& transform, Vec3 control, Vec3 start, float duration,
                          Easer ease);
    static Task CurveFrom(GameObject& transform, Vec3 control, Vec3 start, float duration);
    static Task CurveFrom(GameObject& transform, Vec3 control, Vec3 start, float duration,
                          EaseType ease);

    // --- local scale ---
    static Task ScaleTo(GameObject& transform, Vec3 target, float duration, Easer ease);
    static Task ScaleTo(GameObject& transform, Vec3 target, float duration, std::string tag);
    static Task ScaleTo(GameObject& transform, Vec3 target, float duration, EaseType ease,
                        std::string tag);

    static Task ScaleFrom(GameObject& transform, Vec3 target, float duration, Easer ease,
                          std::string tag);
    static Task ScaleFrom(GameObject& transform, Vec3 target, float duration, std::string tag);
    static Task ScaleFrom(GameObject& transform, Vec3 target, float duration, EaseType ease,
                          std::string tag);

    // --- local rotation ---
    // Interpolates the angle numbers in degrees, so 350 to 10 turns back through 180.
    static Task RotateEulerTo(GameObject& transform, Vec3 target, float duration, Easer ease);
    static Task RotateEulerTo(GameObject& transform, Vec3 target, float duration, std::string tag);
    static Task RotateEulerTo(GameObject& transform, Vec3 target, float duration, EaseType ease,
                              std::string tag);

    static Task RotateTo(GameObject& transform, Quat target, float duration, Easer ease);
    static Task RotateTo(GameObject& transform, Quat target, float duration, std::string tag);
    static Task RotateTo(GameObject& transform, Quat target, float duration, EaseType ease,
                         std::string tag);

    static Task RotateFrom(GameObject& transform, Quat target, float duration, Easer ease);
    static Task RotateFrom(GameObject& transform, Quat target, float duration);
    static Task RotateFrom(GameObject& transform, Quat target, float duration, EaseType ease);

    // --- anchored position of a UI rectangle ---
    static Task MoveRectTo(RectTransform& rectangle, Vec2 target, float duration, Easer ease);
    static Task MoveRectTo(RectTransform& rectangle, Vec2 target, float duration, std::string tag);
    static Task MoveRectTo(RectTransform& rectangle, Vec2 target, float duration, EaseType ease,
                           std::string tag);

    static Task MoveRectFrom(RectTransform& rectangle, Vec2 target, float duration, Easer ease,
                             std::string tag);
    static Task MoveRectFrom(RectTransform& rectangle, Vec2 target, float duration,
                             std::string tag);
    static Task MoveRectFrom(RectTransform& rectangle, Vec2 target, float duration, EaseType ease,
                             std::string tag);

    // --- shake and waits ---
    // A new random offset within +-amount on every frame, then back to the start exactly.
    static Task Shake(GameObject& transform, Vec3 amount, float duration);
    static Task Shake(GameObject& transform, float amount, float duration);

    static Task Wait(float duration);
    static Task WaitUntil(Predicate predicate);

    // --- repeating values of game time, for things that sway or cycle forever ---
    // Loop ramps from `from` to `to` once per `duration` and starts over; Wave swings between
    // them along a sine. `offsetPercent` shifts the phase by that fraction of a period.
    static float Loop(float duration, float from, float to, float offsetPercent);
    static float Loop(float duration, float from, float to);
    static Vec3 Loop(float duration, Vec3 from, Vec3 to, float offsetPercent);
    static Vec3 Loop(float duration, Vec3 from, Vec3 to);
    static Quat Loop(float duration, Quat from, Quat to, float offsetPercent);
    static Quat Loop(float duration, Quat from, Quat to);

    static float Wave(float duration, float from, float to, float offsetPercent);
    static float Wave(float duration, float from, float to);
    static Vec3 Wave(float duration, Vec3 from, Vec3 to, float offsetPercent);
    static Vec3 Wave(float duration, Vec3 from, Vec3 to);
    static Quat Wave(float duration, Quat from, Quat to, float offsetPercent);
    static Quat Wave(float duration, Quat from, Quat to);
};
