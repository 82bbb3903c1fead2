#include "ui/LevelSelectUI.h"

#include <algorithm>

#include "level/LevelInfo.h"

void LevelSelectUI::SelectLevel() {
    if (levels.empty()) return;
    curLevel = std::clamp(curLevel, 0, static_cast<int>(levels.size()) - 1);
    OnSelectLevel.Raise(levels[curLevel]);
}

void LevelSelectUI::Navigate(int step) {
    if (levels.empty()) return;
    curLevel = std::clamp(curLevel + step, 0, static_cast<int>(levels.size()) - 1);
}
