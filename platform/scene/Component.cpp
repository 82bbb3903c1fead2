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
        if (!created) {
            created = true;
            owner->scene().RegisterComponent(*this);
            OnCreate();
        }
        if (!running && enabled) {
            running = true;
            OnEnable();
            if (!started) owner->scene().QueueStart(*this);
        }
    } else if (running) {
        running = false;
        OnDisable();
    }
}
