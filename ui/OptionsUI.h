#pragma once

#include <string>
#include <vector>

#include "platform/events/Event.h"
#include "platform/scene/Component.h"

class GameObject;
class Image;
class Label;
class Screen;
class Sprite;

// The options screen: music on or off, sound effects on or off, and deleting all saved data
// behind a confirmation; its second page holds the comfort settings (reduced motion, vibration,
// marked hazards). Every
// refresh announces the settings, on which the sound and the motion follow them.
class OptionsUI : public Behaviour<OptionsUI> {
  public:
    static inline Event<OptionsUI> OnDeleteData{"OptionsUI.OnDeleteData"};
    static inline Event<OptionsUI> OnOptionsUpdate{"OptionsUI.OnOptionsUpdate"};

    Label* musicToggleCaption = nullptr;  // the toggle buttons' captions
    Label* sfxToggleCaption = nullptr;
    // The toggles' plates: a setting that is off must look off at a glance, not only by its word.
    Image* musicToggleImg = nullptr;
    Image* sfxToggleImg = nullptr;
    Label* reducedMotionToggleCaption = nullptr;
    Label* languageCaption = nullptr;  // "Language" over the language in force
    Image* reducedMotionToggleImg = nullptr;
    Label* vibrationToggleCaption = nullptr;
    Image* vibrationToggleImg = nullptr;
    Label* colourBlindToggleCaption = nullptr;
    Image* colourBlindToggleImg = nullptr;
    Screen* morePage = nullptr;  // the second page, a screen of its own over this one
    std::vector<const Sprite*> toggleState;  // [0] off, [1] on
    GameObject* deleteDataButtonObject = nullptr;
    GameObject* deleteDataConfirmButtonObject = nullptr;
    GameObject* deleteDataCancelButtonObject = nullptr;

    void Open();
    void Close();
    // From the first page to the second and back.
    void OpenMore();
    void CloseMore();
    // Flips "Music", "SFX", "ReducedMotion", "Vibration" or "ColourBlind"; any other key only
    // refreshes.
    void Toggle(const std::string& key);
    // To the next (1) or previous (-1) shipped language, saved as the player's choice; every
    // label that shows a table's text shows it in the new language at once.
    void StepLanguage(int step);
    void DeleteData();
    void DeleteDataConfirm(bool confirm);
    void UpdateUI();

  protected:
    void OnCreate() override;

  private:
    Screen* canvas = nullptr;
};
