#pragma once

#include <vector>

#include "platform/scene/Component.h"

// Clears a level object away, content first, when a run starts or the game returns to the
// menu.
class LevelRecycler : public Behaviour<LevelRecycler> {
  protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

  private:
    void Recycle();
    void Hide();

    // Scratch lists, reused between recycles.
    std::vector<GameObject*> children;
    std::vector<GameObject*> listed;
};
