/*
 * Waits until the path has its distance table, then spawns dots at fixed parameters along it.
 * Until then the path answers with the zero vector, which would pile the dots on one spot.
 */
#include "steering/PathDrawer.h"

#include "platform/pool/Pool.h"
#include "platform/scene/ReferenceMap.h"
#include "platform/scene/Scene.h"
#include "steering/PathInfo.h"

void PathDrawer::RemapReferences(const ReferenceMap& map) { map.Fix(path); }

void PathDrawer::OnEnable() {
    if (!path) path = gameObject().GetComponent<PathInfo>();
    drawPathTag.Restart(DrawPath());
}

Task PathDrawer::DrawPath() {
    while (!path || !path->Prepared()) co_await NextFrame{};
    // Both ends first, then the dots between them.
    SpawnDot(0);
    SpawnDot(1);
    // With 8 dots the step is 1/9 and the dots sit at 1/9 to 8/9, so none repeats an end.
    const float step = 1.0f / static_cast<float>(pointCount + 1);
    for (int i = 1; i <= pointCount; i++) SpawnDot(static_cast<float>(i) * step);
}

void PathDrawer::SpawnDot(float lerp) {
    if (!pointTemplate) return;
    Vec3 at = localSpacePath ? path->GetLocalPosition(lerp) : path->GetPosition(lerp);
    scene().pool().Spawn(*pointTemplate, &gameObject(), at, Quat::Identity());
}
