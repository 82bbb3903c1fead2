#include "player/Bomb.h"

#include "platform/physics/Collider.h"
#include "platform/pool/Pool.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "player/PlayerContact.h"

void Bomb::OnCreate() {
    mineRend = gameObject().GetComponent<SpriteRenderer>();
    if (mineRend) idleSprite = mineRend->sprite;
    if (GameObject* explosion = gameObject().FindChild("Explosion")) {
        explosionCollider = explosion->GetComponent<Collider>();
        explosionRend = explosion->GetComponent<SpriteRenderer>();
    }
    ShowExplosion(false);
}

void Bomb::OnEnable() {
    // A mine recycled mid-countdown or mid-explosion must come back idle.
    ShowExplosion(false);
    ShowArmed(false);
    activated = false;
}

// The tag alone decides, so the pickup radius arms a mine that the body never touches.
void Bomb::OnContactBegin(Collider& other) {
    if (PlayerContact::IsPlayer(other) && !activated) Activate();
}

void Bomb::Activate() { activateTag.Restart(ActivateTask()); }

Task Bomb::ActivateTask() {
    activated = true;
    ShowArmed(true);
    co_await WaitSeconds{explodeDelay};
    OnTrigger.Raise();
    ShowExplosion(true);
    co_await WaitSeconds{explodeLength};
    ShowExplosion(false);
    // Recycling disables the mine, which stops this task's slot: nothing may follow.
    scene().pool().Recycle(gameObject());
}

void Bomb::ShowExplosion(bool on) {
    if (explosionCollider) explosionCollider->SetEnabled(on);
    if (explosionRend) explosionRend->SetEnabled(on);
}

void Bomb::ShowArmed(bool armed) {
    if (!mineRend || !armedSprite) return;
    mineRend->sprite = armed ? armedSprite : idleSprite;
}
