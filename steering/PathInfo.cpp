/*
 * Turns a list of points into a table of distance shares and interpolates positions from it.
 * Enabling rebuilds the table and disabling marks it unusable, so a pooled copy is measured afresh
 * at each use. Point positions are read at each call, so a point moved in between shifts the
 * result but not the shares.
 */
#include "steering/PathInfo.h"

#include <algorithm>

#include "core/GameStateManager.h"
#include "platform/pool/Pool.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/ReferenceMap.h"
#include "platform/scene/Scene.h"

void PathInfo::OnEnable() {
    if (!disableRecycle) {
        Subscribe(GameStateManager::OnGameStart, &PathInfo::Recycle);
        Subscribe(GameStateManager::OnGameExit, &PathInfo::Recycle);
    }
    Initialize();
}

void PathInfo::OnDisable() { Hide(); }
void PathInfo::OnDestroy() { Hide(); }

void PathInfo::RemapReferences(const ReferenceMap& map) { map.Fix(points); }

void PathInfo::Initialize() {
    prepared = false;
    if (points.empty()) points = gameObject().Children();

    // Running distance per point, from the local positions so that moving or scaling the
    // path object as a whole does not change the table.
    pointLerpValue.assign(points.size(), 0.0f);
    float total = 0;
    // Points at 0, 3 and 4 on a line give the sums 0, 3, 4 and then the shares 0, 0.75, 1.
    for (size_t k = 1; k < points.size(); k++) {
        total += Vec3::Distance(points[k - 1]->localPosition, points[k]->localPosition);
        pointLerpValue[k] = total;
    }
    for (size_t k = 1; k < points.size(); k++)
        pointLerpValue[k] = total > 0 ? std::clamp(pointLerpValue[k] / total, 0.0f, 1.0f) : 0.0f;
    // When all points coincide every share is 0; the forced 1 still lets a parameter up to 1 find
    // an entry.
    if (points.size() > 1) pointLerpValue.back() = 1;
    prepared = true;
}

template <class PointPosition>
Vec3 PathInfo::Evaluate(float lerp, PointPosition position) const {
    if (!prepared) return {};
    // The first share not below lerp ends the segment: with shares 0, 0.75, 1, a lerp of 0.9 falls
    // between the last two at t = 0.6. A lerp of 0 or less gives the first point.
    for (size_t k = 0; k < pointLerpValue.size(); k++) {
        if (pointLerpValue[k] < lerp) continue;
        if (k == 0) return position(*points[0]);
        const float a = pointLerpValue[k - 1];
        const float b = pointLerpValue[k];
        const float t = a == b ? 0.0f : std::clamp((lerp - a) / (b - a), 0.0f, 1.0f);
        const Vec3 from = position(*points[k - 1]);
        return from + t * (position(*points[k]) - from);
    }
    return {};
}

Vec3 PathInfo::GetLocalPosition(float lerp) const {
    return Evaluate(lerp, [](const GameObject& p) -> Vec3 { return p.localPosition; });
}

Vec3 PathInfo::GetPosition(float lerp) const {
    return Evaluate(lerp, [](const GameObject& p) { return p.WorldPosition(); });
}

void PathInfo::Recycle() {
    Unsubscribe(GameStateManager::OnGameExit, &PathInfo::Recycle);
    Unsubscribe(GameStateManager::OnGameStart, &PathInfo::Recycle);
    scene().pool().Recycle(gameObject());
}

// A copy that is switched off must not react to a run start or exit.
void PathInfo::Hide() {
    Unsubscribe(GameStateManager::OnGameExit, &PathInfo::Recycle);
    Unsubscribe(GameStateManager::OnGameStart, &PathInfo::Recycle);
    prepared = false;
}
