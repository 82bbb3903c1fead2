#pragma once

#include <memory>
#include <type_traits>

#include "platform/events/Subscriptions.h"
#include "platform/tasks/TaskSlot.h"

class GameObject;
class Scene;
class Collider;
class ReferenceMap;
class EventBase;
template <class Owner, class... Args>
class Event;

// A piece of behaviour attached to a GameObject. The scene calls the lifecycle hooks:
//   OnCreate   once, when the object is first active (at scene start, or inside the call
//              that creates or activates it once the scene runs)
//   OnEnable   every time the component becomes enabled on an active object
//   OnStart    once, before the first frame in which the component runs
//   Update     every frame while enabled on an active object
//   OnDisable  every time it stops being enabled and active; then the engine stops the
//              component's while-enabled TaskSlots
//   OnDestroy  once, when the object is destroyed (after OnDisable); then the engine stops
//              every TaskSlot of the component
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

    // Every frame while running. Public so that Behaviour<T> can see whether T overrides it:
    // the scene walks only the components that do, not the thousands that never update.
    virtual void Update() {}

  protected:
    // Records that `target` (this component) listens to `event`; see Behaviour::Subscribe.
    void KeepSubscription(EventBase& event, const void* target) {
        subscriptions.Add(event, target);
    }

    virtual void OnCreate() {}
    virtual void OnEnable() {}
    virtual void OnStart() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}

  private:
    friend class GameObject;
    friend class Scene;
    friend class TaskSlot;
    virtual std::unique_ptr<Component> Clone() const = 0;
    virtual bool Updates() const = 0;  // overrides Update
    // Creation (once) and enable, for a component whose object is now active.
    void Wake();
    // OnDisable of a running component, OnDestroy of a created one, each with its task stops.
    void Disable();
    void Destroy();

    GameObject* owner = nullptr;
    Subscriptions subscriptions;
    TaskSlots taskSlots;
    bool enabled = true;
    bool created = false;
    bool started = false;
    bool running = false;  // OnEnable has run without a matching OnDisable
    bool startQueued = false;
};

// Base of every concrete component: gives it the copy the pool needs. Fields are copied as
// they are (settings and working state alike), references are remapped afterwards. The copy
// is made new and then assigned, so that its TaskSlots are its own (they refuse to be
// copy-made), registered with the copy and empty.
// `Base` lets a family share an abstract base (Behaviour<CircleCollider, Collider>).
template <class T, class Base = Component>
class Behaviour : public Base {
  protected:
    // Listens to a game event with one of this component's member functions. The
    // subscription belongs to the component: whatever it does not unsubscribe itself is
    // dropped when the component is destroyed, so no listener outlives its object.
    template <class Owner, class... Args>
    void Subscribe(Event<Owner, Args...>& event, void (T::*method)(std::type_identity_t<Args>...)) {
        T* self = static_cast<T*>(this);
        event.Subscribe(self, method);
        this->KeepSubscription(event, self);
    }
    template <class Owner, class... Args>
    void Unsubscribe(Event<Owner, Args...>& event,
                     void (T::*method)(std::type_identity_t<Args>...)) {
        event.Unsubscribe(static_cast<T*>(this), method);
    }

  private:
    std::unique_ptr<Component> Clone() const override {
        auto copy = std::make_unique<T>();
        *copy = static_cast<const T&>(*this);
        return copy;
    }
    bool Updates() const override {
        return !std::is_same_v<decltype(&T::Update), void (Component::*)()>;
    }
};
