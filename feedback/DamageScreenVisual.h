#pragma once

#include "platform/scene/Component.h"
#include "platform/tasks/TaskSlot.h"

class Image;

// The full-screen overlay of the last life: fades in and pulses while the player has one life
// left (with reduced motion it fades in once and holds, without pulsing), fades away when the run
// ends or is revived, and vanishes at once on the way back to the menu. Sits on the overlay's
// Image; lives as long as the scene and never unsubscribes.
class DamageScreenVisual : public Behaviour<DamageScreenVisual> {
  public:
    void Visualize();
    void Unvisualize();
    void Hide();

  protected:
    void OnCreate() override;

  private:
    Task VisualizeTask();
    Task UnvisualizeTask();
    void SetAlpha(float alpha);
    float Alpha() const;

    Image* visual = nullptr;
    float visualizeSpd = 0.75f;   // alpha per second
    float unvisualizeSpd = 0.5f;  // alpha per second
    float blinkRate = 0.35f;      // seconds of rest at each end of a pulse
    TaskSlot showTag{this, TaskSlot::WhileEnabled};
};
