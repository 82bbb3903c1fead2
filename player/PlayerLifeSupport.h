#pragma once

#include "platform/scene/Component.h"

class SpriteRenderer;

// On the player's life-support bubble: visible while the power-up's extra life is unspent.
// The player is a pooled run object, so it listens only while enabled.
class PlayerLifeSupport : public Behaviour<PlayerLifeSupport> {
  public:
    void UpdateSprite();
    void Hide();

  protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

  private:
    void Close();

    SpriteRenderer* spriteRend = nullptr;
};
