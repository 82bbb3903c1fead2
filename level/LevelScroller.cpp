/*
 * Moves its object down a little each frame through one endless task, which game events stop and
 * restart.
 */
#include "level/LevelScroller.h"

#include "core/GameStateManager.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/tasks/Tasks.h"

void LevelScroller::OnEnable() {
    Subscribe(GameStateManager::OnGameStart, &LevelScroller::PauseScroll);
    Subscribe(GameStateManager::OnGameEnd, &LevelScroller::PauseScroll);
    Subscribe(GameStateManager::OnGameRevive, &LevelScroller::ResumeScroll);
    // Enabling itself starts the scroll: the only event that does so is a revive.
    ResumeScroll();
}

void LevelScroller::OnDisable() { Hide(); }
void LevelScroller::OnDestroy() { Hide(); }

void LevelScroller::Hide() {
    Unsubscribe(GameStateManager::OnGameStart, &LevelScroller::PauseScroll);
    Unsubscribe(GameStateManager::OnGameEnd, &LevelScroller::PauseScroll);
    Unsubscribe(GameStateManager::OnGameRevive, &LevelScroller::ResumeScroll);
}

void LevelScroller::PauseScroll() { scrollTag.Stop(); }

void LevelScroller::ResumeScroll() { scrollTag.Restart(Scroll()); }

Task LevelScroller::Scroll() {
    // The loop has no exit of its own; PauseScroll ends it through scrollTag. At speed 2, a frame
    // of 0.02 s moves the object 0.04 units.
    while (true) {
        // Along the object's own down axis; the frame time is 0 while the game is paused.
        gameObject().Translate({0, -scrollSpd * scene().tasks().FrameTime(), 0});
        // Without this wait the loop would never hand control back.
        co_await NextFrame{};
    }
}
