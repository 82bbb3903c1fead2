#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/events/Event.h"
#include "platform/scene/Component.h"
#include "platform/tasks/TaskSlot.h"
#include "ui/PowerUp.h"

class Button;
class GameObject;
class Label;
class Screen;
enum class Menu : int32_t;

// The power-up shop, opened from the level select screen: power-ups bought with shards for
// the next run. A bought power-up is a saved flag that lasts until that run ends or is left
// (or the game is launched again), so each can be held once at a time; going back to the menu
// without playing keeps it.
class PowerUpPopup : public Behaviour<PowerUpPopup> {
  public:
    static inline Event<PowerUpPopup> OnPurchase{"PowerUpPopup.OnPurchase"};

    std::vector<PowerUp> powerUps;                  // in display order
    std::vector<GameObject*> powerUpButtonObjects;  // one selection button per power-up, same order
    Label* powerUpName = nullptr;
    Label* powerUpDesc = nullptr;
    Label* powerUpPrice = nullptr;
    Button* purchaseBtn = nullptr;
    GameObject* donePurchaseButtonObject = nullptr;
    // One mark per selection button, shown while that power-up is held, so the player sees at
    // a glance what the next run brings.
    std::vector<GameObject*> heldMarks;

    static constexpr float selectedScale = 1.5f;
    static constexpr float purchasePopScale = 1.25f;

    void Open();
    void Select(int index);
    void Purchase();
    void Close();

    int CurPowerUp() const { return curPowerUp; }
    bool Held(const PowerUp& powerUp) const;

  protected:
    void OnCreate() override;

  private:
    void ResetPowerUps();
    void RunStarted();
    void RunEnded();
    void RunLeft();
    void UpdateUI();
    void Refresh();  // a balance change while the shop is up
    void CloseOnSwitch(Menu menu);
    const PowerUp* Selected() const;

    Screen* canvas = nullptr;
    int curPowerUp = 1;
    TaskSlot purchasePopTag{this, TaskSlot::WhileAlive};
    // A run that started with the held power-ups is under way and has not ended yet.
    bool runHoldsPowerUps = false;
};
