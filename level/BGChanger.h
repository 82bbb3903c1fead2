#pragma once

#include "platform/scene/Component.h"

class Image;
class Sprite;

// Sits on the menu's background picture and shows the background of the level being browsed
// in the level select screen. Lives as long as the scene.
class BGChanger : public Behaviour<BGChanger> {
  protected:
    void OnCreate() override;

  private:
    void BGChange(const Sprite* newBG);
    Image* bgImg = nullptr;
};
