#pragma once

#include <functional>
#include <string>
#include <type_traits>
#include <utility>

#include "platform/math/Vec.h"
#include "platform/tasks/Task.h"
#include "tween/Ease.h"

class GameObject;
class RectTransform;

// How a tween family's plain and EaseType forms run its body (see TweenForms).
struct TweenBinding {
    // Runs `tween` as a task bound to `object` under `tag` and ends on the step after it.
    static Task RunBound(GameObject& object, Task tween, std::string tag);
    static Task RunBound(RectTransform& rectangle, Task tween, std::string tag);
};

// The three forms of one tween family, made from the one form written for it, `Body`, which
// takes an Easer: with an Easer it runs as it is; plain (Linear) and with an EaseType it runs
// as a second task bound to the object, so that it stops when the object goes away, and the
// form ends on the step after it. `tag` is that second task's tag. The families that jump
// first and tween back ("From") run their way back as a second task already, so their body
// takes the tag too and so does their Easer form.
template <auto Body, class Object, class... Args>
class TweenForms {
    static constexpr bool runsBack =
        std::is_invocable_v<decltype(Body), Object&, Args..., Easer, std::string>;

  public:
    Task operator()(Object& object, Args... args, Easer ease) const requires(!runsBack) {
        return Body(object, args..., ease);
    }
    Task operator()(Object& object, Args... args, Easer ease,
                    std::string tag = {}) const requires runsBack {
        return Body(object, args..., ease, std::move(tag));
    }
    Task operator()(Object& object, Args... args, std::string tag = {}) const {
        return (*this)(object, args..., EaseType::Linear, std::move(tag));
    }
    Task operator()(Object& object, Args... args, EaseType type, std::string tag = {}) const {
        const Easer ease = Ease::FromType(type);
        if constexpr (runsBack) {
            Task tween = Body(object, args..., ease, tag);
            return TweenBinding::RunBound(object, std::move(tween), std::move(tag));
        } else {
            return TweenBinding::RunBound(object, Body(object, args..., ease), std::move(tag));
        }
    }
};

// Tweens written as tasks: start one in a component's slot, slot.Add(Auto::MoveTo(...)), or
// with scene.tasks().Start(Auto::MoveTo(...), tag).
//
// A timed tween reads its start value on its first step (not when it is made), writes an
// eased value every frame for the duration and the exact target one step later. A duration
// of 0 or less writes the target on the first step. Curves are not clamped, so Back and
// Elastic carry the value past the target and back; only the rotations clamp the curve to
// 0 .. 1, so they stop at their target instead of turning past it.
//
// Every family below comes in the three forms of TweenForms, the tag optional:
// MoveTo(object, target, duration, Ease::QuadIn), MoveTo(object, target, duration, tag) and
// MoveTo(object, target, duration, EaseType::QuadIn, tag). The plain and EaseType forms run
// the body as a second task under the tag given, or with an empty tag under the first task's
// own tag or slot. Killing a tag (or stopping a slot) stops a tween where it is; nothing puts
// the property back.
class Auto {
    // The families' bodies, one each.
    static Task MoveToBody(GameObject& transform, Vec3 target, float duration, Easer ease);
    static Task MoveFromBody(GameObject& transform, Vec3 target, float duration, Easer ease,
                             std::string tag);
    static Task MoveByBody(GameObject& transform, Vec3 target, float speed, Easer ease);
    static Task RB2DMoveByBody(GameObject& transform, Vec3 target, float speed, Easer ease);
    static Task CurveToBody(GameObject& transform, Vec3 control, Vec3 target, float duration,
                            Easer ease);
    static Task CurveFromBody(GameObject& transform, Vec3 control, Vec3 start, float duration,
                              Easer ease, std::string tag);
    static Task ScaleToBody(GameObject& transform, Vec3 target, float duration, Easer ease);
    static Task ScaleFromBody(GameObject& transform, Vec3 target, float duration, Easer ease,
                              std::string tag);
    static Task RotateEulerToBody(GameObject& transform, Vec3 target, float duration, Easer ease);
    static Task RotateToBody(GameObject& transform, Quat target, float duration, Easer ease);
    static Task RotateFromBody(GameObject& transform, Quat target, float duration, Easer ease,
                               std::string tag);
    static Task MoveRectToBody(RectTransform& rectangle, Vec2 target, float duration, Easer ease);
    static Task MoveRectFromBody(RectTransform& rectangle, Vec2 target, float duration, Easer ease,
                                 std::string tag);

  public:
    using Predicate = std::function<bool()>;

    // --- local position ---
    static constexpr TweenForms<&MoveToBody, GameObject, Vec3, float> MoveTo{};
    // Jumps to `target` and moves back to where the object was.
    static constexpr TweenForms<&MoveFromBody, GameObject, Vec3, float> MoveFrom{};
    // Moves to the position `target` (not by an offset) at `speed` units per second.
    static constexpr TweenForms<&MoveByBody, GameObject, Vec3, float> MoveBy{};
    // Drives the object's Rigidbody2D towards `target` by its velocity; the position is not
    // snapped at the end.
    static constexpr TweenForms<&RB2DMoveByBody, GameObject, Vec3, float> RB2DMoveBy{};
    // Along the quadratic curve from the current position through the pull of `control`.
    static constexpr TweenForms<&CurveToBody, GameObject, Vec3, Vec3, float> CurveTo{};
    // Jumps to `start` and curves back to where the object was.
    static constexpr TweenForms<&CurveFromBody, GameObject, Vec3, Vec3, float> CurveFrom{};

    // --- local scale ---
    static constexpr TweenForms<&ScaleToBody, GameObject, Vec3, float> ScaleTo{};
    static constexpr TweenForms<&ScaleFromBody, GameObject, Vec3, float> ScaleFrom{};

    // --- local rotation ---
    // Interpolates the angle numbers in degrees, so 350 to 10 turns back through 180.
    static constexpr TweenForms<&RotateEulerToBody, GameObject, Vec3, float> RotateEulerTo{};
    static constexpr TweenForms<&RotateToBody, GameObject, Quat, float> RotateTo{};
    static constexpr TweenForms<&RotateFromBody, GameObject, Quat, float> RotateFrom{};

    // --- anchored position of a UI rectangle ---
    static constexpr TweenForms<&MoveRectToBody, RectTransform, Vec2, float> MoveRectTo{};
    static constexpr TweenForms<&MoveRectFromBody, RectTransform, Vec2, float> MoveRectFrom{};

    // --- shake and waits ---
    // A new random offset within +-amount on every frame, then back to the start exactly.
    static Task Shake(GameObject& transform, Vec3 amount, float duration);
    static Task Shake(GameObject& transform, float amount, float duration);

    static Task Wait(float duration);
    static Task WaitUntil(Predicate predicate);

    // --- repeating values of game time, for things that sway or cycle forever ---
    // Loop ramps from `from` to `to` once per `duration` and starts over; Wave swings between
    // them along a sine. `offsetPercent` shifts the phase by that fraction of a period.
    static float Loop(float duration, float from, float to, float offsetPercent = 0);
    static Vec3 Loop(float duration, Vec3 from, Vec3 to, float offsetPercent = 0);
    static Quat Loop(float duration, Quat from, Quat to, float offsetPercent = 0);

    static float Wave(float duration, float from, float to, float offsetPercent = 0);
    static Vec3 Wave(float duration, Vec3 from, Vec3 to, float offsetPercent = 0);
    static Quat Wave(float duration, Quat from, Quat to, float offsetPercent = 0);
};
