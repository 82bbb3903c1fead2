/*
 * Swaps the player's damage sprites and runs the blink that follows a hit. Enabling resets the
 * look and then subscribes: game start and revive lead to ResetState, a lost life to
 * UpdateSprites. Both set curState, the step the next hit counts on from, and both stop the
 * running blink before they touch sprites or colours.
 */
#include "feedback/PlayerSpriteDamageVisual.h"

#include <algorithm>

#include "core/GameStateManager.h"
#include "core/SaveKeys.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/ReferenceMap.h"
#include "platform/scene/Scene.h"
#include "platform/store/Store.h"
#include "player/PlayerLives.h"

namespace {
constexpr float dimAlpha = 0.35f;

// States past the last sprite keep showing the last (most damaged) one.
const Sprite* SpriteFor(const std::vector<const Sprite*>& states, int state) {
    // Without this, last would be -1 and std::clamp would get its bounds the wrong way round,
    // which is undefined. With three sprites, state 5 gives index 2.
    if (states.empty()) return nullptr;
    const int last = static_cast<int>(states.size()) - 1;
    return states[static_cast<size_t>(std::clamp(state, 0, last))];
}
}  // namespace

void PlayerSpriteDamageVisual::RemapReferences(const ReferenceMap& map) {
    map.Fix(headgear);
    map.Fix(body);
    map.Fix(blinkSprites);
}

void PlayerSpriteDamageVisual::OnEnable() {
    ResetState();
    Subscribe(GameStateManager::OnGameStart, &PlayerSpriteDamageVisual::ResetState);
    Subscribe(PlayerLives::OnLoseLife, &PlayerSpriteDamageVisual::UpdateSprites);
    Subscribe(GameStateManager::OnGameRevive, &PlayerSpriteDamageVisual::ResetState);
}

void PlayerSpriteDamageVisual::OnDisable() { Close(); }

void PlayerSpriteDamageVisual::OnDestroy() { Close(); }

void PlayerSpriteDamageVisual::Close() {
    Unsubscribe(GameStateManager::OnGameStart, &PlayerSpriteDamageVisual::ResetState);
    Unsubscribe(PlayerLives::OnLoseLife, &PlayerSpriteDamageVisual::UpdateSprites);
    Unsubscribe(GameStateManager::OnGameRevive, &PlayerSpriteDamageVisual::ResetState);
}

void PlayerSpriteDamageVisual::ResetState() {
    blinkTag.Stop();
    // Life support's extra life is spent first and keeps the undamaged look.
    curState = scene().store().HasKey(SaveKeys::PowerUp(SaveKeys::LifeSupport)) ? -1 : 0;
    // Shows 0 even when curState is -1. With life support the first hit only raises -1 to 0, so
    // the player blinks but looks undamaged; the second hit shows state 1.
    ShowState(0);
    SetBlinkColour(Colour::White());
}

void PlayerSpriteDamageVisual::UpdateSprites() {
    blinkTag.Stop();
    curState++;
    ShowState(curState);
    // The blink just stopped may have left the sprites dimmed, so full colour comes back first.
    SetBlinkColour(Colour::White());
    blinkTag.Add(Blink());
}

Task PlayerSpriteDamageVisual::Blink() {
    for (int i = 0; i < 4; i++) {
        SetBlinkColour(Colour::White(dimAlpha));
        co_await WaitSeconds{0.1f};
        SetBlinkColour(Colour::White());
        co_await WaitSeconds{0.15f};
    }
    SetBlinkColour(Colour::White());
}

void PlayerSpriteDamageVisual::ShowState(int state) {
    if (headgear) headgear->sprite = SpriteFor(headgearState, state);
    if (body) body->sprite = SpriteFor(bodyState, state);
}

void PlayerSpriteDamageVisual::SetBlinkColour(Colour colour) {
    if (headgear) headgear->colour = colour;
    // The body blinks only if its renderer is in this list; ShowState changes its sprite either
    // way.
    for (SpriteRenderer* renderer : blinkSprites)
        if (renderer) renderer->colour = colour;
}
