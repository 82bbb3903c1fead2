/*
 * Hands each background announced by the level select screen to the Image found on its own object.
 */
#include "level/BGChanger.h"

#include "platform/scene/GameObject.h"
#include "platform/ui/Image.h"
#include "ui/LevelSelectUI.h"

void BGChanger::OnCreate() {
    bgImg = gameObject().GetComponent<Image>();
    Subscribe(LevelSelectUI::OnLevelSelectBGChange, &BGChanger::BGChange);
}

void BGChanger::BGChange(const Sprite* newBG) {
    if (bgImg) bgImg->sprite = newBG;
}
