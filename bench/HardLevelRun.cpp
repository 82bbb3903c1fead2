/*
 * Drives a run of the last level in the level select with a seeded script of touches. Start goes
 * through the menus into the level, then Act is called before each frame to revive an ended run
 * and to press or release when due. RunEnded just sets a flag, so the revive waits for the next
 * Act.
 */
#include "bench/HardLevelRun.h"

#include "bench/AllocationCounter.h"
#include "core/GameStateManager.h"
#include "core/SaveKeys.h"
#include "platform/store/Store.h"
#include "ui/LevelSelectUI.h"

HardLevelRun::HardLevelRun(uint32_t seed) : scene(seed) {
    scene.store().SetInt(SaveKeys::AcceptedPolicy, 0);
    game = GameScene::Build(scene);
    nextDown = pause(script);
}

HardLevelRun::~HardLevelRun() {
    if (subscribed) GameStateManager::OnGameEnd.Unsubscribe(this, &HardLevelRun::RunEnded);
}

void HardLevelRun::Start(float dt) {
    scene.Start();
    scene.Frame(dt);
    GameStateManager::OnGameEnd.Subscribe(this, &HardLevelRun::RunEnded);
    subscribed = true;
    game.gameStateManager->LevelSelect();  // through the menus, as a player goes
    LevelSelectUI& select = *game.screens.levelSelectUI;
    select.Navigate(static_cast<int>(select.levels.size()) - 1);  // the hardest comes last
    select.SelectLevel();
    game.gameStateManager->InGame();
}

void HardLevelRun::Act(int frame) {
    if (ended) {
        ended = false;
        revives++;
        game.gameStateManager->Revive();
    }
    // Frames must be passed without gaps, as a due frame is matched exactly. A press at 60 with a
    // hold of 10 is released at 70, and a pause of 90 puts the next press at 160.
    if (frame == nextDown) {
        Touch(true);
        nextUp = frame + hold(script);
    }
    if (frame == nextUp) {
        Touch(false);
        nextDown = frame + pause(script);
    }
}

void HardLevelRun::Touch(bool down) {
    const std::optional<Vec2> at =
        game.screens.inputReceiver ? ui.CentreOf(*game.screens.inputReceiver) : std::nullopt;
    // Only on the play field: a box over it (the end of a run) is not the player's to tap.
    if (!at || ui.HitTest(*at) != game.screens.inputReceiver) return;
    const uint64_t before = AllocationCount();
    if (down)
        ui.PointerDown(*at);
    else
        ui.PointerUp(*at);
    touchAllocations += AllocationCount() - before;
    touches++;
}
