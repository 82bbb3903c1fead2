#pragma once

#include "platform/scene/Component.h"
#include "platform/tasks/TaskSlot.h"

class GameObject;
class PathInfo;

// Shows a path as a row of dots: on enable it places pointCount dots between two end dots,
// evenly along the path parameter. Each dot carries a PathDrawPoint, so the dots go back to
// the pool with the path.
class PathDrawer : public Behaviour<PathDrawer> {
  public:
    GameObject* pointTemplate = nullptr;
    PathInfo* path = nullptr;  // found on the same object when not set
    bool localSpacePath = false;
    int pointCount = 8;  // dots between the two end dots

    void RemapReferences(const ReferenceMap& map) override;

  protected:
    void OnEnable() override;

  private:
    Task DrawPath();
    void SpawnDot(float lerp);

    TaskSlot drawPathTag{this, TaskSlot::WhileEnabled};
};
