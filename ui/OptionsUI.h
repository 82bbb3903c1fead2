#pragma once

#include <string>

#include "platform/events/Event.h"
#include "platform/scene/Component.h"

class GameObject;
class Label;
class Screen;

// The options screen: music on or off, sound effects on or off, and deleting all saved data
// behind a confirmation; its second page holds the comfort settings (reduced motion). Every
// refresh announces the settings, on which the sound and the motion follow them.
class OptionsUI : public Behaviour<OptionsUI> {
  public:
    static inline Event<OptionsUI> OnDeleteData{"OptionsUI.OnDeleteData"};
    static inline Event<OptionsUI> OnOptionsUpdate{"OptionsUI.OnOptionsUpdate"};

    Label* musicToggleBtn = nullptr;  // the toggle buttons' captions
    Label* sfxToggleBtn = nullptr;
    Label* reducedMotionToggleBtn = nullptr;
    Screen* morePage = nullptr;  // the second page, a screen of its own over this one
    GameObject* deleteDataBtn = nullptr;
    GameObject* deleteDataConfirmBtn = nullptr;
    GameObject* deleteDataCancelBtn = nullptr;

    void Open();
    void Close();
    // From the first page to the second and back.
    void OpenMore();
    void CloseMore();
    // Flips "Music", "SFX" or "ReducedMotion"; any other key only refreshes.
    void Toggle(const std::string& key);
    void DeleteData();
    void DeleteDataConfirm(bool confirm);
    void UpdateUI();

  protected:
    void OnCreate() override;

  private:
    Screen* canvas = nullptr;
};
