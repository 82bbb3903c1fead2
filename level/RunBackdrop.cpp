/*
 * Swaps the sprite's picture when a level is selected and enables its renderer only for the InGame
 * menu.
 */
#include "level/RunBackdrop.h"

#include "core/GameStateManager.h"
#include "level/LevelInfo.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/scene/GameObject.h"
#include "ui/LevelSelectUI.h"

void RunBackdrop::OnCreate() {
    Subscribe(LevelSelectUI::OnSelectLevel, &RunBackdrop::ShowLevel);
    Subscribe(GameStateManager::OnSwitchMenu, &RunBackdrop::SwitchMenu);
}

void RunBackdrop::ShowLevel(LevelInfo* level) {
    auto* sprite = gameObject().GetComponent<SpriteRenderer>();
    // A level without a background leaves the earlier picture in place.
    if (sprite && level && level->bg) sprite->sprite = level->bg;
}

void RunBackdrop::SwitchMenu(Menu menu) {
    if (auto* sprite = gameObject().GetComponent<SpriteRenderer>())
        sprite->SetEnabled(menu == Menu::InGame);
}
