#pragma once

#include "platform/scene/Component.h"
#include "platform/tasks/TaskSlot.h"

class Label;

// The short hint on this object's label ("tap to turn, hold to stop"): it fades in at the start
// of every run, holds, and fades out; a run that ends or is left meanwhile cuts it at once.
// The fades run on scaled time, so they freeze while the game is paused.
class MiniStartTutorial : public Behaviour<MiniStartTutorial> {
  public:
    static constexpr float fadeSpd = 0.55f;  // alpha per second, in and out
    static constexpr float holdTime = 2.5f;  // seconds fully shown

  protected:
    void OnCreate() override;

  private:
    void Show();
    void Hide();
    Task ShowTask();
    Task HideTask(bool instant);
    void SetAlpha(float alpha);

    Label* tut = nullptr;
    TaskSlot fadeTag{this, TaskSlot::WhileAlive};
};
