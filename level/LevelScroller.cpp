#include "level/LevelScroller.h"

#include "core/GameStateManager.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/tasks/Tasks.h"

void LevelScroller::OnEnable() {
    if (scrollTag.empty()) scrollTag = std::to_string(gameObject().InstanceId()) + "Scroll";
    Subscribe(GameStateManager::OnGameStart, &LevelScroller::PauseScroll);
    Subscribe(GameStateManager::OnGameEnd, &LevelScroller::PauseScroll);
    Subscribe(GameStateManager::OnGameRevive, &LevelScroller::ResumeScroll);
    ResumeScroll();
}

void LevelScroller::OnDisable() { Hide(); }
void LevelScroller::OnDestroy() { Hide(); }

void LevelScroller::Hide() {
    scene().tasks().Kill(scrollTag);
    Unsubscribe(GameStateManager::OnGameStart, &LevelScroller::PauseScroll);
    Unsubscribe(GameStateManager::OnGameEnd, &LevelScroller::PauseScroll);
    Unsubscribe(GameStateManager::OnGameRevive, &LevelScroller::ResumeScroll);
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
