#include "tween/Auto.h"

#include <algorithm>
#include <cmath>
#include <string_view>
#include <utility>

#include "platform/math/Maths.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/scene/Component.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/tasks/Tasks.h"
#include "platform/ui/RectTransform.h"

namespace {
constexpr float twoPi = 6.2831855f;

float FrameTime(const GameObject& object) { return object.scene().tasks().FrameTime(); }

// One frame of a timed tween. Elapsed time stops at the duration, so the last eased frame
// applies the curve at exactly 1 and the target is written one step later.
float Advance(float& elapsed, float duration, const GameObject& object) {
    elapsed = std::min(elapsed + FrameTime(object), duration);
    return elapsed / duration;
}

// Bound to the object so that the inner tween stops when the object goes away; the caller
// waits on the returned id. Without a tag of its own it belongs to the tween's owner.
TaskId StartBound(GameObject& object, Task inner, std::string_view tag = {}) {
    Tasks& tasks = object.scene().tasks();
    if (tag.empty()) return tasks.StartHelper(std::move(inner), object);
    return tasks.Start(std::move(inner), tag, &object);
}

Vec3 LerpUnclamped(Vec3 from, Vec3 to, float t) { return from + (to - from) * t; }

// The position and the scale tweens differ only in the field they change.
using Vec3Field = GameObject::Local<Vec3> GameObject::*;

Task TweenTo(GameObject& transform, Vec3Field field, Vec3 target, float duration, Easer ease) {
    const Vec3 start = transform.*field;
    const Vec3 range = target - start;
    float elapsed = 0;
    while (elapsed < duration) {
        transform.*field = start + range * ease(Advance(elapsed, duration, transform));
        co_await NextFrame{};
    }
    transform.*field = target;
}

// Jumps to `target`, then tweens back to where the field was.
Task TweenFrom(GameObject& transform, Vec3Field field, Vec3 target, float duration, Easer ease,
               std::string tag) {
    const Vec3 destination = transform.*field;
    transform.*field = target;
    co_await WaitTask{
        StartBound(transform, TweenTo(transform, field, destination, duration, ease), tag)};
}

Vec2 Normalised(Vec2 v) {
    const float length = std::sqrt(v.x * v.x + v.y * v.y);
    if (length <= 0) return {};
    return {v.x / length, v.y / length};
}

// Game time in periods of `duration`, shifted by `offsetPercent` of a period, wrapped to
// 0 .. 1. Wrapping in double keeps the phase smooth however long the game has been running.
float Phase(float duration, float offsetPercent) {
    const double periods =
        (static_cast<double>(duration) * offsetPercent + Scene::Current().time.GameTime()) /
        duration;
    return static_cast<float>(periods - std::floor(periods));
}
}  // namespace

Task TweenBinding::RunBound(GameObject& object, Task tween, std::string tag) {
    co_await WaitTask{StartBound(object, std::move(tween), tag)};
}

Task TweenBinding::RunBound(RectTransform& rectangle, Task tween, std::string tag) {
    return RunBound(rectangle.gameObject(), std::move(tween), std::move(tag));
}

// --- local position ---

Task Auto::MoveToBody(GameObject& transform, Vec3 target, float duration, Easer ease) {
    return TweenTo(transform, &GameObject::localPosition, target, duration, ease);
}

Task Auto::MoveFromBody(GameObject& transform, Vec3 target, float duration, Easer ease,
                        std::string tag) {
    return TweenFrom(transform, &GameObject::localPosition, target, duration, ease, std::move(tag));
}

Task Auto::MoveByBody(GameObject& transform, Vec3 target, float speed, Easer ease) {
    const Vec3 start = transform.localPosition;
    const Vec3 range = target - start;
    const float duration = Vec3::Distance(start, target) / speed;
    float elapsed = 0;
    while (elapsed < duration) {
        transform.localPosition = start + range * ease(Advance(elapsed, duration, transform));
        co_await NextFrame{};
    }
    transform.localPosition = target;
}

Task Auto::RB2DMoveByBody(GameObject& transform, Vec3 target, float speed, Easer ease) {
    Rigidbody2D* body = transform.GetComponent<Rigidbody2D>();
    if (!body) co_return;
    const Vec3 offset = target - transform.localPosition;
    const float duration = offset.Length() / speed;
    const Vec2 direction = Normalised({offset.x, offset.y});
    float elapsed = 0;
    while (elapsed < duration) {
        const float before = elapsed / duration;
        const float after = Advance(elapsed, duration, transform);
        // The speed follows the curve's slope over this frame: exactly `speed` for Linear, and
        // any other curve still covers the whole distance in the same time. A frame that took
        // no time (paused) has no slope, and the body rests.
        const float slope = after > before ? (ease(after) - ease(before)) / (after - before) : 0.0f;
        body->velocity = direction * (speed * slope);
        co_await NextFrame{};
    }
    body->velocity = {};
}

Task Auto::CurveToBody(GameObject& transform, Vec3 control, Vec3 target, float duration,
                       Easer ease) {
    const Vec3 start = transform.localPosition;
    float elapsed = 0;
    while (elapsed < duration) {
        const float e = ease(Advance(elapsed, duration, transform));
        const float rest = 1 - e;
        transform.localPosition =
            start * (rest * rest) + control * (2 * rest * e) + target * (e * e);
        co_await NextFrame{};
    }
    transform.localPosition = target;
}

Task Auto::CurveFromBody(GameObject& transform, Vec3 control, Vec3 start, float duration,
                         Easer ease, std::string tag) {
    const Vec3 destination = transform.localPosition;
    transform.localPosition = start;
    co_await WaitTask{
        StartBound(transform, CurveToBody(transform, control, destination, duration, ease), tag)};
}

// --- local scale ---

Task Auto::ScaleToBody(GameObject& transform, Vec3 target, float duration, Easer ease) {
    return TweenTo(transform, &GameObject::localScale, target, duration, ease);
}

Task Auto::ScaleFromBody(GameObject& transform, Vec3 target, float duration, Easer ease,
                         std::string tag) {
    return TweenFrom(transform, &GameObject::localScale, target, duration, ease, std::move(tag));
}

// --- local rotation ---

Task Auto::RotateEulerToBody(GameObject& transform, Vec3 target, float duration, Easer ease) {
    const Vec3 start = transform.LocalEulerAngles();
    float elapsed = 0;
    while (elapsed < duration) {
        const float e = Clamp01(ease(Advance(elapsed, duration, transform)));
        transform.SetLocalEulerAngles(LerpUnclamped(start, target, e));
        co_await NextFrame{};
    }
    transform.localRotation = Quat::Euler(target);
}

Task Auto::RotateToBody(GameObject& transform, Quat target, float duration, Easer ease) {
    const Quat start = transform.localRotation;
    float elapsed = 0;
    while (elapsed < duration) {
        const float e = ease(Advance(elapsed, duration, transform));
        transform.localRotation = Quat::Nlerp(start, target, e);  // Nlerp clamps e to 0 .. 1
        co_await NextFrame{};
    }
    transform.localRotation = target;
}

Task Auto::RotateFromBody(GameObject& transform, Quat target, float duration, Easer ease,
                          std::string tag) {
    const Quat destination = transform.localRotation;
    transform.localRotation = target;
    co_await WaitTask{
        StartBound(transform, RotateToBody(transform, destination, duration, ease), tag)};
}

// --- anchored position of a UI rectangle ---

Task Auto::MoveRectToBody(RectTransform& rectangle, Vec2 target, float duration, Easer ease) {
    const GameObject& object = rectangle.gameObject();
    const Vec2 start = rectangle.anchoredPosition;
    const Vec2 range = target - start;
    float elapsed = 0;
    while (elapsed < duration) {
        rectangle.anchoredPosition = start + range * ease(Advance(elapsed, duration, object));
        co_await NextFrame{};
    }
    rectangle.anchoredPosition = target;
}

Task Auto::MoveRectFromBody(RectTransform& rectangle, Vec2 target, float duration, Easer ease,
                            std::string tag) {
    const Vec2 destination = rectangle.anchoredPosition;
    rectangle.anchoredPosition = target;
    co_await WaitTask{StartBound(rectangle.gameObject(),
                                 MoveRectToBody(rectangle, destination, duration, ease), tag)};
}

// --- shake and waits ---

Task Auto::Shake(GameObject& transform, Vec3 amount, float duration) {
    const Vec3 start = transform.localPosition;
    Random& random = transform.scene().random;
    while (duration > 0) {
        duration -= FrameTime(transform);
        // One draw per axis in a fixed order, so a seeded game replays the same shake.
        Vec3 offset;
        offset.x = random.Range(-amount.x, amount.x);
        offset.y = random.Range(-amount.y, amount.y);
        offset.z = random.Range(-amount.z, amount.z);
        transform.localPosition = start + offset;
        co_await NextFrame{};
    }
    transform.localPosition = start;
}

Task Auto::Shake(GameObject& transform, float amount, float duration) {
    co_await WaitTask{
        StartBound(transform, Shake(transform, Vec3{amount, amount, amount}, duration))};
}

Task Auto::Wait(float duration) {
    while (duration > 0) {
        duration -= Scene::Current().tasks().FrameTime();
        co_await NextFrame{};
    }
}

Task Auto::WaitUntil(Predicate predicate) {
    while (!predicate()) co_await NextFrame{};
}

// --- repeating values of game time ---

float Auto::Loop(float duration, float from, float to, float offsetPercent) {
    if (duration <= 0) return from;
    return from + (to - from) * Phase(duration, offsetPercent);
}

Vec3 Auto::Loop(float duration, Vec3 from, Vec3 to, float offsetPercent) {
    return LerpUnclamped(from, to, Clamp01(Loop(duration, 0.0f, 1.0f, offsetPercent)));
}

Quat Auto::Loop(float duration, Quat from, Quat to, float offsetPercent) {
    return Quat::Nlerp(from, to, Loop(duration, 0.0f, 1.0f, offsetPercent));
}

float Auto::Wave(float duration, float from, float to, float offsetPercent) {
    const float half = (to - from) * 0.5f;
    return from + half + half * Maths::Sin(Phase(duration, offsetPercent) * twoPi);
}

Vec3 Auto::Wave(float duration, Vec3 from, Vec3 to, float offsetPercent) {
    return LerpUnclamped(from, to, Clamp01(Wave(duration, 0.0f, 1.0f, offsetPercent)));
}

Quat Auto::Wave(float duration, Quat from, Quat to, float offsetPercent) {
    return Quat::Nlerp(from, to, Wave(duration, 0.0f, 1.0f, offsetPercent));
}
