#include "steering/PathNav.h"

#include <algorithm>
#include <cmath>

#include "core/GameStateManager.h"
#include "platform/pool/Pool.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/ReferenceMap.h"
#include "platform/scene/Scene.h"
#include "platform/tasks/Tasks.h"
#include "steering/InputManager.h"
#include "steering/PathInfo.h"

void PathNav::OnEnable() {
    if (!disableRecycle) {
        Subscribe(GameStateManager::OnGameStart, &PathNav::Recycle);
        Subscribe(GameStateManager::OnGameExit, &PathNav::Recycle);
    }
    Initialize();
}

void PathNav::OnDisable() { Hide(); }
void PathNav::OnDestroy() { Hide(); }

// A moving asteroid's path lives inside the asteroid's own template.
void PathNav::RemapReferences(const ReferenceMap& map) { map.Fix(path); }

float PathNav::PickMoveSpd() {
    return randomMoveSpd ? scene().random.Range(randomMoveSpdRange.x, randomMoveSpdRange.y)
                         : moveSpd;
}

void PathNav::Initialize() {
    curPause = false;
    curLerp = randomStartPoint ? scene().random.Range(0.0f, 1.0f) : startPoint;
    curMoveSpd = PickMoveSpd();
    curReverse = startReverse;
    if (randomReverse && scene().random.Range(0, 100) >= 50) curReverse = !startReverse;

    // Reverse is subscribed before UnHold, so the tap that ends a hold also flips the player.
    if (inputAction == InputAction::Pause) Subscribe(InputManager::OnInput, &PathNav::PauseToggle);
    if (inputAction == InputAction::Reverse) Subscribe(InputManager::OnInput, &PathNav::Reverse);
    curHold = false;
    if (affectedByHold) {
        Subscribe(InputManager::OnHold, &PathNav::Hold);
        Subscribe(InputManager::OnInput, &PathNav::UnHold);
    }
    Subscribe(GameStateManager::OnGameEnd, &PathNav::PauseTrue);
    Subscribe(GameStateManager::OnGameRevive, &PathNav::PauseFalse);
    if (autoActivate) RunNavigator();
}

// Moving a whole unit back while past the end, in one step: taking the units one by one never
// ends once the parameter is so large that subtracting 1 no longer changes it.
float PathNav::WrapLoop(float lerp, bool reverse) {
    if (reverse) {
        if (lerp > 0) return lerp;
        const float wrapped = lerp - std::floor(lerp);
        return wrapped <= 0 ? 1.0f : std::min(wrapped, 1.0f);
    }
    if (lerp < 1) return lerp;
    return std::max(lerp - std::floor(lerp), 0.0f);
}

void PathNav::RunNavigator() { navigateTag.Restart(Navigate()); }

Task PathNav::Navigate() {
    // The spawner sets path and speed right after the spawn; nothing reads them before this.
    co_await WaitSeconds{startDelay};
    curMoveSpd = PickMoveSpd();
    while (true) {
        if (curPause) {
            co_await NextFrame{};
            continue;
        }
        if (!curHold)
            curLerp += scene().tasks().FrameTime() * curMoveSpd * (curReverse ? -1.0f : 1.0f);
        // A speed that overflows the step leaves nothing to steer by: stand at the start.
        if (!std::isfinite(curLerp)) curLerp = 0;
        if (path && path->loop) {
            curLerp = WrapLoop(curLerp, curReverse);
        } else {
            curLerp = std::clamp(curLerp, 0.0f, 1.0f);
            const bool atEnd = curReverse ? curLerp <= 0 : curLerp >= 1;
            if (atEnd && pathEndAction == PathEndAction::Reverse) curReverse = !curReverse;
            if (atEnd && pathEndAction == PathEndAction::Stop) {
                WritePosition();
                co_return;
            }
        }
        WritePosition();
        co_await NextFrame{};
    }
}

void PathNav::WritePosition() {
    if (!path) return;
    // The world point becomes the local position: right for objects whose parent sits at
    // the origin, as the play area does.
    gameObject().localPosition =
        localSpacePath ? path->GetLocalPosition(curLerp) : path->GetPosition(curLerp);
}

void PathNav::Reverse() { curReverse = !curReverse; }
void PathNav::PauseToggle() { curPause = !curPause; }
void PathNav::PauseTrue() { curPause = true; }
void PathNav::PauseFalse() { curPause = false; }
void PathNav::Hold() { curHold = true; }
void PathNav::UnHold() { curHold = false; }

void PathNav::Recycle() {
    Unsubscribe(GameStateManager::OnGameStart, &PathNav::Recycle);
    Unsubscribe(GameStateManager::OnGameExit, &PathNav::Recycle);
    scene().pool().Recycle(gameObject());
}

void PathNav::Hide() {
    Unsubscribe(InputManager::OnInput, &PathNav::Reverse);
    Unsubscribe(InputManager::OnInput, &PathNav::PauseToggle);
    Unsubscribe(InputManager::OnInput, &PathNav::UnHold);
    Unsubscribe(InputManager::OnHold, &PathNav::Hold);
    Unsubscribe(GameStateManager::OnGameStart, &PathNav::Recycle);
    Unsubscribe(GameStateManager::OnGameExit, &PathNav::Recycle);
    Unsubscribe(GameStateManager::OnGameEnd, &PathNav::PauseTrue);
    Unsubscribe(GameStateManager::OnGameRevive, &PathNav::PauseFalse);
}
