#include "progress/ProgressBar.h"

#include "core/GameStateManager.h"
#include "level/LevelEndTrigger.h"
#include "platform/scene/Scene.h"
#include "platform/ui/Slider.h"

namespace {
constexpr float trackInterval = 0.3f;  // seconds between two moves of the bar

float Distance(const GameObject& a, const GameObject& b) {
    return Vec3::Distance(a.WorldPosition(), b.WorldPosition());
}

ObjectHandle FindActive(Scene& scene, const char* name) {
    GameObject* found = scene.FindActive(name);
    return found ? found->Handle() : ObjectHandle{};
}
}  // namespace

void ProgressBar::OnCreate() {
    Reset();
    Subscribe(GameStateManager::OnGameStart, &ProgressBar::StartProgress);
    Subscribe(GameStateManager::OnGameEnd, &ProgressBar::ShowFinalProgress);
    Subscribe(GameStateManager::OnGameRevive, &ProgressBar::ResumeProgress);
    Subscribe(GameStateManager::OnGameExit, &ProgressBar::Reset);
    Subscribe(LevelEndTrigger::OnLevelEndTriggerHit, &ProgressBar::RemoveProgress);
}

void ProgressBar::SetShown(Slider* bar, bool shown) {
    if (bar) bar->gameObject().SetActive(shown);
}

GameObject* ProgressBar::Live(ObjectHandle object) const {
    GameObject* live = scene().Get(object);
    return live && live->ActiveInHierarchy() ? live : nullptr;
}

void ProgressBar::Reset() {
    trackProgressTag.Stop();
    if (inGameProgressBar) inGameProgressBar->SetValue(0);
    SetShown(inGameProgressBar, true);
    if (endProgressBar) endProgressBar->SetValue(0);
    SetShown(endProgressBar, false);
    playerPos = endLevelPos = ObjectHandle{};
    totalDistance = 0;
    firstLoopDone = false;
}

void ProgressBar::StartProgress() {
    Reset();
    trackProgressTag.Restart(TrackProgress());
}

Task ProgressBar::TrackProgress() {
    for (;;) {
        GameObject* path = Live(playerPos);
        GameObject* end = Live(endLevelPos);
        if (path && end) {
            const float d = Distance(*path, *end);
            const float progress = totalDistance > 0 ? 1 - d / totalDistance : 0;
            if (inGameProgressBar) inGameProgressBar->SetValue(Clamp01(progress));
        } else {
            // A lost object (recycled by a retry) is searched for afresh, and the bar's zero
            // point is measured again once both are found.
            if (!path) playerPos = FindActive(scene(), "Player Path");
            if (!end) endLevelPos = FindActive(scene(), "Level End");
            path = Live(playerPos);
            end = Live(endLevelPos);
            if (path && end) totalDistance = Distance(*path, *end);
        }
        co_await WaitSeconds{trackInterval};
    }
}

void ProgressBar::ShowFinalProgress() {
    trackProgressTag.Stop();
    if (endProgressBar && inGameProgressBar) endProgressBar->SetValue(inGameProgressBar->Value());
    SetShown(inGameProgressBar, false);
    if (!firstLoopDone) SetShown(endProgressBar, true);
}

// A revive continues the same run on the same level: the bar goes on from where the run was,
// measured from the same zero point, so the next end shows how far the run got in all. Past
// the level's end there is no bar to come back.
void ProgressBar::ResumeProgress() {
    if (firstLoopDone) return;
    trackProgressTag.Stop();
    SetShown(inGameProgressBar, true);
    SetShown(endProgressBar, false);
    trackProgressTag.Add(TrackProgress());
}

void ProgressBar::RemoveProgress() {
    trackProgressTag.Stop();
    firstLoopDone = true;
    SetShown(inGameProgressBar, false);
}
