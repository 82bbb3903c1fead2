#include "ui/MiniStartTutorial.h"

#include "core/GameStateManager.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/tasks/Tasks.h"
#include "platform/ui/Label.h"

void MiniStartTutorial::OnCreate() {
    fadeTag = std::to_string(gameObject().InstanceId()) + "Fade";
    tut = gameObject().GetComponent<Label>();
    if (tut) tut->colour = Colour::White(0);
    Subscribe(GameStateManager::OnGameStart, &MiniStartTutorial::Show);
    Subscribe(GameStateManager::OnGameEnd, &MiniStartTutorial::Hide);
    Subscribe(GameStateManager::OnGameExit, &MiniStartTutorial::Hide);
}

void MiniStartTutorial::SetAlpha(float alpha) {
    if (tut) tut->colour.a = alpha;
}

void MiniStartTutorial::Show() {
    scene().tasks().Kill(fadeTag);
    scene().tasks().Start(_Show(), fadeTag);
}

void MiniStartTutorial::Hide() {
    scene().tasks().Kill(fadeTag);
    scene().tasks().Start(_Hide(true), fadeTag);
}

// The alpha is not clamped: each fade stops at the first step that reaches its end.
Task MiniStartTutorial::_Show() {
    while (tut && tut->colour.a < 1) {
        SetAlpha(tut->colour.a + scene().tasks().FrameTime() * fadeSpd);
        co_await NextFrame{};
    }
    co_await WaitSeconds{holdTime};
    scene().tasks().Start(_Hide(false), fadeTag);
}

Task MiniStartTutorial::_Hide(bool instant) {
    if (instant) SetAlpha(0);
    while (tut && tut->colour.a > 0) {
        SetAlpha(tut->colour.a - scene().tasks().FrameTime() * fadeSpd);
        co_await NextFrame{};
    }
}
