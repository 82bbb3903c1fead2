/*
 * Shows the bubble according to the life-support key in the store, read on enable and at each
 * revive, and hides it on a lost life without touching that key.
 */
#include "player/PlayerLifeSupport.h"

#include "core/GameStateManager.h"
#include "core/SaveKeys.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/store/Store.h"
#include "player/PlayerLives.h"

void PlayerLifeSupport::OnEnable() {
    spriteRend = gameObject().GetComponent<SpriteRenderer>();
    // Sets the first state here, since no handler listens for the game's start.
    UpdateSprite();
    Subscribe(PlayerLives::OnLoseLife, &PlayerLifeSupport::Hide);
    Subscribe(GameStateManager::OnGameRevive, &PlayerLifeSupport::UpdateSprite);
}

void PlayerLifeSupport::OnDisable() { Close(); }
void PlayerLifeSupport::OnDestroy() { Close(); }

void PlayerLifeSupport::Close() {
    Unsubscribe(PlayerLives::OnLoseLife, &PlayerLifeSupport::Hide);
    Unsubscribe(GameStateManager::OnGameRevive, &PlayerLifeSupport::UpdateSprite);
}

void PlayerLifeSupport::UpdateSprite() {
    if (!spriteRend) return;
    // The key's presence alone decides, whatever value is stored under it.
    spriteRend->SetEnabled(scene().store().HasKey(SaveKeys::PowerUp(SaveKeys::LifeSupport)));
}

// Any lost life spends the extra one first, so the bubble goes with the first hit.
void PlayerLifeSupport::Hide() {
    if (spriteRend) spriteRend->SetEnabled(false);
}
