/*
 * Sets the scene's target frame rate once, when the component is created.
 */
#include "core/FPSLimit.h"

#include "platform/scene/Scene.h"

void FPSLimit::OnCreate() { scene().time.targetFrameRate = 60; }
