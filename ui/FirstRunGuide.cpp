#include "ui/FirstRunGuide.h"

#include <algorithm>
#include <cmath>

#include "core/GameStateManager.h"
#include "core/SaveKeys.h"
#include "level/ContentKind.h"
#include "level/LevelScroller.h"
#include "level/LevelSpawner.h"
#include "platform/pool/Pool.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/store/Store.h"
#include "platform/tasks/Tasks.h"
#include "platform/text/NoCase.h"
#include "platform/text/Strings.h"
#include "platform/ui/Label.h"
#include "steering/InputManager.h"
#include "steering/PathInfo.h"
#include "steering/PathNav.h"
#include "ui/OptionsUI.h"

void FirstRunGuide::OnCreate() {
    if (prompt) prompt->colour.a = 0;
    CheckNewPlayer();
    Subscribe(GameStateManager::OnGameStart, &FirstRunGuide::Begin);
    Subscribe(GameStateManager::OnGameEnd, &FirstRunGuide::Stop);
    Subscribe(GameStateManager::OnGameExit, &FirstRunGuide::Stop);
    Subscribe(InputManager::OnHold, &FirstRunGuide::Pressed);
    Subscribe(InputManager::OnInput, &FirstRunGuide::Released);
    Subscribe(OptionsUI::OnDeleteData, &FirstRunGuide::CheckNewPlayer);
}

void FirstRunGuide::CheckNewPlayer() {
    // Saves from before the guide existed have no mark of it, but every one that has played
    // has counted its runs.
    const Store& store = scene().store();
    newPlayer = !store.HasKey(SaveKeys::FirstRunGuideSeen) &&
                store.GetInt(SaveKeys::Statistic("Total", "TimesPlayed"), 0) == 0;
}

void FirstRunGuide::Begin() {
    if (!newPlayer) return;
    // Marked at once: a first run that is cut short has still shown the player the game.
    newPlayer = false;
    scene().store().SetInt(SaveKeys::FirstRunGuideSeen, 0);
    step = Step::Tap;
    holding = false;
    heldFor = 0;
    guideTag.Restart(Guide());
}

void FirstRunGuide::Stop() {
    if (step == Step::Off) return;
    step = Step::Off;
    guideTag.Stop();
    if (prompt) prompt->colour.a = 0;
}

void FirstRunGuide::Pressed() {
    holding = true;
    heldFor = 0;
}

void FirstRunGuide::Released() {
    holding = false;
    heldFor = 0;
    if (step == Step::Tap) step = Step::Hold;
}

void FirstRunGuide::Say(std::string_view key) {
    if (!prompt) return;
    prompt->text = Strings::Get(key);
    prompt->colour.a = 0;
}

void FirstRunGuide::FadeTowards(float alpha) {
    if (!prompt) return;
    const float change = scene().tasks().FrameTime() * fadeSpd;
    float& a = prompt->colour.a;
    a = a < alpha ? std::min(alpha, a + change) : std::max(alpha, a - change);
}

Task FirstRunGuide::Guide() {
    // The level is placed by another listener of the same run start; the rock goes into it.
    co_await NextFrame{};
    SpawnRock();
    Say(tapKey);
    while (step == Step::Tap) {
        FadeTowards(1);
        co_await NextFrame{};
    }
    Say(holdKey);
    // Counted while the finger stays down, so the guide answers during the hold itself.
    while (heldFor < holdNeeded) {
        if (holding) heldFor += scene().tasks().FrameTime();
        FadeTowards(1);
        co_await NextFrame{};
    }
    step = Step::Done;
    Say(doneKey);
    for (float shown = 0; shown < doneTime; shown += scene().tasks().FrameTime()) {
        FadeTowards(1);
        co_await NextFrame{};
    }
    while (prompt && prompt->colour.a > 0) {
        FadeTowards(0);
        co_await NextFrame{};
    }
    step = Step::Off;
}

Vec3 FirstRunGuide::IdleCatAt(const PathNav& nav, float seconds) {
    // The navigator waits a moment before it sets off; the cat's path halts at its ends
    // unless it loops.
    const float travelled = nav.moveSpd * std::max(0.0f, seconds - PathNav::startDelay);
    float lerp = nav.CurLerp() + (nav.CurReverse() ? -travelled : travelled);
    if (nav.path->loop) {
        lerp -= std::floor(lerp);
    } else {
        lerp = std::clamp(lerp, 0.0f, 1.0f);
    }
    return nav.path->GetPosition(lerp);
}

void FirstRunGuide::SpawnRock() {
    LevelSpawner* spawner = LevelSpawner::i;
    if (!spawner || !spawner->curLevelCopy || !spawner->curPlayerNav ||
        !spawner->curPlayerNav->path || !spawner->spawnStart)
        return;
    GameObject* rock = nullptr;
    for (GameObject* content : spawner->levelContents)
        if (content && NoCase::Equal(content->name, ContentKinds::Name(ContentKind::AsteroidB)))
            rock = content;
    const LevelScroller* scroller = spawner->curLevelCopy->GetComponent<LevelScroller>();
    if (!rock || !scroller) return;
    // Straight at where an idle cat will be when the rock gets there, so doing nothing is
    // shown to be no way through; never above the spawn line, where the level's own content
    // comes in (a fast level brings it from there, a little sooner).
    Vec3 at = IdleCatAt(*spawner->curPlayerNav, rockLead);
    at.y = std::min(at.y + rockLead * scroller->scrollSpd, spawner->spawnStart->WorldPosition().y);
    scene().pool().Spawn(*rock, spawner->curLevelCopy, at - spawner->curLevelCopy->WorldPosition(),
                         rock->localRotation);
}
