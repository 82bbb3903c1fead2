/*
 * Fades a label in when a run starts, holds it, then fades it out, one alpha step per frame. Show
 * and Hide restart the same task slot, so the newest request replaces a fade still in progress.
 */
#include "ui/MiniStartTutorial.h"

#include "core/GameStateManager.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/tasks/Tasks.h"
#include "platform/ui/Label.h"

void MiniStartTutorial::OnCreate() {
    tut = gameObject().GetComponent<Label>();
    if (tut) tut->colour = Colour::White(0);
    Subscribe(GameStateManager::OnGameStart, &MiniStartTutorial::Show);
    Subscribe(GameStateManager::OnGameEnd, &MiniStartTutorial::Hide);
    Subscribe(GameStateManager::OnGameExit, &MiniStartTutorial::Hide);
}

void MiniStartTutorial::SetAlpha(float alpha) {
    if (tut) tut->colour.a = alpha;
}

void MiniStartTutorial::Show() { fadeTag.Restart(ShowTask()); }

void MiniStartTutorial::Hide() { fadeTag.Restart(HideTask(true)); }

// The alpha is not clamped: each fade stops at the first step that reaches its end.
Task MiniStartTutorial::ShowTask() {
    // Continues from the label's present alpha; from 0, at 0.55 per second, the fade takes about
    // 1.8 seconds.
    while (tut && tut->colour.a < 1) {
        SetAlpha(tut->colour.a + scene().tasks().FrameTime() * fadeSpd);
        co_await NextFrame{};
    }
    co_await WaitSeconds{holdTime};
    // Added rather than restarted, because this task is itself still running in the slot.
    fadeTag.Add(HideTask(false));
}

Task MiniStartTutorial::HideTask(bool instant) {
    if (instant) SetAlpha(0);
    while (tut && tut->colour.a > 0) {
        SetAlpha(tut->colour.a - scene().tasks().FrameTime() * fadeSpd);
        co_await NextFrame{};
    }
}
