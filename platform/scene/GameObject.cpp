#include "platform/scene/GameObject.h"

#include <algorithm>

#include "platform/scene/Scene.h"

GameObject::GameObject(Scene& scene, std::string name, int instanceId, ObjectHandle handle)
    : name(std::move(name)), owner(&scene), instanceId(instanceId), handle(handle) {}

GameObject::~GameObject() = default;

void GameObject::SetParent(GameObject* newParent) {
    if (newParent == parent || newParent == this) return;
    if (newParent && newParent->IsDescendantOf(*this)) return;  // would make a cycle
    bool wasActive = ActiveInHierarchy();
    auto& from = parent ? parent->children : owner->roots;
    from.erase(std::remove(from.begin(), from.end(), this), from.end());
    parent = newParent;
    (parent ? parent->children : owner->roots).push_back(this);
    bool nowActive = ActiveInHierarchy();
    if (wasActive != nowActive && owner->Started()) PropagateActivation(nowActive);
}

GameObject* GameObject::FindChild(std::string_view childName) const {
    for (auto* child : children)
        if (child->name == childName) return child;
    return nullptr;
}

bool GameObject::IsDescendantOf(const GameObject& ancestor) const {
    for (const GameObject* p = parent; p; p = p->parent)
        if (p == &ancestor) return true;
    return false;
}

void GameObject::ListActiveDescendants(std::vector<GameObject*>& out) {
    if (!activeSelf) return;
    out.push_back(this);
    for (auto* child : children) child->ListActiveDescendants(out);
}

bool GameObject::ActiveInHierarchy() const {
    for (const GameObject* o = this; o; o = o->parent)
        if (!o->activeSelf) return false;
    return true;
}

void GameObject::SetActive(bool active) {
    if (activeSelf == active) return;
    bool wasActive = ActiveInHierarchy();
    activeSelf = active;
    bool nowActive = ActiveInHierarchy();
    if (wasActive != nowActive && owner->Started()) PropagateActivation(nowActive);
}

void GameObject::PropagateActivation(bool nowActive) {
    // Callbacks may change the tree under us (a disabled object may recycle itself to the
    // pool), so each step re-checks the state it depends on and children are walked from a
    // snapshot kept on the scene's scratch stack.
    if (nowActive) {
        for (size_t i = 0; i < components.size(); i++) {
            if (!ActiveInHierarchy()) return;
            components[i]->Wake();
        }
    } else {
        for (size_t i = 0; i < components.size(); i++) {
            Component& c = *components[i];
            if (c.running) {
                c.running = false;
                c.OnDisable();
            }
        }
    }
    auto& stack = owner->walkStack;
    size_t base = stack.size();
    for (auto* child : children) stack.push_back(child->handle);
    size_t end = stack.size();
    for (size_t i = base; i < end; i++) {
        GameObject* child = owner->Get(stack[i]);
        if (!child || child->parent != this || !child->activeSelf) continue;
        if (child->ActiveInHierarchy() != nowActive) continue;  // already changed by a callback
        child->PropagateActivation(nowActive);
    }
    stack.resize(base);
}

void GameObject::Attach(std::unique_ptr<Component> component) {
    component->owner = this;
    Component& c = *component;
    components.push_back(std::move(component));
    if (owner->Started() && ActiveInHierarchy()) c.Wake();
}

Component& GameObject::AttachCopy(const Component& original) {
    std::unique_ptr<Component> copy = original.Clone();
    copy->created = copy->started = copy->running = copy->startQueued = false;
    Component& ref = *copy;
    Attach(std::move(copy));
    return ref;
}

namespace {
Vec3 ApplyLocal(const GameObject& o, Vec3 p) {
    return o.localRotation.Rotate(Vec3::Scale(p, o.localScale)) + o.localPosition;
}
}  // namespace

Vec3 GameObject::TransformPoint(Vec3 local) const {
    Vec3 p = local;
    for (const GameObject* o = this; o; o = o->Parent()) p = ApplyLocal(*o, p);
    return p;
}

Vec3 GameObject::InverseTransformPoint(Vec3 world) const {
    Vec3 p = parent ? parent->InverseTransformPoint(world) : world;
    p = localRotation.Inverse().Rotate(p - localPosition);
    auto safeDiv = [](float a, float b) { return b == 0 ? 0.0f : a / b; };
    return {safeDiv(p.x, localScale.x), safeDiv(p.y, localScale.y), safeDiv(p.z, localScale.z)};
}

Vec3 GameObject::WorldPosition() const {
    return parent ? parent->TransformPoint(localPosition) : localPosition;
}

void GameObject::SetWorldPosition(Vec3 world) {
    localPosition = parent ? parent->InverseTransformPoint(world) : world;
}

Quat GameObject::WorldRotation() const {
    return parent ? parent->WorldRotation() * localRotation : localRotation;
}

void GameObject::SetWorldRotation(Quat world) {
    localRotation = parent ? parent->WorldRotation().Inverse() * world : world;
}

Vec3 GameObject::LossyScale() const {
    Vec3 s = localScale;
    for (const GameObject* o = parent; o; o = o->parent) s = Vec3::Scale(s, o->localScale);
    return s;
}

void GameObject::Translate(Vec3 localOffset) { localPosition += localRotation.Rotate(localOffset); }
