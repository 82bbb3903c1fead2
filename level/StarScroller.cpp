/*
 * Sets the particle system's vertical force at start and revive, and clears it at end and exit.
 */
#include "level/StarScroller.h"

#include "core/GameStateManager.h"
#include "platform/scene/GameObject.h"

void StarScroller::OnCreate() {
    // Points into the component's own settings; without a particle system it stays null and both
    // handlers do nothing.
    if (auto* system = gameObject().GetComponent<ParticleSystem>())
        particle = &system->forceOverLifetime;
    Subscribe(GameStateManager::OnGameStart, &StarScroller::StartScroll);
    Subscribe(GameStateManager::OnGameRevive, &StarScroller::StartScroll);
    Subscribe(GameStateManager::OnGameEnd, &StarScroller::EndScroll);
    Subscribe(GameStateManager::OnGameExit, &StarScroller::EndScroll);
}

void StarScroller::StartScroll() {
    if (particle) particle->yMultiplier = -scrollSpd;
}

void StarScroller::EndScroll() {
    if (particle) particle->yMultiplier = 0;
}
