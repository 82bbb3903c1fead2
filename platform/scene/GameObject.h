#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/math/Vec.h"
#include "platform/scene/Component.h"

class Scene;

// Identifies an object across frames: stale once the object is destroyed, never reused.
struct ObjectHandle {
    uint32_t slot = UINT32_MAX;
    uint32_t generation = 0;
    friend bool operator==(ObjectHandle, ObjectHandle) = default;
};

// A node of the scene tree: name, tag, layer, transform, active flag and components.
// Objects are owned by their Scene and made through Scene::Create or the object pool.
class GameObject {
  public:
    GameObject(const GameObject&) = delete;
    GameObject& operator=(const GameObject&) = delete;
    ~GameObject();

    Scene& scene() const { return *owner; }
    // The engine's integer for a live object (the "hash code"); unique among all objects
    // ever made in the process, so task tags built from it never collide.
    int InstanceId() const { return instanceId; }
    ObjectHandle Handle() const { return handle; }

    std::string name;
    std::string tag = "Untagged";
    std::string layer = "Default";

    // --- hierarchy ---
    GameObject* Parent() const { return parent; }
    const std::vector<GameObject*>& Children() const { return children; }
    // Keeps the local transform (the object moves with its new parent).
    void SetParent(GameObject* newParent);
    GameObject* FindChild(std::string_view childName) const;  // direct children only
    // For objects that will hold pool copies: the room is made now, not when play fills it.
    void ReserveChildren(size_t count) { children.reserve(count); }
    bool IsDescendantOf(const GameObject& ancestor) const;
    // This object (when active) and its active descendants, depth first, each object before
    // its children. Appends to `out` so that callers can reuse one vector.
    void ListActiveDescendants(std::vector<GameObject*>& out);

    // --- activity ---
    bool ActiveSelf() const { return activeSelf; }
    bool ActiveInHierarchy() const;
    void SetActive(bool active);
    bool PendingDestroy() const { return pendingDestroy; }

    // --- transform: local values are stored, world values derived from the parents ---

    // A local transform value. It reads as the plain value (members through `->`); every
    // write marks the world transform of the object and its subtree stale, so that world
    // reads are lookups until something moves.
    template <class T>
    class Local {
      public:
        Local(GameObject& owner, T value) : value(value), owner(&owner) {}
        Local(const Local&) = delete;
        Local& operator=(const Local& other) { return *this = other.value; }
        Local& operator=(const T& v) {
            value = v;
            owner->WorldChanged();
            return *this;
        }
        Local& operator+=(const T& v) { return *this = value + v; }
        operator const T&() const { return value; }
        const T& operator*() const { return value; }
        const T* operator->() const { return &value; }

      private:
        T value;
        GameObject* owner;
    };
    Local<Vec3> localPosition{*this, {}};
    Local<Quat> localRotation{*this, {}};
    Local<Vec3> localScale{*this, {1, 1, 1}};
    Vec3 WorldPosition() const;
    void SetWorldPosition(Vec3 world);
    Quat WorldRotation() const;
    void SetWorldRotation(Quat world);
    Vec3 LossyScale() const;
    Vec3 LocalEulerAngles() const { return localRotation->EulerAngles(); }
    void SetLocalEulerAngles(Vec3 degrees) { localRotation = Quat::Euler(degrees); }
    Vec3 TransformPoint(Vec3 local) const;         // local space of this object to world
    Vec3 InverseTransformPoint(Vec3 world) const;  // world to local space of this object
    void Translate(Vec3 localOffset);              // along the object's own axes

    // --- components ---
    template <class T, class... Args>
    T& AddComponent(Args&&... args) {
        auto component = std::make_unique<T>(std::forward<Args>(args)...);
        T& ref = *component;
        Attach(std::move(component));
        return ref;
    }
    template <class T>
    T* GetComponent() const {
        for (auto& c : components)
            if (auto* t = dynamic_cast<T*>(c.get())) return t;
        return nullptr;
    }
    template <class T>
    T* GetComponentInChildren() const {  // this object first, then descendants depth first
        if (auto* t = GetComponent<T>()) return t;
        for (auto* child : children)
            if (auto* t = child->GetComponentInChildren<T>()) return t;
        return nullptr;
    }
    const std::vector<std::unique_ptr<Component>>& Components() const { return components; }
    // Attaches a copy of `original` (its settings and state, not its lifecycle): the pool's
    // way of copying a template.
    Component& AttachCopy(const Component& original);

  private:
    friend class Scene;
    friend class Component;
    GameObject(Scene& scene, std::string name, int instanceId, ObjectHandle handle);
    void Attach(std::unique_ptr<Component> component);
    // Runs OnCreate/OnEnable or OnDisable for this subtree after its activity changed.
    void PropagateActivation(bool nowActive);
    // Marks this subtree's world transforms stale. A stale object's descendants are all
    // stale (an object is brought up to date only after its parent), so the walk stops at
    // the first stale one and a second write before a read costs a compare.
    void WorldChanged() {
        if (!worldStale) MarkWorldStale();
    }
    void MarkWorldStale();
    // Brings the cached world transform up to date, the parent's first.
    void UpdateWorld() const {
        if (worldStale) RecomputeWorld();
    }
    void RecomputeWorld() const;

    Scene* owner;
    int instanceId;
    ObjectHandle handle;
    GameObject* parent = nullptr;
    std::vector<GameObject*> children;
    std::vector<std::unique_ptr<Component>> components;
    bool activeSelf = true;
    bool pendingDestroy = false;
    bool destroyStepsRun = false;  // its OnDestroy calls have run
    // The cached world transform: an affine map (columns of the linear part, then the
    // origin), the world rotation and the lossy scale. Valid while !worldStale.
    mutable bool worldStale = true;
    mutable Vec3 worldAxes[3];
    mutable Vec3 worldOrigin;
    mutable Quat worldRotation;
    mutable Vec3 worldScale{1, 1, 1};

  public:
    // Set by the object pool on copies it made: the template this object is a copy of.
    GameObject* poolTemplate = nullptr;
    bool inPool = false;  // recycled and waiting for reuse
};
