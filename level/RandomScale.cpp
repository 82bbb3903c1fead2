/*
 * Draws one factor and sets it on all three axes alike.
 */
#include "level/RandomScale.h"

#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"

void RandomScale::OnEnable() {
    const float s = scene().random.Range(scaleRange.x, scaleRange.y);
    gameObject().localScale = {s, s, s};
}
