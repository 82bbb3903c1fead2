#pragma once

#include "platform/events/Event.h"
#include "platform/scene/Component.h"

// The lives of the current run. Lives for the whole game: it subscribes on creation and
// never unsubscribes, so it must exist before the first run starts.
class PlayerLives : public Behaviour<PlayerLives> {
  public:
    static inline Event<PlayerLives> OnLoseLife{"PlayerLives.OnLoseLife"};
    static inline Event<PlayerLives> OnLastLife{"PlayerLives.OnLastLife"};
    static inline Event<PlayerLives> OnZeroLives{"PlayerLives.OnZeroLives"};

    int lives = 3;  // lives per run, and the cap after any change

    void DepleteLife();
    void SetLife(int value);
    int CurLives() const { return curLives; }

  protected:
    void OnCreate() override;

  private:
    void Initialize();
    int curLives = 0;
};
