#include "level/LevelScroller.h"

#include "core/GameStateManager.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/tasks/Tasks.h"

void LevelScroller::OnEnable() {
    if (scrollTag.empty()) scrollTag = std::to_string(gameObject().InstanceId()) + "Scroll";
    GameStateManager::OnGameStart.Subscribe(this, &LevelScroller::PauseScroll);
    GameStateManager::OnGameEnd.Subscribe(this, &LevelScroller::PauseScroll);
    GameStateManager::OnGameRevive.Subscribe(this, &LevelScroller::ResumeScroll);
    ResumeScroll();
}

void LevelScroller::OnDisable() { Hide(); }
void LevelScroller::OnDestroy() { Hide(); }

void LevelScroller::Hide() {
    scene().tasks().Kill(scrollTag);
    GameStateManager::OnGameStart.Unsubscribe(this, &LevelScroller::PauseScroll);
    GameStateManager::OnGameEnd.Unsubscribe(this, &LevelScroller::PauseScroll);
    GameStateManager::OnGameRevive.Unsubscribe(this, &LevelScroller::ResumeScroll);
}

void LevelScroller::PauseScroll() { scene().tasks().Kill(scrollTag); }

void LevelScroller::ResumeScroll() {
    scene().tasks().Kill(scrollTag);
    scene().tasks().Start(Scroll(), scrollTag);
}

Task LevelScroller::Scroll() {
    while (true) {
        // Along the object's own down axis; the frame time is 0 while the game is paused.
        gameObject().Translate({0, -scrollSpd * scene().tasks().FrameTime(), 0});
        co_await NextFrame{};
    }
}
