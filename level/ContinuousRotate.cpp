/*
 * Restarts one endless task at every enable. It draws start angle, speed and direction once, then
 * turns the object a little each frame.
 */
#include "level/ContinuousRotate.h"

#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/tasks/Tasks.h"

void ContinuousRotate::OnEnable() { rotateTag.Restart(Rotate()); }

float ContinuousRotate::Direction(bool reverseDir, std::optional<int> draw) {
    const float dir = reverseDir ? -1 : 1;
    // Draws 51 to 99 flip the direction and 0 to 50 keep it, so 49 of 100 draws reverse the spin.
    return draw && *draw > 50 ? -dir : dir;
}

Task ContinuousRotate::Rotate() {
    GameObject& object = gameObject();
    Random& random = scene().random;
    const float start = randomStartRotate ? static_cast<float>(random.Range(0, 360)) : 0;
    // Set even without a random start, so an object enabled again does not keep the angle its last
    // spin left.
    object.SetWorldRotation(Quat::Euler(0, 0, start));
    const float speed = random.Range(rotateSpdRange.x, rotateSpdRange.y);
    const float dir =
        Direction(reverseDir, randomDir ? std::optional<int>(random.Range(0, 100)) : std::nullopt);
    for (;;) {
        object.localRotation =
            *object.localRotation * Quat::Euler(0, 0, dir * speed * scene().tasks().FrameTime());
        co_await NextFrame{};
    }
}
