#pragma once

#include "platform/scene/Component.h"

class GameObject;

// The pause box: a pause page (resume, back to the menu) and a confirmation page for leaving
// the run. Resuming and the confirmed return are the time pauser's and the game state
// manager's own operations, bound to the buttons; leaving from here never unpauses first.
class PauseUI : public Behaviour<PauseUI> {
  public:
    GameObject* pauseBox = nullptr;  // behind both pages
    GameObject* pauseTitle = nullptr;
    GameObject* resumeButtonObject = nullptr;
    GameObject* backToMenuButtonObject = nullptr;
    GameObject* backToMenuTitle = nullptr;
    GameObject* menuYesButtonObject = nullptr;
    GameObject* menuNoButtonObject = nullptr;

    void Show();        // the pause page
    void Hide();        // nothing at all
    void BackToMenu();  // the confirmation page
    bool Confirming() const;

  protected:
    void OnCreate() override;
};
