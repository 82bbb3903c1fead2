#include "ui/EndUI.h"

#include "core/GameStateManager.h"
#include "core/SaveKeys.h"
#include "core/StarSlots.h"
#include "level/LevelSpawner.h"
#include "platform/scene/Scene.h"
#include "platform/store/Store.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "progress/InGameScore.h"

namespace {
void SetShown(Button* button, bool usable, bool shown) {
    if (!button) return;
    button->interactable = usable;
    button->gameObject().SetActive(shown);
}
}  // namespace

void EndUI::OnCreate() {
    Subscribe(GameStateManager::OnGameStart, &EndUI::Reset);
    Subscribe(GameStateManager::OnGameExit, &EndUI::Reset);
    Subscribe(GameStateManager::OnGameEnd, &EndUI::DelayUpdateScore);
    Subscribe(GameStateManager::OnGameRevive, &EndUI::DepleteRevives);
    Subscribe(InGameScore::OnNewHighscore, &EndUI::NewHighScore);
    Initialize();
}

void EndUI::Reset() { Initialize(); }

void EndUI::Initialize() {
    curRevivesPerRun = revivesPerRun;
    if (newHighScoreLabel) newHighScoreLabel->SetActive(false);
    if (endScore) endScore->text.clear();
    UpdateUI();
}

void EndUI::ShowStoredScore() {
    if (endScore) endScore->text = std::to_string(scene().store().GetInt(SaveKeys::Score, 0));
}

void EndUI::UpdateUI() {
    SetShown(restartBtn, true, true);
    SetShown(toMenuBtn, true, true);
    ShowStoredScore();
    if (curRevivesPerRun <= 0) {
        if (continueText) continueText->text = continueRestart;
        SetShown(reviveAdBtn, false, false);
        SetShown(reviveShardBtn, false, false);
    } else {
        if (continueText) continueText->text = continueRevive;
        SetShown(reviveAdBtn, true, true);
        if (reviveShardBtn) {
            reviveShardBtn->gameObject().SetActive(true);
            reviveShardBtn->SetUsable(scene().store().GetInt(SaveKeys::Shard, 0) >= reviveShardCost,
                                      reviveShardDimAlpha);
        }
    }
    const LevelSpawner* spawner = LevelSpawner::i;
    if (!spawner || !spawner->curLevelInfo || starState.size() < 2) return;
    StarSlots::Show(stars, *spawner->curLevelInfo, scene().store(), starState[0], starState[1]);
}

void EndUI::DelayUpdateScore() {
    UpdateUI();
    if (endScore) endScore->text.clear();
    delayUpdateScoreTag.Restart(DelayUpdateScoreTask());
}

// The score is stored by another listener of the same run end, in no set order; a moment
// later it is surely there.
Task EndUI::DelayUpdateScoreTask() {
    co_await WaitSeconds{0.2f};
    ShowStoredScore();
}

void EndUI::DepleteRevives() { curRevivesPerRun--; }

void EndUI::NewHighScore() {
    if (newHighScoreLabel) newHighScoreLabel->SetActive(true);
}
