#pragma once

#include <cstdint>
#include <vector>

#include "platform/scene/Component.h"

class Image;
class Sprite;
enum class CollectType : int32_t;

// The star slots of the level being played, filled for every star of it collected so far, in
// this run or an earlier one.
class InGameStarUI : public Behaviour<InGameStarUI> {
  public:
    std::vector<Image*> stars;             // the five slots, left to right
    std::vector<const Sprite*> starState;  // [0] not collected, [1] collected

  protected:
    void OnCreate() override;

  private:
    void UpdateStars();
    void UpdateStars(CollectType type, int points);
};
