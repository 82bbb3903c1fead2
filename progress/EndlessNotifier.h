#pragma once

#include <string>

#include "platform/events/Event.h"
#include "platform/scene/Component.h"
#include "platform/tasks/TaskSlot.h"

class Label;

// Announces the start of the endless part of a run: the first time in a run that the level's
// end is reached, the notice on this object's label fades in, holds and fades out, and the
// rest of the game hears of it once. Later level ends of the same run, also after a revive,
// stay silent.
class EndlessNotifier : public Behaviour<EndlessNotifier> {
  public:
    static inline Event<EndlessNotifier> OnEndlessStart{"EndlessNotifier.OnEndlessStart"};
    static inline Event<EndlessNotifier, std::string> OnLevelToEndless{
        "EndlessNotifier.OnLevelToEndless"};

    static constexpr float fadeSpd = 0.6f;   // alpha per second, in and out
    static constexpr float holdTime = 2.5f;  // seconds fully shown

  protected:
    void OnCreate() override;

  private:
    void Show();
    void Close();
    Task ShowTask();
    Task HideTask(bool instant);
    void SetAlpha(float alpha);

    Label* tut = nullptr;
    bool notified = false;
    TaskSlot fadeTag{this, TaskSlot::WhileAlive};
};
