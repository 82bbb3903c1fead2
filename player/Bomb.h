#pragma once

#include "platform/events/Event.h"
#include "platform/render/Sprite.h"
#include "platform/scene/Component.h"
#include "platform/tasks/TaskSlot.h"

class SpriteRenderer;

// A mine: arms when the player comes near and explodes a moment later. Its child named
// "Explosion" carries the explosion area (a collider with BombExplosion) and its sprite.
// Mines come back from the pool, so every enable makes one idle again.
class Bomb : public Behaviour<Bomb> {
  public:
    static inline Event<Bomb> OnTrigger{"Bomb.OnTrigger"};

    float explodeDelay = 1;  // seconds from arming to explosion
    // Shown on the mine while its countdown runs; the authored sprite is the idle look.
    const Sprite* armedSprite = Sprite::Get("sprites/mine_armed.svg");

    void Activate();
    void OnContactBegin(Collider& other) override;

  protected:
    void OnCreate() override;
    void OnEnable() override;

  private:
    void ShowExplosion(bool on);
    void ShowArmed(bool armed);
    Task ActivateTask();

    float explodeLength = 0.2f;  // seconds the explosion area stays on
    Collider* explosionCollider = nullptr;
    bool activated = false;
    TaskSlot activateTag{this, TaskSlot::WhileEnabled};

    SpriteRenderer* mineRend = nullptr;
    SpriteRenderer* explosionRend = nullptr;
    const Sprite* idleSprite = nullptr;
};
