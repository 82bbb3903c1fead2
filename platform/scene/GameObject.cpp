/*
 * Keeps the object tree, runs component hooks as parts of it become active or inactive, and caches
 * world transforms. SetParent and SetActive compare the effective activity before and after the
 * change and hand a difference to PropagateActivation, which walks the subtree. Writing a local
 * transform value marks the subtree stale, and the next world read recomputes what it needs,
 * ancestors first. Hooks run in the middle of these calls, so the tree may have changed by the
 * time they return.
 */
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
    owner->parentChanges++;
    // An up-to-date object under a stale parent would miss later changes, since marking stops at
    // the stale parent.
    WorldChanged();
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
    // Switching an object below an inactive parent changes its flag but not its effective state,
    // so no hook runs.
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
        // Indexed against the live size, since a hook may attach components and so reallocate the
        // list.
        for (size_t i = 0; i < components.size(); i++) {
            if (!ActiveInHierarchy()) return;
            components[i]->Wake();
        }
    } else {
        for (size_t i = 0; i < components.size(); i++) {
            Component& c = *components[i];
            if (c.running) c.Disable();
        }
    }
    auto& stack = owner->walkStack;
    size_t base = stack.size();
    // Handles rather than pointers, so that a child destroyed by an earlier hook can be recognised
    // and skipped.
    for (auto* child : children) stack.push_back(child->handle);
    // Nested calls push above this mark and trim back to their own base, so the entries of this
    // level stay in place.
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
    // Clone copies these flags too; left set, they would make Wake skip OnCreate and OnEnable for
    // the copy. The enabled flag is kept as a setting.
    copy->created = copy->started = copy->running = copy->startQueued = false;
    Component& ref = *copy;
    Attach(std::move(copy));
    return ref;
}

void GameObject::MarkWorldStale() {
    worldStale = true;
    for (auto* child : children)
        if (!child->worldStale) child->MarkWorldStale();
}

void GameObject::RecomputeWorld() const {
    const Quat& r = *localRotation;
    const Vec3& s = *localScale;
    const Vec3& t = *localPosition;
    // The local map's axes: the rotated, scaled unit vectors. Most objects are not turned;
    // their axes are the scale alone.
    const bool turned = r.x != 0 || r.y != 0 || r.z != 0;
    Vec3 axes[3] = {{s.x, 0, 0}, {0, s.y, 0}, {0, 0, s.z}};
    if (turned)
        for (Vec3& axis : axes) axis = r.Rotate(axis);
    if (!parent) {
        for (int i = 0; i < 3; i++) worldAxes[i] = axes[i];
        worldOrigin = t;
        worldRotation = r;
        worldScale = s;
    } else {
        // An object may be fresh only if its parent is, so the parent comes first; this recurses
        // up to the nearest fresh ancestor.
        parent->UpdateWorld();
        const Vec3* p = parent->worldAxes;
        // Applies the parent's linear part; the origin is added separately, for the position
        // alone. Under an unrotated parent at x = 5 with scale 2, a child at x = 1 lands at 1 * 2
        // + 5 = 7.
        auto apply = [p](Vec3 v) { return p[0] * v.x + p[1] * v.y + p[2] * v.z; };
        if (turned) {
            for (int i = 0; i < 3; i++) worldAxes[i] = apply(axes[i]);
            worldRotation = parent->worldRotation * r;
        } else {
            worldAxes[0] = p[0] * s.x;
            worldAxes[1] = p[1] * s.y;
            worldAxes[2] = p[2] * s.z;
            worldRotation = parent->worldRotation;
        }
        worldOrigin = apply(t) + parent->worldOrigin;
        // Rotation plays no part here, so with uneven scales and turned objects this can differ
        // from the lengths of worldAxes.
        worldScale = Vec3::Scale(s, parent->worldScale);
    }
    worldStale = false;
}

Vec3 GameObject::TransformPoint(Vec3 local) const {
    UpdateWorld();
    return worldAxes[0] * local.x + worldAxes[1] * local.y + worldAxes[2] * local.z + worldOrigin;
}

Vec3 GameObject::InverseTransformPoint(Vec3 world) const {
    // Walks the chain: writes are far rarer than reads, and a zero scale stays harmless.
    Vec3 p = parent ? parent->InverseTransformPoint(world) : world;
    // Undoes the local map in reverse order: position, rotation, then scale. With position x = 5,
    // scale 2 and no rotation, 7 becomes (7 - 5) / 2 = 1.
    p = localRotation->Inverse().Rotate(p - localPosition);
    auto safeDiv = [](float a, float b) { return b == 0 ? 0.0f : a / b; };
    return {safeDiv(p.x, localScale->x), safeDiv(p.y, localScale->y), safeDiv(p.z, localScale->z)};
}

Vec3 GameObject::WorldPosition() const {
    UpdateWorld();
    return worldOrigin;
}

void GameObject::SetWorldPosition(Vec3 world) {
    localPosition = parent ? parent->InverseTransformPoint(world) : world;
}

Quat GameObject::WorldRotation() const {
    UpdateWorld();
    return worldRotation;
}

void GameObject::SetWorldRotation(Quat world) {
    // World rotation is parent times local, so the parent's inverse goes on the left.
    localRotation = parent ? parent->WorldRotation().Inverse() * world : world;
}

Vec3 GameObject::LossyScale() const {
    UpdateWorld();
    return worldScale;
}

void GameObject::Translate(Vec3 localOffset) {
    // The offset is rotated but not scaled, so its length is in the parent's units.
    localPosition += localRotation->Rotate(localOffset);
}
