/*
 * Redraws the star slots from the store at each game start and star pickup, leaving them alone for
 * other pickups.
 */
#include "progress/InGameStarUI.h"

#include "core/GameStateManager.h"
#include "core/StarSlots.h"
#include "level/LevelSpawner.h"
#include "platform/scene/Scene.h"
#include "platform/ui/Image.h"
#include "player/Collectible.h"

void InGameStarUI::OnCreate() {
    if (!starState.empty())
        for (Image* star : stars)
            if (star) star->sprite = starState[0];
    Subscribe(GameStateManager::OnGameStart, &InGameStarUI::UpdateStars);
    Subscribe(Collectible::OnCollect, &InGameStarUI::UpdateStars);
}

void InGameStarUI::UpdateStars() {
    const LevelSpawner* spawner = LevelSpawner::i;
    // Without a current level or both sprites, the slots keep their present look.
    if (!spawner || !spawner->curLevelInfo || starState.size() < 2) return;
    StarSlots::Show(stars, *spawner->curLevelInfo, scene().store(), starState[0], starState[1]);
}

void InGameStarUI::UpdateStars(CollectType type, int) {
    // Collectible stores the star before raising OnCollect, so this redraw already includes it.
    if (type == CollectType::Star) UpdateStars();
}
