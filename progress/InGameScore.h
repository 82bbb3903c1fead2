#pragma once

#include <cstdint>
#include <string>

#include "platform/events/Event.h"
#include "platform/scene/Component.h"
#include "platform/tasks/TaskSlot.h"

class Label;
class LevelInfo;
enum class CollectType : int32_t;

// The run's score: a point for every interval survived plus the points of every pickup,
// shown on the in-game score label. A run's end stores it as the last score and, when it
// beats the level's best, as the new high score; leaving for the menu hands it to the
// statistics.
class InGameScore : public Behaviour<InGameScore> {
  public:
    static inline Event<InGameScore, int> OnGetScore{"InGameScore.OnGetScore"};
    static inline Event<InGameScore> OnNewHighscore{"InGameScore.OnNewHighscore"};
    static inline Event<InGameScore, std::string> OnNewHighscoreName{
        "InGameScore.OnNewHighscoreName"};

    float scoreIncTime = 0.3f;  // seconds between two time points

    int TotalScore() const { return totalScore; }

  protected:
    void OnCreate() override;

  private:
    void GetLevelName(LevelInfo* levelInfo);
    void StartScore();
    void ContinueScore();
    void RecordScore();
    void EndScore();
    void GetScore(CollectType type, int points);
    Task ScoreUpdate();
    void Add(long long points);

    Label* scoreText = nullptr;
    int totalScore = 0;
    TaskSlot scoreUpdateTag{this, TaskSlot::WhileAlive};
    std::string levelName;
};
