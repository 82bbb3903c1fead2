#pragma once

#include <vector>

#include "platform/scene/Component.h"

// Clears a level object away, content first, when a run starts or the game returns to the
// menu, and when the player reaches its end. The content goes back to its pool, and so does
// the level object with its spawn points and end, for the next repetition to reuse.
class LevelRecycler : public Behaviour<LevelRecycler> {
  public:
    void Recycle();

  protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

  private:
    void Hide();

    // Scratch lists, reused between recycles.
    std::vector<GameObject*> children;
    std::vector<GameObject*> listed;
};
