#pragma once

#include "platform/scene/Component.h"
#include "platform/tasks/TaskSlot.h"

// On the player's body: switches the body's collider off for a while after every lost life,
// so that one obstacle cannot take several lives, and keeps it off while the run is over.
// The player is a pooled run object, so it listens only while enabled.
class PlayerCollider : public Behaviour<PlayerCollider> {
  public:
    float delayTime = 1.5f;  // seconds without collider after a lost life and after a revive

    void Show();
    void Hide();
    void TemporaryHide();
    void DelayShow();

  protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

  private:
    void Close();
    void StopTasks();
    void SetColliderOn(bool on);
    Task TemporaryHideTask();
    Task DelayShowTask();

    Collider* col = nullptr;
    TaskSlot delayShowTag{this, TaskSlot::WhileEnabled};
    TaskSlot temporaryHideTag{this, TaskSlot::WhileEnabled};
};
