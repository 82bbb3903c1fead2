/*
 * Keeps the run's total, fed by ScoreUpdate's time points and by pickups, both through Add. A
 * run's end stops the clock and stores the total but keeps it, so that a revive counts on from
 * there; start and exit bring it back to zero. The level name must have come from a level
 * selection before the end, as it picks the high-score key.
 */
#include "progress/InGameScore.h"

#include <algorithm>
#include <limits>

#include "core/GameStateManager.h"
#include "core/SaveKeys.h"
#include "level/LevelInfo.h"
#include "platform/scene/Scene.h"
#include "platform/store/Store.h"
#include "platform/ui/Label.h"
#include "player/Collectible.h"
#include "ui/LevelSelectUI.h"

void InGameScore::OnCreate() {
    scoreText = gameObject().GetComponent<Label>();
    if (scoreText) scoreText->text.clear();
    Subscribe(LevelSelectUI::OnSelectLevel, &InGameScore::GetLevelName);
    Subscribe(GameStateManager::OnGameStart, &InGameScore::StartScore);
    Subscribe(GameStateManager::OnGameRevive, &InGameScore::ContinueScore);
    Subscribe(GameStateManager::OnGameEnd, &InGameScore::RecordScore);
    Subscribe(GameStateManager::OnGameExit, &InGameScore::EndScore);
    Subscribe(Collectible::OnCollect, &InGameScore::GetScore);
}

void InGameScore::GetLevelName(LevelInfo* levelInfo) {
    if (levelInfo) levelName = levelInfo->name;
}

void InGameScore::Add(long long points) {
    // The sum is made in long long before the clamp, so a total near the int32_t maximum stops
    // there instead of overflowing.
    totalScore = static_cast<int>(
        std::clamp<long long>(totalScore + points, 0, std::numeric_limits<int32_t>::max()));
}

Task InGameScore::ScoreUpdate() {
    if (scoreText) scoreText->text.clear();
    // The interval is fixed for the life of this task: a revive's new task reads the booster
    // key again, and by then the shop has taken it away.
    float trueScoreIncTime = scoreIncTime;
    // With the booster, 0.3 s becomes 0.195 s, about 5.1 points a second instead of 3.3.
    if (scene().store().HasKey(SaveKeys::PowerUp(SaveKeys::Booster))) trueScoreIncTime *= 0.65f;
    for (;;) {
        Add(1);
        // Pickups do not write the label themselves; their points show at the next tick.
        if (scoreText) scoreText->text = std::to_string(totalScore);
        co_await WaitSeconds{trueScoreIncTime};
    }
}

void InGameScore::StartScore() {
    totalScore = 0;
    scoreUpdateTag.Restart(ScoreUpdate());
}

void InGameScore::ContinueScore() { scoreUpdateTag.Restart(ScoreUpdate()); }

void InGameScore::RecordScore() {
    scoreUpdateTag.Stop();
    Store& store = scene().store();
    store.SetInt(SaveKeys::Score, totalScore);
    const std::string& highScoreKey = SaveKeys::LevelHighScore(levelName);
    // A tie is no record: a best of 120 needs 121. A level without a best reads as 0.
    if (store.GetInt(highScoreKey, 0) >= totalScore) return;
    store.SetInt(highScoreKey, totalScore);
    OnNewHighscore.Raise();
    OnNewHighscoreName.Raise(levelName);
}

void InGameScore::EndScore() {
    scoreUpdateTag.Stop();
    if (totalScore <= 0) return;
    // Raised before the reset, so TotalScore() still gives the run's total to listeners.
    OnGetScore.Raise(totalScore);
    totalScore = 0;
}

void InGameScore::GetScore(CollectType, int points) { Add(points); }
