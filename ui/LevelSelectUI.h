#pragma once

#include <vector>

#include "platform/events/Event.h"
#include "platform/scene/Component.h"

class LevelInfo;
class Sprite;

// The level select screen: browsing, unlocking and picking a level.
class LevelSelectUI : public Behaviour<LevelSelectUI> {
  public:
    static inline Event<LevelSelectUI, LevelInfo*> OnSelectLevel{"LevelSelectUI.OnSelectLevel"};
    static inline Event<LevelSelectUI, bool> OnUnlockLevel{"LevelSelectUI.OnUnlockLevel"};
    static inline Event<LevelSelectUI, const Sprite*> OnLevelSelectBGChange{
        "LevelSelectUI.OnLevelSelectBGChange"};

    std::vector<LevelInfo*> levels;  // in the order the screen shows them
    int curLevel = 0;

    // Picks the shown level for the next run (the play button, before it starts the run).
    void SelectLevel();
    void Navigate(int step);
};
