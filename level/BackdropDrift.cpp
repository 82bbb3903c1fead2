/*
 * Moves and scales the backdrop each frame from one shared phase, which every game start sets back
 * to zero.
 */
#include "level/BackdropDrift.h"

#include <cmath>
#include <numbers>

#include "core/GameStateManager.h"
#include "platform/math/Maths.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"

void BackdropDrift::OnCreate() {
    Subscribe(GameStateManager::OnGameStart, &BackdropDrift::Restart);
}

void BackdropDrift::Restart() {
    phase = 0;
    gameObject().localPosition = {0, 0, 0};
    gameObject().localScale = {1, 1, 1};
}

void BackdropDrift::Update() {
    phase += scene().time.FrameTime();  // a pause holds it still
    const float turn = 2 * std::numbers::pi_v<float> * phase / period;
    GameObject& object = gameObject();
    object.localPosition = object.localPosition->WithY(-amplitude * Maths::Sin(turn));
    // With the defaults, 6.5 seconds in gives y -0.5 and scale 1.01; 13 seconds in gives y 0 and
    // the full 1.02.
    const float s = 1 + breathe * 0.5f * (1 - Maths::Cos(turn));
    object.localScale = {s, s, 1};
}
