#pragma once

#include <string>
#include <vector>

#include "platform/events/Event.h"
#include "platform/math/Vec.h"
#include "platform/scene/Component.h"
#include "platform/tasks/TaskSlot.h"
#include "platform/scene/GameObject.h"

class LevelInfo;
class Sprite;
class Label;
class Button;
class Image;
enum class Menu : int32_t;

// How a level came to be unlocked: bought with shards, or free (the first level, at the first
// launch, which takes nothing from the balance).
enum class LevelUnlock : int32_t { Bought, Free };
// Traced as "true" for a free unlock and "false" for a bought one, the flag that recorded
// traces of older builds show, so that they still compare equal.
std::string TraceText(LevelUnlock unlock);

// The level select screen: one level at a time, browsed with the arrows. An unlocked level
// shows its name, best score, stars and a preview of its path; a locked one shows how many
// stars it still needs or, once the player has collected enough in all levels, its shard
// price with the unlock button. The first level is unlocked for free.
class LevelSelectUI : public Behaviour<LevelSelectUI> {
  public:
    static inline Event<LevelSelectUI, LevelInfo*> OnSelectLevel{"LevelSelectUI.OnSelectLevel"};
    static inline Event<LevelSelectUI, LevelUnlock> OnUnlockLevel{"LevelSelectUI.OnUnlockLevel"};
    static inline Event<LevelSelectUI, const Sprite*> OnLevelSelectBGChange{
        "LevelSelectUI.OnLevelSelectBGChange"};

    std::vector<LevelInfo*> levels;  // in the order the screen shows them
    GameObject* curLevelPathAnchor = nullptr;
    Label* levelNumber = nullptr;
    Label* levelName = nullptr;
    GameObject* highscoreLabel = nullptr;
    Label* highscoreCount = nullptr;
    Label* lockedText = nullptr;
    GameObject* lockIcon = nullptr;  // shown on locked levels, above the message or the price
    // Texts by string table key (Strings); those with "%" take the count and its plural.
    std::string lockText = "levels.locked";  // the stars still missing
    // Beside the unlock button, why it is dimmed: the shards still missing ("%").
    Label* unlockHint = nullptr;
    std::string unlockHintText = "levels.unlock";
    std::string shortOfShardsText = "levels.short_of_shards";
    Label* difficultyText = nullptr;
    std::vector<std::string> difficultyNames = {"levels.easy", "levels.normal", "levels.hard"};
    std::vector<Colour> difficultyColours;  // by difficulty; the label's own colour when missing
    GameObject* levelCard = nullptr;  // pops when the shown level is bought
    Button* back = nullptr;
    Button* next = nullptr;
    Button* playBtn = nullptr;
    Button* powerUpBtn = nullptr;
    Button* unlockBtn = nullptr;
    Label* unlockPrice = nullptr;
    std::vector<Image*> starsObtained;
    std::vector<const Sprite*> starState;  // [0] not collected, [1] collected

    static constexpr float curLevelPathScale = 0.5f;
    static constexpr float unlockPopScale = 1.12f;

    void Navigate(int step);
    void Unlock();
    // Picks the shown level for the next run (the play button, before it starts the run).
    void SelectLevel();

    int CurLevel() const { return curLevel; }
    // The preview spawned by the last refresh while it is out of the pool, else null.
    GameObject* CurLevelPath() const;

  protected:
    void OnCreate() override;
    void OnStart() override;

  private:
    void Open(Menu menu);
    void UnlockFirstLevel();
    void UpdateUI(bool showPath);
    void Refresh();  // a balance change while the screen is up
    void ShowUnlocked(const LevelInfo& level, bool showPath);
    void ShowLocked(const LevelInfo& level);
    void ShowDifficulty(const LevelInfo& level);
    int LastLevel() const { return static_cast<int>(levels.size()) - 1; }

    int curLevel = 0;
    ObjectHandle curLevelPath;
    TaskSlot unlockPopTag{this, TaskSlot::WhileAlive};
};
