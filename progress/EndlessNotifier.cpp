/*
 * Fades the endless notice in and out once per run. The first level-end hit sets `notified`, which
 * blocks later hits until a start or exit clears it. Both fades run in fadeTag, ShowTask handing
 * over to HideTask.
 */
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
    // Set before the raises, so a level end hit from within a listener is already ignored.
    notified = true;
    fadeTag.Restart(ShowTask());
    OnEndlessStart.Raise();
    const LevelSpawner* spawner = LevelSpawner::i;
    OnLevelToEndless.Raise(spawner && spawner->curLevelInfo ? spawner->curLevelInfo->name : "");
}

void EndlessNotifier::Close() {
    notified = false;
    // A fade left running would go on changing the alpha that is reset below.
    fadeTag.Stop();
    if (tut) tut->colour = Colour::White(0);
}

// The alpha is not clamped: each fade stops at the first step that reaches its end.
Task EndlessNotifier::ShowTask() {
    // From alpha 0 this takes about 1 / 0.6 = 1.7 seconds, at any frame rate.
    while (tut && tut->colour.a < 1) {
        SetAlpha(tut->colour.a + scene().tasks().FrameTime() * fadeSpd);
        co_await NextFrame{};
    }
    co_await WaitSeconds{holdTime};
    // Added to the same slot, so Close can stop the fade-out too.
    fadeTag.Add(HideTask(false));
}

Task EndlessNotifier::HideTask(bool instant) {
    if (instant) SetAlpha(0);
    while (tut && tut->colour.a > 0) {
        SetAlpha(tut->colour.a - scene().tasks().FrameTime() * fadeSpd);
        co_await NextFrame{};
    }
}
