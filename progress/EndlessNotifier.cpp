#include "progress/EndlessNotifier.h"

#include "core/GameStateManager.h"
#include "level/LevelEndTrigger.h"
#include "level/LevelInfo.h"
#include "level/LevelSpawner.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/tasks/Tasks.h"
#include "platform/ui/Label.h"

void EndlessNotifier::OnCreate() {
    fadeTag = std::to_string(gameObject().InstanceId()) + "Fade";
    tut = gameObject().GetComponent<Label>();
    if (tut) tut->colour = Colour::White(0);
    Subscribe(LevelEndTrigger::OnLevelEndTriggerHit, &EndlessNotifier::Show);
    Subscribe(GameStateManager::OnGameStart, &EndlessNotifier::Close);
    Subscribe(GameStateManager::OnGameExit, &EndlessNotifier::Close);
}

void EndlessNotifier::SetAlpha(float alpha) {
    if (tut) tut->colour.a = alpha;
}

void EndlessNotifier::Show() {
    if (notified) return;
    notified = true;
    scene().tasks().Kill(fadeTag);
    scene().tasks().Start(_Show(), fadeTag);
    OnEndlessStart.Raise();
    const LevelSpawner* spawner = LevelSpawner::i;
    OnLevelToEndless.Raise(spawner && spawner->curLevelInfo ? spawner->curLevelInfo->name : "");
}

void EndlessNotifier::Close() {
    notified = false;
    scene().tasks().Kill(fadeTag);
    if (tut) tut->colour = Colour::White(0);
}

// The alpha is not clamped: each fade stops at the first step that reaches its end.
Task EndlessNotifier::_Show() {
    while (tut && tut->colour.a < 1) {
        SetAlpha(tut->colour.a + scene().tasks().FrameTime() * fadeSpd);
        co_await NextFrame{};
    }
    co_await WaitSeconds{holdTime};
    scene().tasks().Start(_Hide(false), fadeTag);
}

Task EndlessNotifier::_Hide(bool instant) {
    if (instant) SetAlpha(0);
    while (tut && tut->colour.a > 0) {
        SetAlpha(tut->colour.a - scene().tasks().FrameTime() * fadeSpd);
        co_await NextFrame{};
    }
}
