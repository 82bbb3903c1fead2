#pragma once

#include "platform/scene/Component.h"

class LevelInfo;
enum class Menu : int32_t;

// The space picture behind a run: shows the background of the level picked for the next run.
// It sits in the world, a little larger than the view, so a screen shake never shows its edge.
// Off outside play, where the menus' own backdrop covers the world anyway.
class RunBackdrop : public Behaviour<RunBackdrop> {
  protected:
    void OnCreate() override;

  private:
    void ShowLevel(LevelInfo* level);
    void SwitchMenu(Menu menu);
};
