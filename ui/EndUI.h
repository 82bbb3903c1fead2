#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/math/Vec.h"
#include "platform/scene/Component.h"
#include "platform/tasks/TaskSlot.h"

class Button;
class GameObject;
class Image;
class Label;
class Sprite;
enum class CollectType : int32_t;

// The end screen of a run: its score, a badge for a new high score, the level's stars and
// the question whether to go on. While the run has a revive left it offers a revive by video
// and one paid with shards; after that only a new run or the way back to the menu.
// Its title says what happened in words that fit the offer below it (a cleared level is
// celebrated), and a row shows the stars and shards this run picked up.
class EndUI : public Behaviour<EndUI> {
  public:
    int revivesPerRun = 1;
    Label* continueText = nullptr;
    std::string continueRevive = "end.continue";  // texts by string table key (Strings)
    std::string continueRestart = "end.try_again";
    Button* reviveAdBtn = nullptr;
    Button* reviveShardBtn = nullptr;
    Button* restartBtn = nullptr;
    Button* toMenuBtn = nullptr;
    Label* endScore = nullptr;
    GameObject* newHighScoreLabel = nullptr;
    int reviveShardCost = 0;
    std::vector<Image*> stars;             // the five slots, left to right
    std::vector<const Sprite*> starState;  // [0] not collected, [1] collected

    Label* title = nullptr;
    std::string titleCleared = "end.cleared";
    std::string titleRevive = "end.out_of_lives";  // over the revive offer
    std::string titleOver = "end.game_over";       // nothing left but a new run
    Colour titleColour = Colour::White();
    Colour titleClearedColour = Colour::White();
    Label* runStarsText = nullptr;
    Label* runShardsText = nullptr;
    // Once the revives are spent their row is gone: these move up by `reviveRowHeight` so no
    // hole is left where it was.
    std::vector<GameObject*> belowRevives;
    float reviveRowHeight = 0;

    static constexpr float reviveShardDimAlpha = 0.25f;
    static constexpr float clearedPopScale = 1.35f;

    int CurRevivesPerRun() const { return curRevivesPerRun; }
    bool LevelCleared() const { return levelCleared; }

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
    void ShowTitle();
    void ShowRunEarnings();
    void PlaceBelowRevives(bool revivesShown);
    void CountPickup(CollectType type, int points);
    void ClearLevel();
    Task DelayUpdateScoreTask();

    int curRevivesPerRun = 1;
    TaskSlot delayUpdateScoreTag{this, TaskSlot::WhileAlive};
    TaskSlot celebrateTag{this, TaskSlot::WhileAlive};
    bool levelCleared = false;
    int runStars = 0;
    int runShards = 0;
    std::vector<Vec2> belowRevivesAt;  // their places with the revive row shown
};
