#include "feedback/Screenshaker.h"

#include "core/SaveKeys.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/store/Store.h"
#include "player/PlayerLives.h"
#include "tween/Auto.h"

void Screenshaker::OnCreate() {
    origPos = gameObject().WorldPosition();
    Subscribe(PlayerLives::OnLoseLife, &Screenshaker::Screenshake);
}

void Screenshaker::Screenshake() {
    if (scene().store().GetInt(SaveKeys::ReducedMotion, 0) == 1) return;
    // Restarting also stops a running Shake, which shares the slot.
    screenshakeTag.Restart(ScreenshakeTask());
}

Task Screenshaker::ScreenshakeTask() {
    // A shake cut short by the next hit leaves the object off its rest position; starting
    // from origPos every time keeps repeated hits from walking the screen away.
    gameObject().SetWorldPosition(origPos);
    const TaskId shake =
        screenshakeTag.Add(Auto::Shake(gameObject(), Vec3{intensity, intensity, intensity}, 0.1f));
    co_await WaitTask{shake};
    gameObject().SetWorldPosition(origPos);
}
