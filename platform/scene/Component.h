#pragma once

#include <memory>

class GameObject;
class Scene;
class Collider;
class ReferenceMap;

// A piece of behaviour attached to a GameObject. The scene calls the lifecycle hooks:
//   OnCreate   once, when the object is first active (at scene start, or inside the call
//              that creates or activates it once the scene runs)
//   OnEnable   every time the component becomes enabled on an active object
//   OnStart    once, before the first frame in which the component runs
//   Update     every frame while enabled on an active object
//   OnDisable  every time it stops being enabled and active
//   OnDestroy  once, when the object is destroyed (after OnDisable)
// Components are copied by the object pool; see Behaviour<T> below.
class Component {
  public:
    virtual ~Component() = default;

    GameObject& gameObject() const { return *owner; }
    Scene& scene() const;

    bool Enabled() const { return enabled; }
    void SetEnabled(bool on);
    // Enabled and on an object that is active in the hierarchy.
    bool IsActiveAndEnabled() const;

    // Trigger contact with another collider began (after the physics step).
    virtual void OnContactBegin(Collider& other) { (void)other; }

    // The pool copies a template's components; a component that refers to objects or
    // components of its own template points those references into the copy here.
    virtual void RemapReferences(const ReferenceMap& map) { (void)map; }

  protected:
    virtual void OnCreate() {}
    virtual void OnEnable() {}
    virtual void OnStart() {}
    virtual void Update() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}

  private:
    friend class GameObject;
    friend class Scene;
    virtual std::unique_ptr<Component> Clone() const = 0;
    // Creation (once) and enable, for a component whose object is now active.
    void Wake();

    GameObject* owner = nullptr;
    bool enabled = true;
    bool created = false;
    bool started = false;
    bool running = false;  // OnEnable has run without a matching OnDisable
    bool startQueued = false;
};

// Base of every concrete component: gives it the copy the pool needs. Fields are copied as
// they are (settings and working state alike), references are remapped afterwards.
// `Base` lets a family share an abstract base (Behaviour<CircleCollider, Collider>).
template <class T, class Base = Component>
class Behaviour : public Base {
  private:
    std::unique_ptr<Component> Clone() const override {
        return std::make_unique<T>(static_cast<const T&>(*this));
    }
};
