/*
 * Moves a component between running and stopped: Wake creates it once and then enables it, Disable
 * ends a run, and SetEnabled calls them only in a started scene on an active object.
 */
#include "platform/scene/Component.h"

#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"

Scene& Component::scene() const { return owner->scene(); }

bool Component::IsActiveAndEnabled() const { return running; }

void Component::SetEnabled(bool on) {
    if (enabled == on) return;
    enabled = on;
    if (!owner || !owner->scene().Started() || !owner->ActiveInHierarchy()) return;
    if (on) {
        Wake();
    } else if (running) {
        Disable();
    }
}

void Component::Disable() {
    // Cleared before the hook, so that a SetEnabled(false) inside OnDisable does not disable it a
    // second time.
    running = false;
    OnDisable();
    taskSlots.StopOnDisable();
}

void Component::Destroy() {
    OnDestroy();
    taskSlots.StopAll();
}

void Component::Wake() {
    if (!created) {
        created = true;
        if (Updates()) owner->scene().RegisterComponent(*this);
        OnCreate();
    }
    // OnCreate may have switched the component or its object off again.
    if (enabled && !running && owner->ActiveInHierarchy()) {
        running = true;
        OnEnable();
        if (!started) owner->scene().QueueStart(*this);
    }
}
