#pragma once

#include <string>
#include <vector>

#include "platform/scene/Component.h"
#include "platform/tasks/TaskSlot.h"

class Button;
class GameObject;
class Image;
class Label;
class Sprite;

// The end screen of a run: its score, a badge for a new high score, the level's stars and
// the question whether to go on. While the run has a revive left it offers a revive by video
// and one paid with shards; after that only a new run or the way back to the menu.
class EndUI : public Behaviour<EndUI> {
  public:
    int revivesPerRun = 1;
    Label* continueText = nullptr;
    std::string continueRevive = "Continue?";
    std::string continueRestart = "Try again?";
    Button* reviveAdBtn = nullptr;
    Button* reviveShardBtn = nullptr;
    Button* restartBtn = nullptr;
    Button* toMenuBtn = nullptr;
    Label* endScore = nullptr;
    GameObject* newHighScoreLabel = nullptr;
    int reviveShardCost = 0;
    std::vector<Image*> stars;             // the five slots, left to right
    std::vector<const Sprite*> starState;  // [0] not collected, [1] collected

    static constexpr float reviveShardDimAlpha = 0.25f;

    int CurRevivesPerRun() const { return curRevivesPerRun; }

  protected:
    void OnCreate() override;

  private:
    void Initialize();
    void Reset();
    void UpdateUI();
    void DelayUpdateScore();
    void DepleteRevives();
    void NewHighScore();
    void ShowStoredScore();
    Task DelayUpdateScoreTask();

    int curRevivesPerRun = 1;
    TaskSlot delayUpdateScoreTag{this, TaskSlot::WhileAlive};
};
