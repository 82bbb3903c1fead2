#pragma once

#include "platform/scene/Component.h"

class CircleCollider;

// On the player's pickup radius: a wider circle while the magnetic field is held.
// It subscribes on creation but stops listening on disable; that holds because the player
// is made fresh at every spawn and never comes back from the pool.
class PlayerCollectibleCollider : public Behaviour<PlayerCollectibleCollider> {
  public:
    float normalSize = 0.5f;   // radius without the power-up
    float powerUpSize = 1.0f;  // radius while the magnetic field is held

    void UpdateSize();

  protected:
    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

  private:
    void Close();

    CircleCollider* col = nullptr;
};
