#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/scene/GameObject.h"
#include "platform/time/Random.h"
#include "platform/time/Time.h"

class Tasks;
class Pool;
class Store;
class PhysicsWorld;

// The one scene of the game: owns every object, runs the lifecycle and the frame step.
// Tests make a Scene of their own; while it lives it is Scene::Current().
//
// Destroying an object (at the end of the frame step) and tearing the whole scene down run
// the same steps, so that nothing outlives its scene: static instance pointers are cleared
// in OnDestroy, and a component's subscriptions go with the component.
//   1. The object's subtree is switched off: every running component gets OnDisable, parents
//      before children, each object's components in the order they were added.
//   2. Every created component of the subtree gets OnDestroy, in the same order, and its task
//      slots stop. Objects made under the dying subtree meanwhile go with it.
//   3. The objects are freed (children first) and their handles go stale; a component's
//      subscriptions are dropped as it is freed.
// Teardown first kills every task, then destroys the roots from the last made to the first,
// one whole root at a time (objects made meanwhile are roots too and go the same way), then
// kills the tasks those steps started. While it runs, Destroy and the pool's Recycle do
// nothing: everything is going anyway.
class Scene {
  public:
    explicit Scene(uint32_t seed = 1);
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    static Scene& Current();
    static bool HasCurrent();
    // This one is Scene::Current() again, after a second scene (a watched run) has come and gone.
    void MakeCurrent();

    // A new object, active, under `parent` (a root object when null).
    GameObject& Create(std::string name, GameObject* parent = nullptr);
    // Deferred: the object and its subtree go at the end of the current frame step.
    void Destroy(GameObject& object);
    GameObject* Get(ObjectHandle handle) const;  // null when the object is gone
    const std::vector<GameObject*>& Roots() const { return roots; }
    // The first object in the hierarchy, depth first, that is active and has this name.
    GameObject* FindActive(std::string_view name) const;

    // Runs every OnCreate and OnEnable of the objects built so far, before any OnStart.
    void Start();
    bool Started() const { return started; }
    // The scene's destructor is running: objects are going, nothing new is kept.
    bool TearingDown() const { return destroying; }

    // One frame without platform input and drawing: time, first starts, physics, updates,
    // tasks, deferred destruction and the store's commit.
    void Frame(float realDelta);
    uint64_t FrameCount() const { return frameCount; }
    // Objects made since the scene began (instance ids are handed out in order).
    int ObjectsMade() const { return nextInstanceId - 1; }
    // Counts every change of an object's parent: whatever was found by walking up the tree is
    // still right while this number stays the same.
    uint64_t ParentChanges() const { return parentChanges; }
    // A scene that no one will ever see (the online service's replays): what only shows, such
    // as particles, is left out. The simulation is the same either way.
    void SetUnseen() { unseen = true; }
    bool Unseen() const { return unseen; }

    Time time;
    Random random;
    Tasks& tasks() { return *taskScheduler; }
    Pool& pool() { return *objectPool; }
    Store& store() { return *saveStore; }
    const Store& store() const { return *saveStore; }
    void SetStore(std::unique_ptr<Store> store);
    // Set by the physics world when one exists; runs between the first starts and updates.
    std::function<void()> physicsStep;
    // The 2D trigger world, made when first asked for (by the first collider switched on).
    PhysicsWorld& physics();

  private:
    friend class GameObject;
    friend class Component;
    void QueueStart(Component& component);
    void RegisterComponent(Component& component);
    void RunStarts();
    void RunUpdates();
    void RunDestruction();
    void DestroyNow(GameObject& object);

    bool started = false;
    bool destroying = false;
    bool unseen = false;
    uint64_t frameCount = 0;
    uint64_t parentChanges = 0;
    int nextInstanceId = 1;
    std::vector<std::unique_ptr<GameObject>> slots;  // index = handle slot
    std::vector<uint32_t> generations;
    std::vector<uint32_t> freeSlots;
    std::vector<GameObject*> roots;
    // The components that override Update, in creation order, compacted lazily.
    std::vector<Component*> updateList;
    std::vector<Component*> startQueue;
    std::vector<Component*> startBatch;
    std::vector<GameObject*> destroyQueue;
    std::vector<ObjectHandle> walkStack;      // scratch for activation walks
    std::vector<GameObject*> markScratch;     // scratch for Destroy
    std::vector<GameObject*> destroyScratch;  // scratch for DestroyNow
    std::unique_ptr<Tasks> taskScheduler;
    std::unique_ptr<Pool> objectPool;
    std::unique_ptr<Store> saveStore;
    std::unique_ptr<PhysicsWorld> physicsWorld;  // outlives the objects: see ~Scene
};
