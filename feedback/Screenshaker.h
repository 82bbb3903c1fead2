#pragma once

#include "platform/math/Vec.h"
#include "platform/scene/Component.h"
#include "platform/tasks/TaskSlot.h"

// Shakes its object (the camera rig) for a tenth of a second at every lost life, unless the
// player asked for reduced motion. Lives as long as the scene: it subscribes on creation and
// never unsubscribes.
class Screenshaker : public Behaviour<Screenshaker> {
  public:
    void Screenshake();

  protected:
    void OnCreate() override;

  private:
    Task ScreenshakeTask();

    Vec3 origPos;  // the rest position every shake starts from and returns to
    float intensity = 0.8f;
    TaskSlot screenshakeTag{this, TaskSlot::WhileEnabled};
};
