#pragma once

class GameObject;
class ScreenKit;
struct ScreenRefs;
struct LinkConfig;

// The main menu's popups (daily reward, rate prompt, options) with the menu's gift and
// settings buttons that open them, and the start hint over the play field. Built after the
// main menu and the in-game screen, onto which it puts its buttons and its hint.
class PopupScreens {
  public:
    static void Build(ScreenKit& kit, GameObject& ui, ScreenRefs& refs, const LinkConfig& links);
};
