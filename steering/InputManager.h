#pragma once

#include "platform/events/Event.h"
#include "platform/scene/Component.h"
#include "platform/tasks/TaskSlot.h"

class Image;
class Button;
enum class Menu : int32_t;

// Turns touches on the game's input surface into OnHold (finger down) and OnInput (finger
// up, which completes a tap). The surface is on during play and off at run end and in pause.
// After every screen switch an overlay swallows all touches for a moment, so a tap meant
// for one screen cannot land on the next.
class InputManager : public Behaviour<InputManager> {
  public:
    static inline Event<InputManager> OnHold{"InputManager.OnHold"};
    static inline Event<InputManager> OnInput{"InputManager.OnInput"};

    Image* inputReceiver = nullptr;  // the full-screen touch surface, carrying a Button
    Image* inputBlock = nullptr;     // the overlay above all screens
    float inputBlockTime = 0.6f;

    void Input();
    void Hold();

  protected:
    void OnCreate() override;

  private:
    void BlockInputs(Menu menu);
    void EnableGameInputs();
    void DisableGameInputs();
    void ReenableGameInputs();
    Task BlockInputsTask();

    Button* inputReceiverBtn = nullptr;
    TaskSlot blockInputsTag{this, TaskSlot::WhileAlive};
};
