#pragma once

#include <vector>

#include "platform/math/Vec.h"
#include "platform/scene/Component.h"

// A polyline whose points are the path object's direct children, in child order. A path
// parameter 0 .. 1 maps to a position spread by distance, so equal steps of the parameter
// cover equal lengths of the path. Paths come from the pool and go back to it when a run
// starts or is left.
class PathInfo : public Behaviour<PathInfo> {
  public:
    bool loop = false;  // navigators wrap around at the ends instead of stopping
    // For a path inside a bigger pooled object (a moving asteroid's): it leaves and comes
    // back with that object. Recycling it on its own would destroy it, since the pool spawned
    // only the object's root, and the object would come back without it.
    bool disableRecycle = false;
    // Filled from the children on the first enable only: a reused copy keeps its list.
    std::vector<GameObject*> points;
    std::vector<float> pointLerpValue;  // per point: 0 first, 1 last, normalised distance between

    // Both give the zero vector while the path is not prepared or above the last parameter.
    Vec3 GetLocalPosition(float lerp) const;  // relative to the path object
    Vec3 GetPosition(float lerp) const;       // in the world
    bool Prepared() const { return prepared; }

    void RemapReferences(const ReferenceMap& map) override;

  protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

  private:
    void Initialize();
    void Recycle();
    void Hide();
    template <class PointPosition>
    Vec3 Evaluate(float lerp, PointPosition position) const;

    bool prepared = false;
};
