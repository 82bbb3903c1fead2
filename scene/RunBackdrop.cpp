/*
 * Swaps the backdrop's sprite each time a level is selected, and keeps the current picture when
 * the level is null or has none.
 */
#include "scene/RunBackdrop.h"

#include "level/LevelInfo.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/scene/GameObject.h"
#include "ui/LevelSelectUI.h"

void RunBackdrop::OnCreate() { LevelSelectUI::OnSelectLevel.Subscribe(this, &RunBackdrop::ShowLevel); }

void RunBackdrop::ShowLevel(LevelInfo* level) {
    auto* sprite = gameObject().GetComponent<SpriteRenderer>();
    if (sprite && level && level->bg) sprite->sprite = level->bg;
}
