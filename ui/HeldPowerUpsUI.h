#pragma once

#include <string>
#include <vector>

#include "platform/scene/Component.h"
#include "platform/tasks/TaskSlot.h"

class GameObject;

// The power-ups the next run (or the run under way) holds, as a row of their icons: beside the
// shop's button in level select and in the run's HUD. It follows the saved flags as they are,
// whoever set or cleared them; an icon that comes on pops.
class HeldPowerUpsUI : public Behaviour<HeldPowerUpsUI> {
  public:
    std::vector<std::string> powerUps;  // the power-ups' names, as the shop's file gives them
    std::vector<GameObject*> icons;     // one per power-up, in the same order

    static constexpr float popScale = 1.6f;

    void Update() override;

  protected:
    void OnCreate() override;

  private:
    std::vector<std::string> keyedPowerUps;  // the names `keys` were made for
    std::vector<const std::string*> keys;    // each power-up's saved flag
    std::vector<bool> held;                  // the flags as last read
    unsigned long readAtChange = 0;  // the store's change count then (none is 0)
    // Each icon that turns up pops beside the others; a pop runs to its end even while the
    // screen is hidden, so no icon is left at a stray size.
    TaskSlot popTag{this, TaskSlot::WhileAlive};
};
