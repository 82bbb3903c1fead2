#include "feedback/Screenshaker.h"

#include "core/SaveKeys.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/store/Store.h"
#include "platform/tasks/Tasks.h"
#include "player/PlayerLives.h"
#include "tween/Auto.h"

void Screenshaker::OnCreate() {
    screenshakeTag = std::to_string(gameObject().InstanceId()) + "Screenshake";
    origPos = gameObject().WorldPosition();
    Subscribe(PlayerLives::OnLoseLife, &Screenshaker::Screenshake);
}

void Screenshaker::OnDisable() { scene().tasks().Kill(screenshakeTag); }

void Screenshaker::Screenshake() {
    if (scene().store().GetInt(SaveKeys::ReducedMotion, 0) == 1) return;
    // Killing the tag also stops a running Shake, which shares it.
    scene().tasks().Kill(screenshakeTag);
    scene().tasks().Start(_Screenshake(), screenshakeTag, &gameObject());
}

Task Screenshaker::_Screenshake() {
    // A shake cut short by the next hit leaves the object off its rest position; starting
    // from origPos every time keeps repeated hits from walking the screen away.
    gameObject().SetWorldPosition(origPos);
    const TaskId shake = scene().tasks().Start(
        Auto::Shake(gameObject(), Vec3{intensity, intensity, intensity}, 0.1f), screenshakeTag,
        &gameObject());
    co_await WaitTask{shake};
    gameObject().SetWorldPosition(origPos);
}
