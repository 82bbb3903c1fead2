#pragma once

#include <vector>

class Image;
class LevelInfo;
class Sprite;
class Store;

// How every star display of the game shows a level's stars: a row of five slots of which the
// level's difficulty uses the middle one (Easy), the middle three (Normal) or all five (Hard).
// The used slots carry the star numbers 1, 2, 3 ... from the left and show `collected` when
// the level's star key exists, else `notCollected`; the other slots are switched off.
class StarSlots {
  public:
    static void Show(const std::vector<Image*>& slots, const LevelInfo& level, const Store& store,
                     const Sprite* notCollected, const Sprite* collected);
    // The first and last slot (0 to 4) the difficulty uses.
    static int FirstSlot(const LevelInfo& level);
    static int LastSlot(const LevelInfo& level);
};
