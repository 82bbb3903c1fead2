#pragma once

#include "platform/events/Event.h"
#include "platform/scene/Component.h"

class LevelInfo;
class Sprite;

// The level select screen: browsing, unlocking and picking a level.
class LevelSelectUI : public Behaviour<LevelSelectUI> {
public:
    static inline Event<LevelSelectUI, LevelInfo*> OnSelectLevel{"LevelSelectUI.OnSelectLevel"};
    static inline Event<LevelSelectUI, bool> OnUnlockLevel{"LevelSelectUI.OnUnlockLevel"};
    static inline Event<LevelSelectUI, Sprite*> OnLevelSelectBGChange{"LevelSelectUI.OnLevelSelectBGChange"};
};
